// Rays against single shapes: the world's exact box, sphere and capsule tests, checked against
// Bullet's own ray test (a point cast that stops within a centimetre of the surface) on the
// same shape at the same pose.
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "tests/engine/physics/PhysicsWorldTest.h"

namespace physics_test {
namespace {

btVector3 Bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 Glm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

struct Answer {
  float distance = 0.0f;
  glm::vec3 normal{0.0f};
};

/// A Bullet collision world of its own holding one shape: what Bullet's ray test says.
class BulletReference {
 public:
  BulletReference(std::unique_ptr<btCollisionShape> shape, const glm::vec3& position, const glm::quat& rotation)
      : shape_(std::move(shape)) {
    object_.setCollisionShape(shape_.get());
    object_.setWorldTransform(btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), Bt(position)));
    world_.addCollisionObject(&object_);
    world_.updateAabbs();
  }
  ~BulletReference() { world_.removeCollisionObject(&object_); }

  std::optional<Answer> Cast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance) {
    const btVector3 from = Bt(origin), to = Bt(origin + dir * maxDistance);
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    world_.rayTest(from, to, result);
    if (!result.hasHit() || result.m_closestHitFraction <= 0.0f) return std::nullopt;
    return Answer{result.m_closestHitFraction * maxDistance, Glm(result.m_hitNormalWorld.normalized())};
  }

 private:
  std::unique_ptr<btCollisionShape> shape_;
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btCollisionWorld world_{&dispatcher_, &broadphase_, &configuration_};
  btCollisionObject object_;
};

enum class Kind { BOX, SPHERE, CAPSULE };

/// One shape: a collider's fields and its object's pose and scale.
struct ShapeCase {
  const char* name;
  Kind kind;
  glm::vec3 position;
  glm::vec3 euler;  // degrees
  glm::vec3 scale;
  glm::vec3 size{1.0f};    // box
  glm::vec3 center{0.0f};  // local units
  float radius = 0.5f;     // sphere, capsule
  float height = 2.0f;     // capsule
  int direction = 1;       // capsule
};

/// One ray in the shape's own frame (units of its half extents `e` along each axis, plus
/// metres): from `origin`, towards `towards`, expected to hit or not.
struct RayCase {
  const char* name;
  glm::vec3 originUnits;   // times the half extents
  glm::vec3 originMetres;  // added
  glm::vec3 towardsUnits;
  glm::vec3 towardsMetres;
  bool hits;
  float reach = 20.0f;  // metres
};

class RayShapeTest : public PhysicsTest {
 protected:
  /// The shape's half extents in its own frame (world units, scale applied) and its Bullet twin.
  static glm::vec3 HalfExtents(const ShapeCase& s, float& radius, float& halfHeight) {
    const glm::vec3 k = glm::abs(s.scale);
    switch (s.kind) {
      case Kind::BOX: return glm::abs(s.size) * k * 0.5f;
      case Kind::SPHERE: radius = s.radius * std::max({k.x, k.y, k.z}); return glm::vec3(radius);
      case Kind::CAPSULE: {
        const int axis = s.direction;
        radius = s.radius * std::max(k[(axis + 1) % 3], k[(axis + 2) % 3]);
        halfHeight = std::max(0.0f, 0.5f * s.height * k[axis] - radius);
        glm::vec3 e(radius);
        e[axis] = halfHeight + radius;
        return e;
      }
    }
    return glm::vec3(0.0f);
  }

  static std::unique_ptr<btCollisionShape> Twin(const ShapeCase& s) {
    float radius = 0.0f, halfHeight = 0.0f;
    const glm::vec3 e = HalfExtents(s, radius, halfHeight);
    switch (s.kind) {
      case Kind::BOX: return std::make_unique<btBoxShape>(Bt(e));
      case Kind::SPHERE: return std::make_unique<btSphereShape>(radius);
      case Kind::CAPSULE:
        if (s.direction == 0) return std::make_unique<btCapsuleShapeX>(radius, 2.0f * halfHeight);
        if (s.direction == 2) return std::make_unique<btCapsuleShapeZ>(radius, 2.0f * halfHeight);
        return std::make_unique<btCapsuleShape>(radius, 2.0f * halfHeight);
    }
    return nullptr;
  }

