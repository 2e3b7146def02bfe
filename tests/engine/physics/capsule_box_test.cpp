// Capsule-against-box contacts: the closed-form points against Bullet's GJK/EPA for a table of
// poses, the algorithm in Bullet's dispatcher (both orders, compounds), and capsules landing
// on a floor and pushed into a wall.
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletCollisionCommon.h>

#include "engine/physics/CapsuleBoxContact.h"
#include "tests/engine/physics/PhysicsWorldTest.h"

namespace physics_test {
namespace {

using engine::physics_detail::CapsuleBoxContacts;
using engine::physics_detail::CapsuleBoxPoint;
using engine::physics_detail::RegisterCapsuleBoxContacts;

// The third argument is the straight part between the centres of the two end caps, as Bullet takes
// it, so the whole capsule is that plus two radii: 0.3 and 1.0 make one 1.6 long. An axis other
// than 0 or 2 gives the y capsule.
std::unique_ptr<btCapsuleShape> MakeCapsule(int axis, btScalar radius, btScalar straight) {
  if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, straight);
  if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, straight);
  return std::make_unique<btCapsuleShape>(radius, straight);
}

// The axis may have any length but zero, since it is normalized even when the angle is 0; table
// rows without a turn must still name a real axis.
btTransform PoseOf(const btVector3& position, const btVector3& axis = {0, 1, 0}, btScalar angle = 0) {
  return btTransform(btQuaternion(axis.normalized(), angle), position);
}

/// Bullet's general answer for the pair: the closest points, or the penetration by EPA.
CapsuleBoxPoint Gjk(const btCapsuleShape& capsule, const btTransform& capsulePose, const btBoxShape& box,
                    const btTransform& boxPose) {
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver epa;
  // The capsule goes in as A and the box as B, and the poses below must keep that order. It makes
  // the normal and the point the ones on the box, the normal pointing towards the capsule. The
  // distance comes out negative when the shapes overlap.
  btGjkPairDetector gjk(&capsule, &box, &simplex, &epa);
  btDiscreteCollisionDetectorInterface::ClosestPointInput input;
  input.m_transformA = capsulePose;
  input.m_transformB = boxPose;
  btPointCollector result;
  gjk.getClosestPoints(input, result, nullptr);
  return {result.m_normalOnBInWorld, result.m_pointInWorld, result.m_distance};
}

/// How far `p` is from the capsule's core segment.
btScalar FromSegment(const btCapsuleShape& capsule, const btTransform& pose, const btVector3& p) {
  const btVector3 local = pose.invXform(p);
  btVector3 onAxis(0, 0, 0);
  const int a = capsule.getUpAxis();
  // getHalfHeight is half the straight part, without the caps. With 0.5, a point at 0.8 on the
  // axis is clamped to 0.5 and comes out 0.3 away, which is on the cap of a capsule of radius 0.3.
  onAxis[a] = std::clamp(local[a], -capsule.getHalfHeight(), capsule.getHalfHeight());
  return (local - onAxis).length();
}

/// How far `p` is from the box's core (its extents less the margin).
btScalar FromCore(const btBoxShape& box, const btTransform& pose, const btVector3& p) {
  const btVector3 local = pose.invXform(p);
  const btVector3 e = box.getHalfExtentsWithoutMargin();
  btVector3 q;
  // A point inside the core is left as it is and gives 0. A point on the surface gives the margin,
  // and over edges and corners that holds for a box rounded by the margin, the same shape GJK
  // measures.
  for (int i = 0; i < 3; ++i) q[i] = std::clamp(local[i], -e[i], e[i]);
  return (local - q).length();
}

struct PoseCase {
  std::string name;
  int axis;  // the capsule's: 0 = x, 1 = y, 2 = z
  btVector3 capsuleAt;
  btVector3 capsuleTurnAxis;
  btScalar capsuleTurn;  // radians
  btVector3 boxHalf;
  btVector3 boxTurnAxis;
  btScalar boxTurn;  // radians
  int points;        // how many contacts are expected
  // Both the limit handed to the closed form and the bound its distances are held to. The last row
  // lowers it to 0.05: its capsule hangs 1.9 - 0.5 - 0.3 - 0.5 = 0.6 above the face, which the
  // default of 1 would still report.
  btScalar maxDistance = 1.0f;
};

