// The contact solver's row updates and iteration: the same bits as Bullet's own, row by row
// for a table of rows and body pairs, and pose by pose for whole worlds stepped with each.
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "engine/physics/SolverRows.h"

namespace physics_test {
namespace {

using engine::physics_detail::SolveRowGeneric;
using engine::physics_detail::SolveRowLowerLimit;
using engine::physics_detail::StepSolver;

bool SameBits(const btVector3& a, const btVector3& b) { return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0; }
bool SameBits(btScalar a, btScalar b) { return std::memcmp(&a, &b, sizeof(btScalar)) == 0; }

/// A solver body with random state; `moving` false makes it a fixed one (no original body).
btSolverBody RandomBody(std::mt19937& rng, bool moving, btRigidBody* original) {
  std::uniform_real_distribution<float> u(-3.0f, 3.0f);
  auto v = [&] { return btVector3(u(rng), u(rng), u(rng)); };
  btSolverBody b;
  std::memset(static_cast<void*>(&b), 0, sizeof(b));
  b.m_deltaLinearVelocity = v();
  b.m_deltaAngularVelocity = v();
  b.m_angularFactor = btVector3(1, 1, 1);
  b.m_linearFactor = moving ? btVector3(1, 0, 1) : btVector3(0, 0, 0);  // a frozen axis too
  b.m_invMass = moving ? btVector3(0.5f, 0.5f, 0.5f) : btVector3(0, 0, 0);
  b.m_originalBody = moving ? original : nullptr;
  return b;
}

btSolverConstraint RandomRow(std::mt19937& rng, float lower, float upper, float applied) {
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  auto v = [&] { return btVector3(u(rng), u(rng), u(rng)); };
  btSolverConstraint c;
  std::memset(static_cast<void*>(&c), 0, sizeof(c));
  c.m_contactNormal1 = v().normalized();
  c.m_contactNormal2 = -c.m_contactNormal1;
  c.m_relpos1CrossNormal = v();
  c.m_relpos2CrossNormal = v();
  c.m_angularComponentA = v();
  c.m_angularComponentB = v();
  c.m_jacDiagABInv = 0.1f + std::abs(u(rng));
  c.m_rhs = 4.0f * u(rng);
  c.m_cfm = 0.01f * std::abs(u(rng));
  c.m_appliedImpulse = applied;
  c.m_lowerLimit = lower;
  c.m_upperLimit = upper;
  return c;
}

TEST(SolverRowTest, RowUpdatesGiveBulletsBitsExactly) {
  btSequentialImpulseConstraintSolver reference;
  const btSingleConstraintRowSolver bulletGeneric = reference.getScalarConstraintRowSolverGeneric();
  const btSingleConstraintRowSolver bulletLower = reference.getScalarConstraintRowSolverLowerLimit();
  btRigidBody original(btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, nullptr));