  Collider* Make(const ShapeCase& s) {
    GameObject* go = GameObject::Create(s.name);
    go->transform()->SetPosition(s.position);
    go->transform()->SetEulerAngles(s.euler);
    go->transform()->SetLocalScale(s.scale);
    switch (s.kind) {
      case Kind::BOX: {
        auto* box = go->AddComponent<BoxCollider>();
        box->size = s.size;
        box->center = s.center;
        return box;
      }
      case Kind::SPHERE: {
        auto* sphere = go->AddComponent<SphereCollider>();
        sphere->radius = s.radius;
        sphere->center = s.center;
        return sphere;
      }
      case Kind::CAPSULE: {
        auto* capsule = go->AddComponent<CapsuleCollider>();
        capsule->radius = s.radius;
        capsule->height = s.height;
        capsule->direction = s.direction;
        capsule->center = s.center;
        return capsule;
      }
    }
    return nullptr;
  }
};

const ShapeCase kShapes[] = {
    {"Box", Kind::BOX, {3, 1, -2}, {0, 0, 0}, {1, 1, 1}, {2, 1, 3}},
    {"TurnedBox", Kind::BOX, {-4, 2, 1}, {20, 35, -50}, {1, 1, 1}, {1.5f, 0.4f, 2}},
    {"ScaledBox", Kind::BOX, {0, -3, 6}, {0, 0, 30}, {2, 0.5f, 3}, {1, 1, 1}, {0.2f, -0.4f, 0.1f}},
    {"Ball", Kind::SPHERE, {1, 4, 2}, {0, 0, 0}, {1, 1, 1}, {}, {0, 0, 0}, 0.8f},
    {"ScaledBall", Kind::SPHERE, {-2, -1, -5}, {10, 20, 30}, {1, 2.5f, 1}, {}, {0.3f, 0, -0.2f}, 0.6f},
    {"Capsule", Kind::CAPSULE, {5, 0, 5}, {0, 0, 0}, {1, 1, 1}, {}, {0, 0, 0}, 0.5f, 3.0f, 1},
    {"TurnedCapsuleX", Kind::CAPSULE, {-6, 3, -3}, {0, 40, 25}, {1, 1, 1}, {}, {0, 0.5f, 0}, 0.4f, 2.5f, 0},
    {"ScaledCapsuleZ", Kind::CAPSULE, {2, -5, -1}, {-15, 0, 60}, {0.5f, 1.5f, 2}, {}, {0, 0, 0}, 0.5f, 2.0f, 2},
    {"Pill", Kind::CAPSULE, {0, 6, -6}, {0, 0, 0}, {1, 1, 1}, {}, {0, 0, 0}, 0.6f, 1.0f, 1},  // all caps
};