// A capsule of radius 0.3 with a straight length of 1.0 against boxes near the origin.
const std::vector<PoseCase> kPoses = {
    {"ApartAboveTheTopFace", 1, {0.2f, 1.5f, 0.1f}, {0, 0, 1}, 0.3f, {1, 0.5f, 2}, {0, 1, 0}, 0, 1},
    {"TouchingTheTopFaceWithAnEndCap", 1, {0, 1.3f, 0}, {1, 0, 0}, 0.2f, {1, 0.5f, 2}, {0, 1, 0}, 0, 1},
    {"ShallowInTheTopFace", 1, {0.3f, 1.22f, -0.4f}, {0, 0, 1}, 0.5f, {1, 0.5f, 2}, {0, 1, 0}, 0, 1},
    {"DeepThroughTheTopFace", 1, {0.1f, 0.7f, 0.2f}, {0, 0, 1}, 0.3f, {1, 0.5f, 2}, {0, 1, 0}, 0, 1},
    {"CoreInsideTheBox", 1, {0.4f, 0.1f, 0.3f}, {1, 1, 0}, 0.9f, {1, 1.2f, 2}, {0, 1, 0}, 0, 1},
    {"ApartFromAnEdge", 1, {1.35f, 1.3f, 0}, {0, 0, 1}, 0.1f, {1, 0.5f, 2}, {0, 1, 0}, 0, 1},
    {"SideAcrossAnEdge", 1, {0.2f, 0.672f, 2.172f}, {1, 0, 0}, -0.785f, {1, 0.5f, 2}, {0, 1, 0}, 0, 1},
    {"EndCapIntoAnEdge", 1, {0.2f, 1.026f, 2.526f}, {1, 0, 0}, 0.785f, {1, 0.5f, 2}, {0, 1, 0}, 0, 1},
    {"ParallelBesideAnEdge", 0, {0, 0.6f, 2.1f}, {0, 1, 0}, 0, {1, 0.5f, 2}, {0, 1, 0}, 0, 1},
    {"ApartFromACorner", 1, {1.3f, 1.4f, 2.2f}, {1, 0, 1}, 0.6f, {1, 0.5f, 2}, {0, 1, 0}, 0, 1},
    {"IntoACorner", 2, {1.1f, 0.7f, 2.2f}, {1, 1, 0}, 0.8f, {1, 0.5f, 2}, {0, 1, 0}, 0, 1},
    {"BothTurned", 1, {0.6f, 1.2f, -0.5f}, {1, 2, 3}, 0.7f, {0.8f, 0.4f, 1.1f}, {3, -1, 2}, 0.5f, 1},
    {"BothTurnedAndOverlapping", 0, {0.3f, 0.55f, 0.2f}, {-1, 2, 1}, 1.1f, {0.8f, 0.4f, 1.1f}, {3, -1, 2}, 0.5f, 1},
    {"EndCapIntoATurnedFace", 1, {0, 1.1f, 0}, {0, 0, 1}, 0.05f, {1, 0.5f, 1}, {0, 0, 1}, 0.2f, 1},
    {"LyingOnTheTopFace", 0, {0.2f, 0.79f, 0.3f}, {0, 1, 0}, 0.4f, {1, 0.5f, 2}, {0, 1, 0}, 0, 2},
    {"LyingAlongZSunkIn", 2, {-0.3f, 0.76f, 0.5f}, {0, 1, 0}, 0, {1, 0.5f, 2}, {0, 1, 0}, 0, 2},
    {"LyingSlightlyTilted", 0, {0, 0.8f, 0}, {0, 0, 1}, 0.02f, {1, 0.5f, 2}, {0, 1, 0}, 0, 2},
    {"LyingOverTheFaceEdge", 0, {0.9f, 0.79f, 0}, {0, 1, 0}, 0, {1, 0.5f, 2}, {0, 1, 0}, 0, 2},
    {"StandingAgainstASideFace", 1, {1.29f, 0, 0.5f}, {0, 1, 0}, 0, {1, 0.5f, 2}, {0, 1, 0}, 0, 2},
    {"LyingOnATurnedBox", 0, {0, 0.8f, 0}, {0, 1, 0}, 0.3f, {1, 0.5f, 2}, {0, 1, 0}, 0.8f, 2},
    {"FartherThanTheMaxDistance", 1, {0, 1.9f, 0}, {0, 0, 1}, 0, {1, 0.5f, 2}, {0, 1, 0}, 0, 0, 0.05f},
};