  struct Case {
    const char* name;
    float lower, upper, applied;
    bool movingA, movingB;
  };
  const Case cases[] = {
      {"contact, both moving", 0.0f, 1e30f, 0.5f, true, true},
      {"contact against a fixed body", 0.0f, 1e30f, 0.0f, true, false},
      {"contact, fixed first", 0.0f, 1e30f, 2.0f, false, true},
      {"friction within a narrow cone", -0.05f, 0.05f, 0.01f, true, true},
      {"friction within a wide cone", -5.0f, 5.0f, -1.0f, true, false},
  };
  std::mt19937 rng(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int trial = 0; trial < 200; ++trial) {
      const btSolverBody a = RandomBody(rng, c.movingA, &original);
      const btSolverBody b = RandomBody(rng, c.movingB, &original);
      const btSolverConstraint row = RandomRow(rng, c.lower, c.upper, c.applied);
      for (bool generic : {false, true}) {
        btSolverBody ourA = a, ourB = b, theirA = a, theirB = b;
        btSolverConstraint ourRow = row, theirRow = row;
        const btScalar ours = generic ? SolveRowGeneric(ourA, ourB, ourRow) : SolveRowLowerLimit(ourA, ourB, ourRow);
        const btScalar theirs =
            generic ? bulletGeneric(theirA, theirB, theirRow) : bulletLower(theirA, theirB, theirRow);
        ASSERT_TRUE(SameBits(ours, theirs)) << "trial " << trial << ": residual " << ours << " vs " << theirs;
        ASSERT_TRUE(SameBits(ourRow.m_appliedImpulse, theirRow.m_appliedImpulse)) << "trial " << trial;
        ASSERT_TRUE(SameBits(ourA.m_deltaLinearVelocity, theirA.m_deltaLinearVelocity)) << "trial " << trial;
        ASSERT_TRUE(SameBits(ourA.m_deltaAngularVelocity, theirA.m_deltaAngularVelocity)) << "trial " << trial;
        ASSERT_TRUE(SameBits(ourB.m_deltaLinearVelocity, theirB.m_deltaLinearVelocity)) << "trial " << trial;
        ASSERT_TRUE(SameBits(ourB.m_deltaAngularVelocity, theirB.m_deltaAngularVelocity)) << "trial " << trial;
      }
    }
  }
}

/// A Bullet world of tumbling boxes and a ball on a floor, stepped with `solver`; returns
/// every body's pose after each step.
std::vector<btTransform> StepWorldWith(btConstraintSolver& solver, int iterations, float residual) {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
  world.getSolverInfo().m_numIterations = iterations;
  world.getSolverInfo().m_leastSquaresResidualThreshold = residual;
  btBoxShape floorShape(btVector3(20, 0.5f, 20));
  btBoxShape boxShape(btVector3(0.4f, 0.1f, 0.6f));
  btSphereShape ballShape(0.3f);
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  auto add = [&](btCollisionShape* shape, float mass, const btTransform& pose) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = pose;
    info.m_friction = 0.6f;
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(bodies.back().get());
  };
  add(&floorShape, 0.0f, btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  for (int i = 0; i < 8; ++i) {
    const btQuaternion turn(btVector3(0.3f, 1.0f, 0.2f).normalized(), 0.4f * static_cast<float>(i));
    add(&boxShape, 0.5f, btTransform(turn, btVector3(0.3f * static_cast<float>(i % 3), 0.4f + 0.3f * i, 0.1f * i)));
  }
  add(&ballShape, 2.0f, btTransform(btQuaternion::getIdentity(), btVector3(0.2f, 4.0f, 0.3f)));
  std::vector<btTransform> poses;
  for (int step = 0; step < 150; ++step) {
    world.stepSimulation(0.02f, 0, 0.02f);
    for (const auto& body : bodies) poses.push_back(body->getWorldTransform());
  }
  for (const auto& body : bodies) world.removeRigidBody(body.get());
  return poses;
}

TEST(SolverRowTest, WorldsStepToTheSamePosesAsWithBulletsSolver) {
  struct Case {
    int iterations;
    float residual;
  };
  const Case cases[] = {{10, 0.0f}, {6, 1e-5f}, {2, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iterations);
    btSequentialImpulseConstraintSolver bullet;
    StepSolver ours;
    const std::vector<btTransform> expected = StepWorldWith(bullet, c.iterations, c.residual);
    const std::vector<btTransform> actual = StepWorldWith(ours, c.iterations, c.residual);
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
      ASSERT_TRUE(SameBits(actual[i].getOrigin(), expected[i].getOrigin())) << "pose " << i;
      for (int r = 0; r < 3; ++r) ASSERT_TRUE(SameBits(actual[i].getBasis()[r], expected[i].getBasis()[r])) << "pose " << i;
    }
    // The boxes did meet and come to rest on each other.
    EXPECT_LT(actual.back().getOrigin().y(), 2.0f);
  }
}

}  // namespace
}  // namespace physics_test