// Rays in the shape's frame. e = half extents: (1, 0, 0) in units is the +x face of the box
// around the shape. Grazing rays pass 2 cm inside or outside that box's edge along a face,
// which for every kind is a hit or a miss respectively.
const RayCase kRays[] = {
    {"+x onto the centre", {-1, 0, 0}, {-4, 0.01f, 0.02f}, {0, 0, 0}, {0, 0.01f, 0.02f}, true},
    {"-x off centre", {1, 0.3f, -0.2f}, {4, 0, 0}, {0, 0.3f, -0.2f}, {0, 0, 0}, true},
    {"+y onto the centre", {0, -1, 0}, {0.03f, -3, 0}, {0, 0, 0}, {0.03f, 0, 0}, true},
    {"-y off centre", {0.25f, 1, 0.1f}, {0, 5, 0}, {0.25f, 0, 0.1f}, {0, 0, 0}, true},
    {"+z onto the centre", {0, 0, -1}, {0, 0.02f, -6}, {0, 0, 0}, {0, 0.02f, 0}, true},
    {"-z off centre", {-0.2f, -0.3f, 1}, {0, 0, 2}, {-0.2f, -0.3f, 0}, {0, 0, 0}, true},
    {"oblique from a corner", {1, 1, 1}, {3, 2, 4}, {0, 0, 0}, {0, 0, 0}, true},
    {"oblique from below", {-0.5f, -1, 0.5f}, {-1, -4, 2}, {0.1f, 0, 0}, {0, 0, 0}, true},
    {"grazing inside along x", {-1, 1, 0}, {-4, -0.02f, 0}, {1, 1, 0}, {0, -0.02f, 0}, true},
    {"grazing inside along z", {1, 0, 1}, {-0.02f, 0, 4}, {1, 0, -1}, {-0.02f, 0, 0}, true},
    {"grazing inside along y", {0, -1, 1}, {0, -4, -0.02f}, {0, 1, 1}, {0, 0, -0.02f}, true},
    {"grazing outside along x", {-1, 1, 0}, {-4, 0.02f, 0}, {1, 1, 0}, {0, 0.02f, 0}, false},
    {"grazing outside along z", {1, 0, 1}, {0.02f, 0, 4}, {1, 0, -1}, {0.02f, 0, 0}, false},
    {"grazing outside along y", {0, -1, -1}, {0, -4, -0.02f}, {0, 1, -1}, {0, 0, -0.02f}, false},
    {"clear miss beside", {-1, 2, 0}, {-4, 0, 0}, {1, 2, 0}, {0, 0, 0}, false},
    {"pointing away", {1, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 0}, false},
    {"ending short", {-1, 0, 0}, {-4, 0, 0}, {0, 0, 0}, {0, 0, 0}, false, 3.5f},
    {"from inside", {0, 0, 0}, {0.01f, -0.02f, 0.03f}, {1, 0, 0}, {4, 0, 0}, false},
    {"from inside, oblique", {0.2f, 0.3f, -0.1f}, {0, 0, 0}, {-1, 2, 1}, {0, 0, 0}, false},
};

TEST_F(RayShapeTest, RaysAgainstEachShapeKindMatchBulletsOwnRayTest) {
  for (const ShapeCase& s : kShapes) {
    Collider* collider = Make(s);
    float radius = 0.0f, halfHeight = 0.0f;
    const glm::vec3 e = HalfExtents(s, radius, halfHeight);
    const Transform* t = collider->transform();
    const glm::vec3 centre = t->TransformPoint(s.center);
    const glm::quat rotation = t->rotation();
    BulletReference bullet(Twin(s), centre, rotation);
    for (const RayCase& r : kRays) {
      const std::string what = std::string(s.name) + ", " + r.name;
      const glm::vec3 from = centre + rotation * (r.originUnits * e + r.originMetres);
      const glm::vec3 towards = centre + rotation * (r.towardsUnits * e + r.towardsMetres);
      const glm::vec3 dir = glm::normalize(towards - from);
      RaycastHit hit;
      const bool found = Physics::Raycast(from, dir, hit, r.reach);
      const std::optional<Answer> reference = bullet.Cast(from, dir, r.reach);
      ASSERT_EQ(found, r.hits) << what;
      ASSERT_EQ(reference.has_value(), r.hits) << what << " (Bullet)";
      if (!found) continue;
      EXPECT_EQ(hit.collider, collider) << what;
      // Ours lies on the surface; Bullet's stops short of it, by less than a centimetre.
      EXPECT_TRUE(Near(collider->ClosestPoint(hit.point), hit.point, 2e-4f)) << what;
      EXPECT_TRUE(Near(hit.point, from + dir * hit.distance, 1e-4f)) << what;
      EXPECT_LE(reference->distance, hit.distance + 2e-4f) << what;
      const glm::vec3 bulletPoint = from + dir * reference->distance;
      EXPECT_LT(glm::length(collider->ClosestPoint(bulletPoint) - bulletPoint), 0.0101f) << what;
      EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-5f) << what;
      EXPECT_LT(glm::dot(hit.normal, dir), 0.0f) << what << ": the normal faces the ray";
      EXPECT_GT(glm::dot(hit.normal, reference->normal), 0.95f) << what;
      // Just off the surface along the normal is outside: the normal points outward.
      const glm::vec3 outside = hit.point + hit.normal * 0.01f;
      EXPECT_GT(glm::length(collider->ClosestPoint(outside) - outside), 0.009f) << what;
    }
    DestroyImmediate(collider->gameObject());
  }
}