// The nearest closed-form point must match GJK's distance and normal. Each point is then checked
// by itself against both surfaces, because GJK gives one point and has nothing to compare a second
// with.
TEST(CapsuleBoxTest, AgreesWithGjkOnDistanceAndNormalAndGivesPointsOnBothSurfaces) {
  for (const PoseCase& c : kPoses) {
    SCOPED_TRACE(c.name);
    const auto capsule = MakeCapsule(c.axis, 0.3f, 1.0f);
    const btBoxShape box(c.boxHalf);
    const btTransform capsulePose = PoseOf(c.capsuleAt, c.capsuleTurnAxis, c.capsuleTurn);
    const btTransform boxPose = PoseOf({0, 0, 0}, c.boxTurnAxis, c.boxTurn);

    CapsuleBoxPoint points[2];
    const int count = CapsuleBoxContacts(*capsule, capsulePose, box, boxPose, c.maxDistance, points);
    ASSERT_EQ(count, c.points);
    const CapsuleBoxPoint reference = Gjk(*capsule, capsulePose, box, boxPose);
    if (count == 0) {
      EXPECT_GT(reference.distance, c.maxDistance);
      continue;
    }

    // Two contacts need not be equally deep. LyingSlightlyTilted has its centre 0.8 up and a turn
    // of 0.02, so its ends are 0.01 higher and lower and the distances are about -0.01 and 0.01;
    // GJK's single answer belongs to the smaller.
    const CapsuleBoxPoint& nearest = *std::min_element(
        points, points + count, [](const auto& a, const auto& b) { return a.distance < b.distance; });
    EXPECT_NEAR(nearest.distance, reference.distance, 2e-3f);
    EXPECT_GT(nearest.normal.dot(reference.normal), 0.999f)
        << "normal " << nearest.normal.x() << " " << nearest.normal.y() << " " << nearest.normal.z() << ", GJK's "
        << reference.normal.x() << " " << reference.normal.y() << " " << reference.normal.z();
    for (int i = 0; i < count; ++i) {
      const CapsuleBoxPoint& p = points[i];
      EXPECT_NEAR(p.normal.length(), 1.0f, 1e-5f);
      EXPECT_LE(p.distance, c.maxDistance);
      EXPECT_NEAR(FromCore(box, boxPose, p.pointOnBox), box.getMargin(), 1e-4f) << "on the box's surface";
      // Adding the signed distance along the normal leads from the box's surface to the capsule's.
      // In StandingAgainstASideFace the box point is at x = 1 and the distance is -0.01, giving
      // 0.99, which is the capsule's centre at 1.29 less its radius.
      const btVector3 onCapsule = p.pointOnBox + p.normal * p.distance;
      EXPECT_NEAR(FromSegment(*capsule, capsulePose, onCapsule), capsule->getRadius(), 1e-4f)
          << "on the capsule's surface";
    }
    if (count == 2) {
      // Even the shortest line is longer than this: in LyingOverTheFaceEdge the segment runs from
      // x = 0.4 to 1.4 but the face ends at 1, so about 0.6 remains.
      EXPECT_GT((points[0].pointOnBox - points[1].pointOnBox).length(), 0.5f) << "the two ends of the line";
    }
  }
}

