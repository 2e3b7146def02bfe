// Shapes built from colliders: a mesh whose points are the corners of a centred box is solved
// as that box, every other mesh stays a hull, and bodies and triggers made of either behave
// the same in a world.
#include <memory>
#include <string>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/physics/PhysicsInternal.h"
#include "tests/engine/physics/PhysicsWorldTest.h"

namespace physics_test {
namespace {

using engine::physics_detail::BuildShape;
using engine::physics_detail::kHullMargin;

using ShapeTest = PhysicsTest;

/// The corners of a box centred on the origin with half extents `h`, in Shield-prefab order.
std::vector<glm::vec3> Corners(glm::vec3 h) {
  std::vector<glm::vec3> points;
  for (float x : {-h.x, h.x})
    for (float y : {-h.y, h.y})
      for (float z : {-h.z, h.z}) points.push_back({x, y, z});
  return points;
}

/// A hull of `points` at `scale`, rounded by the hull margin.
std::unique_ptr<btConvexHullShape> HullOf(const std::vector<glm::vec3>& points, glm::vec3 scale) {
  auto hull = std::make_unique<btConvexHullShape>();
  for (const glm::vec3& p : points) hull->addPoint(btVector3(p.x * scale.x, p.y * scale.y, p.z * scale.z), false);
  hull->setMargin(kHullMargin);
  hull->recalcLocalAabb();
  return hull;
}

TEST_F(ShapeTest, OnlyTheCornersOfACentredBoxMakeABox) {
  const glm::vec3 h{0.44f, 0.72f, 0.06f};  // the shield's
  std::vector<glm::vec3> shuffled = Corners(h);
  std::swap(shuffled[0], shuffled[7]);
  std::swap(shuffled[2], shuffled[5]);
  std::vector<glm::vec3> offCentre = Corners(h);
  for (glm::vec3& p : offCentre) p.x += 0.1f;
  std::vector<glm::vec3> repeated = Corners(h);
  repeated[7] = repeated[6];  // eight points, seven corners
  std::vector<glm::vec3> wedge = Corners(h);
  wedge[7].x = 0.2f;  // one corner pulled in
  std::vector<glm::vec3> flat = Corners({0.5f, 0.5f, 0.0f});
  std::vector<glm::vec3> nine = Corners(h);
  nine.push_back({0.0f, 0.0f, 0.0f});
  std::vector<glm::vec3> seven = Corners(h);
  seven.pop_back();

  struct Case {
    const char* name;
    std::vector<glm::vec3> points;
    glm::vec3 scale;
    bool box;
  };
  const Case cases[] = {
      {"corners", Corners(h), {1, 1, 1}, true},
      {"corners in another order", shuffled, {1, 1, 1}, true},
      {"corners, scaled", Corners(h), {2, 0.5f, 3}, true},
      {"corners, mirrored", Corners(h), {-1, 1, 1}, true},
      {"a box off its centre", offCentre, {1, 1, 1}, false},
      {"a repeated corner", repeated, {1, 1, 1}, false},
      {"a wedge", wedge, {1, 1, 1}, false},
      {"a flat box", flat, {1, 1, 1}, false},
      {"corners and a centre point", nine, {1, 1, 1}, false},
      {"seven corners", seven, {1, 1, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = GameObject::Create(c.name);
    auto* mesh = go->AddComponent<MeshCollider>();
    mesh->points = c.points;
    float volume = -1.0f;
    bool hasGeometry = false;
    const std::unique_ptr<btCollisionShape> shape = BuildShape(*mesh, c.scale, volume, hasGeometry);
    EXPECT_TRUE(hasGeometry);
    EXPECT_EQ(shape->getShapeType(), c.box ? BOX_SHAPE_PROXYTYPE : CONVEX_HULL_SHAPE_PROXYTYPE);
    EXPECT_FLOAT_EQ(shape->getMargin(), kHullMargin);
    if (!c.box) continue;
    // The same solid as the hull: its faces lie where the hull's reach along each axis, and
    // the volume is that of the box they bound.
    const auto hull = HullOf(c.points, c.scale);
    const auto* box = static_cast<const btBoxShape*>(shape.get());
    for (int axis = 0; axis < 3; ++axis)
      for (btScalar sign : {-1.0f, 1.0f}) {
        btVector3 dir(0, 0, 0);
        dir[axis] = sign;
        EXPECT_NEAR(box->localGetSupportingVertex(dir)[axis], hull->localGetSupportingVertex(dir)[axis], 1e-5f)
            << "axis " << axis << " sign " << sign;
      }
    const btVector3 e = box->getHalfExtentsWithMargin() * 2.0f;
    EXPECT_NEAR(volume, e.x() * e.y() * e.z(), 1e-6f);
    EXPECT_TRUE(Near(engine::physics_detail::ToGlm(box->getHalfExtentsWithoutMargin()), glm::abs(h * c.scale), 1e-6f))
        << "the corners are its core";
  }
}

/// A body made of `points` dropped onto the floor from 2 m.
Rigidbody* DropHull(const std::string& name, glm::vec3 position, const std::vector<glm::vec3>& points) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(position);
  go->AddComponent<MeshCollider>()->points = points;
  Rigidbody* body = go->AddComponent<Rigidbody>();
  body->constraints = RigidbodyConstraints::FREEZE_ROTATION;
  return body;
}

TEST_F(ShapeTest, BoxHullsAndOtherHullsLandOnTheirSurfaces) {
  Floor();
  const glm::vec3 h{0.44f, 0.72f, 0.06f};
  std::vector<glm::vec3> wedge = Corners(h);
  wedge[7].x = 0.2f;  // the top corners stay at 0.72
  Rigidbody* boxHull = DropHull("BoxHull", {-2, 2, 0}, Corners(h));
  Rigidbody* otherHull = DropHull("Wedge", {2, 2, 0}, wedge);
  Steps(150);
  // Each rests with its lowest points (0.72 below its origin) one margin above the floor.
  for (Rigidbody* body : {boxHull, otherHull}) {
    SCOPED_TRACE(body->name());
    EXPECT_NEAR(body->transform()->position().y, h.y + kHullMargin, 0.01f);
    EXPECT_NEAR(body->transform()->position().x, body == boxHull ? -2.0f : 2.0f, 1e-3f);
  }
}

TEST_F(ShapeTest, ABoxHullTriggerOnAKinematicBodySeesAStaticWallAndAWalker) {
  // The shield's set-up: a trigger hull on a kinematic body, moved into a static wall and met
  // by a dynamic capsule.
  Floor();
  GameObject* wall = StaticBox("Wall", {3, 1, 0}, {0.5f, 2, 2});
  GameObject* carrier = GameObject::Create("Carrier");
  carrier->transform()->SetPosition({0, 1, 0});
  Rigidbody* body = carrier->AddComponent<Rigidbody>();
  body->isKinematic = true;
  auto* shield = carrier->AddComponent<MeshCollider>();
  shield->points = Corners({0.44f, 0.72f, 0.06f});
  shield->isTrigger = true;
  Record(carrier);
  GameObject* walker = GameObject::Create("Walker");
  walker->transform()->SetPosition({0, 0.95f, 3});
  auto* capsule = walker->AddComponent<CapsuleCollider>();
  capsule->radius = 0.38f;
  capsule->height = 1.9f;
  walker->AddComponent<Rigidbody>()->constraints = RigidbodyConstraints::FREEZE_ROTATION;
  Steps(5);
  EXPECT_TRUE(log.empty()) << "nothing touches it yet";

  for (int i = 1; i <= 30; ++i) {
    body->MovePosition({0.1f * static_cast<float>(i), 1, 0});
    Steps(1);
  }
  EXPECT_EQ(CountOf("Carrier: TriggerEnter Wall"), 1) << "the static wall is seen";

  walker->transform()->SetPosition({3 - 0.7f, 0.95f, 0.3f});  // across the shield's face, 0.06 thick
  Steps(2);
  EXPECT_EQ(CountOf("Carrier: TriggerEnter Walker"), 1) << "the capsule is seen";
  (void)wall;
}

}  // namespace
}  // namespace physics_test