TEST_F(RayShapeTest, FaceOnHitsAreExact) {
  // Straight at a face, a flank or a cap: the distance is known to the last bits.
  struct Case {
    ShapeCase shape;
    glm::vec3 from, dir;
    float distance;
    glm::vec3 normal;
  };
  const Case cases[] = {
      {{"Box", Kind::BOX, {10, 0, 0}, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, {0, 0.5f, 0.5f}, {1, 0, 0}, 9.0f, {-1, 0, 0}},
      {{"Turned", Kind::BOX, {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {4, 1, 1}}, {0, 0, -8}, {0, 0, 1}, 6.0f, {0, 0, -1}},
      {{"Scaled", Kind::BOX, {0, 5, 0}, {0, 0, 0}, {1, 3, 1}}, {0, 0, 0}, {0, 1, 0}, 3.5f, {0, -1, 0}},
      {{"Ball", Kind::SPHERE, {0, 0, 7}, {0, 0, 0}, {1, 1, 1}, {}, {0, 0, 0}, 2.0f}, {0, 0, 0}, {0, 0, 1}, 5.0f,
       {0, 0, -1}},
      {{"Flank", Kind::CAPSULE, {-6, 0, 0}, {0, 0, 0}, {1, 1, 1}, {}, {0, 0, 0}, 1.0f, 6.0f, 1}, {0, 1.5f, 0},
       {-1, 0, 0}, 5.0f, {1, 0, 0}},
      {{"Cap", Kind::CAPSULE, {0, -9, 0}, {0, 0, 0}, {1, 1, 1}, {}, {0, 0, 0}, 1.0f, 6.0f, 1}, {0, 0, 0},
       {0, -1, 0}, 6.0f, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    Collider* collider = Make(c.shape);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(c.from, c.dir, hit, 50.0f)) << c.shape.name;
    EXPECT_EQ(hit.collider, collider) << c.shape.name;
    EXPECT_NEAR(hit.distance, c.distance, 1e-5f) << c.shape.name;
    EXPECT_TRUE(Near(hit.normal, c.normal, 1e-5f)) << c.shape.name;
    DestroyImmediate(collider->gameObject());
  }
}

TEST_F(RayShapeTest, RaysKeepBulletsCentimetreOfToleranceAtBoxes) {
  // Bullet's cast stops within a centimetre of a shape: a ray that starts that close to a box
  // does not see it, one that passes that close meets it, and one made to end on a face
  // touches it. The game's rays lean on all three (a hero resting on a ledge casts along it).
  const ShapeCase shape{"Ledge", Kind::BOX, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
  Collider* ledge = Make(shape);
  Steps(1);  // Bullet pads the ledge's box in the broadphase, as it has in a level being played
  BulletReference bullet(Twin(shape), {0, 0, 0}, glm::quat(1, 0, 0, 0));
  struct Case {
    const char* name;
    glm::vec3 from, dir;
    float reach;
    float distance;  // < 0: no hit
  };
  const Case cases[] = {
      {"starts 5 mm above, straight down", {0.2f, 1.005f, 0}, {0, -1, 0}, 5, -1},
      {"starts 5 mm above, slanting in", {0.2f, 1.005f, 0.1f}, {0.5f, -0.8f, 0}, 5, -1},
      {"starts 8 mm off an edge", {1.0057f, 1.0057f, 0}, {-1, -1, 0}, 5, -1},
      {"starts 2 cm above", {0.2f, 1.02f, 0}, {0, -1, 0}, 5, 0.02f},
      {"along the top face", {-5, 1, 0.3f}, {1, 0, 0}, 10, 4},
      {"along the top, 5 mm above", {-5, 1.005f, 0.3f}, {1, 0, 0}, 10, 4},
      {"along the top, 15 mm above", {-5, 1.015f, 0.3f}, {1, 0, 0}, 10, -1},
      {"along a side, 5 mm off", {-5, 0.2f, -1.005f}, {1, 0, 0}, 10, 4},
      {"ending on the top face", {0.3f, 2.1f, 0}, {0, -1, 0}, 1.1f, 1.1f},
      {"ending 1 mm short", {0.3f, 2.1f, 0}, {0, -1, 0}, 1.099f, -1},
  };
  for (const Case& c : cases) {
    const glm::vec3 dir = glm::normalize(c.dir);
    RaycastHit hit;
    const bool found = Physics::Raycast(c.from, dir, hit, c.reach);
    const std::optional<Answer> reference = bullet.Cast(c.from, dir, c.reach);
    EXPECT_EQ(found, c.distance >= 0.0f) << c.name;
    EXPECT_EQ(reference.has_value(), found) << c.name << " (Bullet)";
    if (!found) continue;
    EXPECT_EQ(hit.collider, ledge) << c.name;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
    if (reference) {
      EXPECT_NEAR(reference->distance, hit.distance, 1e-3f) << c.name << " (Bullet)";
    }
  }
  // Spheres and capsules are left alone by a ray that starts against them too.
  DestroyImmediate(ledge->gameObject());
  Make({"Ball", Kind::SPHERE, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {}, {0, 0, 0}, 1.0f});
  Make({"Pill", Kind::CAPSULE, {5, 0, 0}, {0, 0, 0}, {1, 1, 1}, {}, {0, 0, 0}, 0.5f, 3.0f, 1});
  EXPECT_FALSE(Physics::Raycast({0, 1.005f, 0}, {0, -1, 0}, 3.0f)) << "5 mm above the ball";
  EXPECT_TRUE(Physics::Raycast({0, 1.02f, 0}, {0, -1, 0}, 3.0f)) << "2 cm above the ball";
  EXPECT_FALSE(Physics::Raycast({5, 0.5f, 0.505f}, {0, 0, -1}, 3.0f)) << "5 mm beside the capsule";
  EXPECT_TRUE(Physics::Raycast({5, 0.5f, 0.52f}, {0, 0, -1}, 3.0f)) << "2 cm beside the capsule";
}

TEST_F(RayShapeTest, ARayIntoABodyOfSeveralCollidersReportsTheChildItMeets) {
  // A body whose shape is a compound: a box on the body, a ball and a capsule on children. A
  // ray from inside one child sees the next one along.
  Rigidbody* body = DynamicBox("Body", {0, 0, 0});
  body->useGravity = false;
  GameObject* ball = GameObject::Create("BallChild");
  ball->transform()->SetParent(body->transform(), false);
  ball->transform()->SetLocalPosition({3, 0, 0});
  ball->AddComponent<SphereCollider>()->radius = 0.5f;
  GameObject* pill = GameObject::Create("PillChild");
  pill->transform()->SetParent(body->transform(), false);
  pill->transform()->SetLocalPosition({0, 3, 0});
  pill->AddComponent<CapsuleCollider>()->direction = 0;
  body->transform()->SetEulerAngles({0, 0, 90});  // x turns to y, y to -x

  struct Case {
    glm::vec3 from, dir;
    const char* expected;
    float distance;
  };
  const Case cases[] = {
      {{0, 10, 0}, {0, -1, 0}, "BallChild", 6.5f},
      {{0, 0, 0}, {0, 1, 0}, "BallChild", 2.5f},  // from inside the box
      {{-10, 0, 0}, {1, 0, 0}, "PillChild", 6.5f},
      {{-3, 0, 0}, {1, 0, 0}, "Body", 2.5f},  // from inside the capsule
      {{0, 0, -10}, {0, 0, 1}, "Body", 9.5f},
      {{5, 3, 0}, {-1, 0, 0}, "BallChild", 4.5f},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(c.from, c.dir, hit, 50.0f)) << c.expected;
    EXPECT_EQ(hit.collider->name(), c.expected);
    EXPECT_EQ(hit.rigidbody(), body) << c.expected;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.expected;
    const std::vector<RaycastHit> all = Physics::RaycastAll(c.from, c.dir, 50.0f);
    ASSERT_FALSE(all.empty()) << c.expected;
    EXPECT_EQ(all.front().collider, hit.collider) << c.expected;
    EXPECT_EQ(all.front().distance, hit.distance) << c.expected;
  }
}

}  // namespace
}  // namespace physics_test