TEST(CapsuleBoxTest, SeededPosesMatchGjkApartAndSeparateExactlyWhenOverlapping) {
  // GJK is exact enough to judge apart pairs; EPA's depth is not, so an overlapping pair is
  // judged by moving the capsule out along the normal by the depth plus 2 cm: GJK must then
  // find them 2 cm apart (a shorter move leaves them closer, a longer one farther).
  std::mt19937 random(7);
  // Sizes, turns and positions all draw from this one source, so adding or moving a draw changes
  // the later poses. The seed repeats them within one build, but C++ leaves open the order in
  // which function arguments are evaluated, so another compiler may see other poses.
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  auto between = [&](float lo, float hi) { return lo + (hi - lo) * 0.5f * (unit(random) + 1.0f); };
  auto turn = [&] { return btQuaternion(btVector3(unit(random), unit(random), unit(random)).normalized(), 3.1f * unit(random)); };
  int apart = 0;
  int overlapping = 0;
  int lying = 0;
  for (int i = 0; i < 3000; ++i) {
    SCOPED_TRACE(i);
    const btBoxShape box(btVector3(between(0.1f, 1.6f), between(0.1f, 1.6f), between(0.1f, 1.6f)));
    const auto capsule = MakeCapsule(i % 3, between(0.05f, 0.55f), between(0.2f, 3.0f));
    // Multiples of four leave the box unturned, and multiples of eight are among them, so the
    // lying capsules meet a box aligned with the world. Below, an x capsule stays along x, a y
    // capsule gets a quarter turn onto x, and a z capsule turns about its own axis and stays along
    // z.
    const btQuaternion boxTurn = i % 4 == 0 ? btQuaternion::getIdentity() : turn();
    // Every eighth capsule lies along a face of the box, within a few degrees.
    const btQuaternion capsuleTurn =
        i % 8 == 0 ? boxTurn * btQuaternion(btVector3(0, 0, 1), 1.5708f * static_cast<float>(i % 3) + 0.03f * unit(random))
                   : turn();
    const btTransform boxPose(boxTurn, btVector3(unit(random), unit(random), unit(random)));
    const btTransform capsulePose(capsuleTurn, btVector3(2.5f * unit(random), 2.5f * unit(random), 2.5f * unit(random)));

    CapsuleBoxPoint points[2];
    const int count = CapsuleBoxContacts(*capsule, capsulePose, box, boxPose, 0.3f, points);
    const CapsuleBoxPoint reference = Gjk(*capsule, capsulePose, box, boxPose);
    // The limit passed is 0.3, and GJK's distance may differ slightly from the closed form's.
    // Between 0.29 and 0.31 either answer is accepted; outside that band the count must be zero or
    // at least one.
    if (reference.distance > 0.31f) {
      EXPECT_EQ(count, 0);
      continue;
    }
    if (reference.distance < 0.29f) {
      ASSERT_GE(count, 1);
    }
    if (count == 0) continue;
    lying += count == 2;
    for (int j = 0; j < count; ++j) {
      const CapsuleBoxPoint& p = points[j];
      EXPECT_NEAR(FromCore(box, boxPose, p.pointOnBox), box.getMargin(), 1e-4f);
      // On the capsule's surface, or (at a tilted capsule's upper point along a face) just
      // inside it.
      const btScalar fromSegment = FromSegment(*capsule, capsulePose, p.pointOnBox + p.normal * p.distance);
      EXPECT_LT(fromSegment, capsule->getRadius() + 1e-4f);
      // The lower bound allows 0.2 percent of the radius besides the fixed 0.0001: for a radius of
      // 0.5 the point may lie between 0.4989 and 0.5001 from the segment.
      EXPECT_GT(fromSegment, capsule->getRadius() * (1 - 2e-3f) - 1e-4f);
    }
    const CapsuleBoxPoint& nearest = *std::min_element(
        points, points + count, [](const auto& a, const auto& b) { return a.distance < b.distance; });
    if (nearest.distance > 0) {
      ++apart;
      EXPECT_NEAR(nearest.distance, reference.distance, 1e-3f);
      EXPECT_GT(nearest.normal.dot(reference.normal), 0.999f);
    } else {
      ++overlapping;
      btTransform moved = capsulePose;
      // The normal must point from the box to the capsule for this to separate them. A depth of
      // 0.05 is a distance of -0.05, so the capsule moves 0.07 with its turn unchanged, and a
      // wrong depth or a wrong normal both show in the gap that is left.
      moved.getOrigin() += nearest.normal * (0.02f - nearest.distance);
      EXPECT_NEAR(Gjk(*capsule, moved, box, boxPose).distance, 0.02f, 1e-3f);
    }
  }
  // Without these minimums the test could pass with nothing checked, since poses out of reach are
  // skipped. A change to the ranges above must keep enough of each kind.
  EXPECT_GT(apart, 100);
  EXPECT_GT(overlapping, 100);
  EXPECT_GT(lying, 20);
}

/// A collision world with just the collision pipeline, with or without the closed form.
struct PairWorld {
  // The members are initialized before this body runs, so the dispatcher already exists. Without
  // the registration it keeps Bullet's own choice for the pair, which serves as the GJK reference.
  explicit PairWorld(bool closedForm) {
    if (closedForm) RegisterCapsuleBoxContacts(dispatcher);
  }
  /// The contacts after one pass, as (distance, normal on the box towards the capsule), and
  /// each point checked to lie on the surfaces of the shapes it belongs to.
  std::vector<std::pair<btScalar, btVector3>> Contacts(const btCollisionObject& capsuleObject,
                                                       const btCapsuleShape& capsule,
                                                       const btTransform& capsulePose) {
    // Manifolds persist between passes and gather points, so the counts the dispatcher test
    // expects hold for a world that has been run once.
    world.performDiscreteCollisionDetection();
    std::vector<std::pair<btScalar, btVector3>> out;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      // Bullet gives the normal on body 1, pointing towards body 0, and either shape can be either
      // body. The manifold names the whole object, so this comparison also works for a capsule in
      // a compound. When the capsule is body 1, its point is the one on B and the normal is
      // flipped.
      const bool capsuleFirst = m->getBody0() == &capsuleObject;
      for (int j = 0; j < m->getNumContacts(); ++j) {
        const btManifoldPoint& p = m->getContactPoint(j);
        const btVector3 onCapsule = capsuleFirst ? p.getPositionWorldOnA() : p.getPositionWorldOnB();
        EXPECT_NEAR(FromSegment(capsule, capsulePose, onCapsule), capsule.getRadius(), 2e-3f);
        out.emplace_back(p.getDistance(), capsuleFirst ? p.m_normalWorldOnB : -p.m_normalWorldOnB);
      }
    }
    return out;
  }

  // Order matters: the dispatcher holds a pointer to the configuration and the world holds
  // pointers to all three, so each is declared after what it uses. Destruction runs in reverse and
  // takes the world first.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};
};

struct DispatchCase {
  std::string name;
  bool capsuleAddedFirst;  // decides which of the two the dispatcher calls body 0
  bool capsuleInCompound;
  bool boxInCompound;
  btScalar tilt;  // radians about z: 0 lies along the top face
};

TEST(CapsuleBoxTest, DispatcherUsesItInEitherOrderAndForCompoundChildren) {
  const std::vector<DispatchCase> cases = {
      {"CapsuleFirst", true, false, false, 0.6f},
      {"BoxFirst", false, false, false, 0.6f},
      {"CapsuleFirstLying", true, false, false, 0},
      {"BoxFirstLying", false, false, false, 0},
      {"CapsuleInACompound", true, true, false, 0.6f},
      {"BoxInACompoundAddedFirst", false, false, true, 0.6f},
      {"BothInCompoundsLying", false, true, true, 0},
  };
  for (const DispatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    btCapsuleShapeX capsule(0.3f, 1.0f);
    btBoxShape box(btVector3(1, 0.5f, 2));
    // Each shape sits in its compound at an offset, so children's poses differ from bodies'.
    const btTransform capsuleChild = PoseOf({0.2f, -0.1f, 0}, {0, 1, 0}, 0.3f);
    const btTransform boxChild = PoseOf({0, 0.3f, 0.1f});
    btCompoundShape capsuleCompound;
    capsuleCompound.addChildShape(capsuleChild, &capsule);
    btCompoundShape boxCompound;
    boxCompound.addChildShape(boxChild, &box);

    // The capsule's core sits 0.02 into the top face at its lower end (or along it when lying).
    const btTransform capsulePose = PoseOf({0.3f, 0.5f + 0.3f - 0.02f + 0.5f * std::sin(c.tilt), 0.1f}, {0, 0, 1}, c.tilt);
    const btTransform boxPose = PoseOf({0, 0, 0});
    btCollisionObject capsuleObject;
    capsuleObject.setCollisionShape(c.capsuleInCompound ? static_cast<btCollisionShape*>(&capsuleCompound) : &capsule);
    // The body's pose times the child's must give the wanted pose of the shape, so the child's
    // offset is undone here. The capsule then lies in the same place with or without a compound,
    // and one expected depth serves all the cases.
    capsuleObject.setWorldTransform(c.capsuleInCompound ? capsulePose * capsuleChild.inverse() : capsulePose);
    btCollisionObject boxObject;
    boxObject.setCollisionShape(c.boxInCompound ? static_cast<btCollisionShape*>(&boxCompound) : &box);
    boxObject.setWorldTransform(c.boxInCompound ? boxPose * boxChild.inverse() : boxPose);

    std::vector<std::pair<btScalar, btVector3>> found[2];
    for (const bool closedForm : {false, true}) {
      PairWorld w(closedForm);
      w.world.addCollisionObject(c.capsuleAddedFirst ? &capsuleObject : &boxObject);
      w.world.addCollisionObject(c.capsuleAddedFirst ? &boxObject : &capsuleObject);
      // The flag is the index: GJK's contacts land in found[0], the closed form's in found[1].
      // capsulePose is the pose of the shape, not of a compound holding it, as the surface check
      // needs.
      found[closedForm] = w.Contacts(capsuleObject, capsule, capsulePose);
      // The objects outlive w and join the next world, so they leave this one first, which also
      // drops their broadphase handles.
      w.world.removeCollisionObject(&capsuleObject);
      w.world.removeCollisionObject(&boxObject);
    }
    const auto& gjk = found[0];
    const auto& closed = found[1];
    ASSERT_EQ(gjk.size(), 1u) << "GJK finds one point per pass";
    ASSERT_EQ(closed.size(), c.tilt == 0 ? 2u : 1u) << "lying along the face: both ends at once";
    const auto nearest = *std::min_element(closed.begin(), closed.end(),
                                           [](const auto& a, const auto& b) { return a.first < b.first; });
    EXPECT_NEAR(nearest.first, gjk[0].first, 2e-3f);
    // Known from the pose: with a tilt of 0.6 the centre is about 1.062 up and the lower end of
    // the segment 0.282 below it, at 0.78; less the radius that is 0.48, and the face is at 0.5.
    EXPECT_NEAR(nearest.first, -0.02f, 2e-3f);
    EXPECT_GT(nearest.second.dot(gjk[0].second), 0.999f);
    EXPECT_GT(nearest.second.dot(btVector3(0, 1, 0)), 0.999f) << "up, out of the top face";
  }
}

// ---- in the engine's world ------------------------------------------------------------------

class CapsuleBoxWorldTest : public PhysicsTest {
 protected:
  // height counts the caps, so 1.6 with a radius of 0.3 is the same capsule as the table's
  // straight length of 1.0.
  Rigidbody* DynamicCapsule(glm::vec3 position, glm::quat rotation, int direction) {
    GameObject* go = GameObject::Create("Capsule");
    go->transform()->SetPosition(position);
    go->transform()->SetRotation(rotation);
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->radius = 0.3f;
    capsule->height = 1.6f;
    capsule->direction = direction;
    return go->AddComponent<Rigidbody>();
  }
};

struct LandingCase {
  std::string name;
  int direction;
  glm::quat rotation;
  float restingHeight;  // of the centre, metres
  glm::vec3 restingAxis;  // where the capsule's axis points at rest (either way)
};

TEST_F(CapsuleBoxWorldTest, DroppedCapsuleComesToRestOnTheFloorWithoutSinkingOrRockingAndSleeps) {
  const std::vector<LandingCase> cases = {
      {"Standing", 1, glm::quat(1, 0, 0, 0), 0.8f, {0, 1, 0}},
      {"LyingAlongX", 0, glm::quat(1, 0, 0, 0), 0.3f, {1, 0, 0}},
      {"LyingAlongZTurned", 2, glm::angleAxis(0.5f, glm::vec3(0, 1, 0)), 0.3f,
       glm::angleAxis(0.5f, glm::vec3(0, 1, 0)) * glm::vec3(0, 0, 1)},
      {"TiltedLandsOnOneEndAndSettlesFlat", 0, glm::angleAxis(0.25f, glm::vec3(0, 0, 1)), 0.3f, {1, 0, 0}},
  };
  // Side by side on one floor, far enough apart not to meet.
  Floor();
  std::vector<Rigidbody*> bodies;
  for (size_t i = 0; i < cases.size(); ++i) {
    const LandingCase& c = cases[i];
    bodies.push_back(DynamicCapsule({-12.0f + 8.0f * static_cast<float>(i), 1.5f, 0}, c.rotation, c.direction));
    // An upright capsule balances on one point of its cap, so without the frozen rotation a small
    // tilt would grow until it lay down.
    if (c.direction == 1) bodies.back()->constraints = RigidbodyConstraints::FREEZE_ROTATION;
  }
  Steps(100);  // 2 s: landed and settled

  std::vector<float> low(cases.size(), 1e9f);
  std::vector<float> high(cases.size(), -1e9f);
  for (int step = 0; step < 25; ++step) {
    Steps(1);
    for (size_t i = 0; i < cases.size(); ++i) {
      low[i] = std::min(low[i], bodies[i]->position().y);
      high[i] = std::max(high[i], bodies[i]->position().y);
    }
  }
  Steps(100);
  for (size_t i = 0; i < cases.size(); ++i) {
    const LandingCase& c = cases[i];
    SCOPED_TRACE(c.name);
    EXPECT_GT(low[i], c.restingHeight - 0.01f) << "on the floor, not in it";
    EXPECT_LT(high[i] - low[i], 2e-3f) << "no rocking at rest";
    EXPECT_NEAR(bodies[i]->position().y, c.restingHeight, 0.01f);
    glm::vec3 axis(0.0f);
    axis[c.direction] = 1.0f;
    EXPECT_GT(std::abs(glm::dot(bodies[i]->rotation() * axis, c.restingAxis)), 0.999f);
    EXPECT_TRUE(bodies[i]->IsSleeping());
  }
}

TEST_F(CapsuleBoxWorldTest, CapsulePushedIntoAWallStopsAtItsFace) {
  const std::vector<float> wallTurns = {0.0f, 0.6f};  // radians about y
  std::vector<Rigidbody*> bodies;
  std::vector<glm::vec3> starts;
  std::vector<glm::vec3> inwards;
  for (size_t i = 0; i < wallTurns.size(); ++i) {
    const glm::quat wallRotation = glm::angleAxis(wallTurns[i], glm::vec3(0, 1, 0));
    const glm::vec3 start(0, 1, 15.0f * static_cast<float>(i));
    const glm::vec3 inward = wallRotation * glm::vec3(1, 0, 0);  // the wall's face looks back along it
    // The size is the full extent: 1 thick and centred 2.5 in, the wall runs from 2 to 3 along
    // inward. The turn set next is the one inward was made with, which keeps the face square to
    // it.
    GameObject* wall = StaticBox("Wall", start + inward * 2.5f, {1, 2, 4});
    wall->transform()->SetRotation(wallRotation);
    Rigidbody* body = DynamicCapsule(start, glm::quat(1, 0, 0, 0), 1);
    body->useGravity = false;
    body->constraints = RigidbodyConstraints::FREEZE_ROTATION;
    bodies.push_back(body);
    starts.push_back(start);
    inwards.push_back(inward);
  }
  std::vector<float> deepest(wallTurns.size(), -1e9f);
  for (int step = 0; step < 60; ++step) {
    // Set anew before each step, since the contact takes the speed away. At 0.08 m a step, 60
    // steps would carry a free body 4.8 m, past the wall's far side at 3, so stopping at the face
    // is the contact's doing.
    for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->SetVelocity(inwards[i] * 4.0f);
    Steps(1);
    for (size_t i = 0; i < bodies.size(); ++i)
      deepest[i] = std::max(deepest[i], glm::dot(bodies[i]->position() - starts[i], inwards[i]));
  }
  for (size_t i = 0; i < bodies.size(); ++i) {
    SCOPED_TRACE(wallTurns[i]);
    // The face is 2 m in; the capsule's centre stops a radius short of it, having gone in at
    // most the 8 cm of the step it arrived in.
    EXPECT_LT(deepest[i], 1.7f + 0.08f) << "never far through the face";
    EXPECT_NEAR(glm::dot(bodies[i]->position() - starts[i], inwards[i]), 1.7f, 0.02f);
  }
}

}  // namespace
}  // namespace physics_test
