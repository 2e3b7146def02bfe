// The contact solver's row set-up, row updates and iteration: the same bits as Bullet's own,
// row by row for a table of rows and body pairs, and pose and velocity step by step for whole
// worlds stepped with each (stacks, deep overlaps, bounces, a kinematic body, rolling and
// anisotropic friction, Bullet's other friction modes); and the pose product the write-back
// takes a body's pose from.
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include "engine/physics/PoseLanes.h"
#include "engine/physics/SolverRows.h"

namespace physics_test {
namespace {

using engine::physics_detail::Compose;
using engine::physics_detail::SolveRowGeneric;
using engine::physics_detail::SolveRowLowerLimit;
using engine::physics_detail::StepSolver;

// The bytes are compared rather than the values, so -0.0 and +0.0 count as different, which ==
// would hide. Three floats are read; the fourth lane of a btVector3 is left out, so two results
// that differ only there still pass.
bool SameBits(const btVector3& a, const btVector3& b) { return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0; }
bool SameBits(btScalar a, btScalar b) { return std::memcmp(&a, &b, sizeof(btScalar)) == 0; }

/// A solver body with random state; `moving` false makes it a fixed one (no original body).
btSolverBody RandomBody(std::mt19937& rng, bool moving, btRigidBody* original) {
  std::uniform_real_distribution<float> u(-3.0f, 3.0f);
  auto v = [&] { return btVector3(u(rng), u(rng), u(rng)); };
  btSolverBody b;
  // Clears members that are not set below, so both solvers read the same zeros. The cast to void*
  // tells the compiler that writing raw bytes over a class type is meant.
  std::memset(static_cast<void*>(&b), 0, sizeof(b));
  b.m_deltaLinearVelocity = v();
  b.m_deltaAngularVelocity = v();
  b.m_angularFactor = btVector3(1, 1, 1);
  b.m_linearFactor = moving ? btVector3(1, 0, 1) : btVector3(0, 0, 0);  // a frozen axis too
  b.m_invMass = moving ? btVector3(0.5f, 0.5f, 0.5f) : btVector3(0, 0, 0);
  b.m_originalBody = moving ? original : nullptr;
  return b;
}

// The limits and the impulse applied so far come from the caller, since they decide whether the
// update is clamped. The rest is random and need not describe a real contact: both solvers get the
// same row, and only their arithmetic is compared.
btSolverConstraint RandomRow(std::mt19937& rng, float lower, float upper, float applied) {
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  auto v = [&] { return btVector3(u(rng), u(rng), u(rng)); };
  btSolverConstraint c;
  std::memset(static_cast<void*>(&c), 0, sizeof(c));
  c.m_contactNormal1 = v().normalized();
  // The two bodies are pushed in opposite directions along one line, as in a contact.
  c.m_contactNormal2 = -c.m_contactNormal1;
  c.m_relpos1CrossNormal = v();
  c.m_relpos2CrossNormal = v();
  c.m_angularComponentA = v();
  c.m_angularComponentB = v();
  // Lies between 0.1 and 1.1, so the factor that turns a velocity error into an impulse is
  // positive and not near zero.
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
  // The scalar functions are asked for by name, because Bullet may pick a SIMD version for itself,
  // whose sums can round differently.
  const btSingleConstraintRowSolver bulletGeneric = reference.getScalarConstraintRowSolverGeneric();
  const btSingleConstraintRowSolver bulletLower = reference.getScalarConstraintRowSolverLowerLimit();
  // Serves only as a non-null original body for the moving solver bodies, so it needs no motion
  // state or shape.
  btRigidBody original(btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, nullptr));

  struct Case {
    const char* name;
    float lower, upper, applied;
    bool movingA, movingB;
  };
  // An upper limit of 1e30 amounts to none, as for a contact that may push but not pull. The
  // right-hand side reaches 4 either way, so limits of 0.05 clamp often, while limits of 5 leave
  // room for unclamped updates. Each starting impulse lies within its own limits.
  const Case cases[] = {
      {"contact, both moving", 0.0f, 1e30f, 0.5f, true, true},
      {"contact against a fixed body", 0.0f, 1e30f, 0.0f, true, false},
      {"contact, fixed first", 0.0f, 1e30f, 2.0f, false, true},
      {"friction within a narrow cone", -0.05f, 0.05f, 0.01f, true, true},
      {"friction within a wide cone", -5.0f, 5.0f, -1.0f, true, false},
  };
  // The fixed seed makes a run repeatable, so a trial number in a failure message leads back to
  // the same input.
  std::mt19937 rng(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int trial = 0; trial < 200; ++trial) {
      const btSolverBody a = RandomBody(rng, c.movingA, &original);
      const btSolverBody b = RandomBody(rng, c.movingB, &original);
      const btSolverConstraint row = RandomRow(rng, c.lower, c.upper, c.applied);
      // Both kinds of update run on the same input, so the lower-limit one also meets the friction
      // rows, whose lower limit is negative.
      for (bool generic : {false, true}) {
        // An update changes both bodies and the row, so each solver gets fresh copies and the
        // originals stay as they are for the second pass.
        btSolverBody ourA = a, ourB = b, theirA = a, theirB = b;
        btSolverConstraint ourRow = row, theirRow = row;
        const btScalar ours = generic ? SolveRowGeneric(ourA, ourB, ourRow) : SolveRowLowerLimit(ourA, ourB, ourRow);
        const btScalar theirs =
            generic ? bulletGeneric(theirA, theirB, theirRow) : bulletLower(theirA, theirB, theirRow);
        ASSERT_TRUE(SameBits(ours, theirs)) << "trial " << trial << ": residual " << ours << " vs " << theirs;
        // The impulse is a running total that the next iteration starts from, so one wrong bit
        // here would spread through the rest of a solve.
        ASSERT_TRUE(SameBits(ourRow.m_appliedImpulse, theirRow.m_appliedImpulse)) << "trial " << trial;
        ASSERT_TRUE(SameBits(ourA.m_deltaLinearVelocity, theirA.m_deltaLinearVelocity)) << "trial " << trial;
        ASSERT_TRUE(SameBits(ourA.m_deltaAngularVelocity, theirA.m_deltaAngularVelocity)) << "trial " << trial;
        ASSERT_TRUE(SameBits(ourB.m_deltaLinearVelocity, theirB.m_deltaLinearVelocity)) << "trial " << trial;
        ASSERT_TRUE(SameBits(ourB.m_deltaAngularVelocity, theirB.m_deltaAngularVelocity)) << "trial " << trial;
      }
    }
  }
}

TEST(PoseLanesTest, ComposeGivesBulletsBitsExactly) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  auto randomPose = [&] {
    // A unit axis with an angle of up to 3 radians either way, just short of a half turn, and an
    // origin up to 5 from zero along each axis.
    return btTransform(btQuaternion(btVector3(u(rng), u(rng), u(rng)).normalized(), 3.0f * u(rng)),
                       btVector3(5.0f * u(rng), 5.0f * u(rng), 5.0f * u(rng)));
  };
  const btTransform identity = btTransform::getIdentity();
  // Signed zeros and a quarter turn: the cases where a sum of zeros decides the sign.
  const btTransform flipped(btMatrix3x3(-0.0f, 1.0f, 0.0f, -1.0f, -0.0f, -0.0f, 0.0f, -0.0f, 1.0f),
                            btVector3(-0.0f, 2.0f, -0.0f));
  struct Case {
    const char* name;
    bool randomA, randomB;
    btTransform a, b;
  };
  // Identity cannot be treated as a plain copy. The first basis entry of the signed-zero pose
  // times identity is -0 * 1 + 1 * 0 + 0 * 0, which sums to +0, while a copy would keep -0.
  const Case cases[] = {
      {"identity by identity", false, false, identity, identity},
      {"a pose by identity (a body's own centre)", true, false, identity, identity},
      {"identity by a pose", false, true, identity, identity},
      {"signed zeros by identity", false, false, flipped, identity},
      {"a pose by signed zeros", true, false, identity, flipped},
      {"two poses", true, true, identity, identity},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int trial = 0; trial < 100; ++trial) {
      // A true flag draws a new pose for each trial and ignores the one in the table, which is why
      // those entries hold a mere identity.
      const btTransform a = c.randomA ? randomPose() : c.a;
      const btTransform b = c.randomB ? randomPose() : c.b;
      const btTransform ours = Compose(a, b);
      const btTransform theirs = a * b;
      ASSERT_TRUE(SameBits(ours.getOrigin(), theirs.getOrigin())) << "trial " << trial;
      for (int r = 0; r < 3; ++r) ASSERT_TRUE(SameBits(ours.getBasis()[r], theirs.getBasis()[r])) << "trial " << trial;
    }
  }
}

/// What a world in the whole-world comparison holds and how its solver runs.
struct WorldCase {
  const char* name;
  int iterations = 6;
  // Bullet ends its iterations early once the squared residual is at or below this. With 0 it does
  // so only for a residual of exactly zero. The row updates return what this residual is built
  // from, so their return value matters as well.
  float residual = 1e-5f;
  float restitution = 0.0f;      // of every body
  float rollingFriction = 0.0f;  // of the ball
  bool kinematicPusher = false;  // a kinematic box sweeps through the pile
  bool stack = false;            // boxes stacked flat on each other instead of tumbling in
  float stackSpacing = 0.2f;     // between the stacked boxes' centres (< 0.2 m: sunk into each other)
  bool anisotropic = false;      // the floor's friction differs along its axes
  // The defaults of this struct are what the case named after the game's settings runs with, since
  // it sets nothing but its name.
  int solverMode = SOLVER_USE_WARMSTARTING | SOLVER_SIMD;
};

/// A Bullet world of boxes and a ball on a floor, stepped with `solver`; returns every body's
/// pose and velocities after each step.
std::vector<btVector3> StepWorldWith(btConstraintSolver& solver, const WorldCase& c) {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
  world.getSolverInfo().m_numIterations = c.iterations;
  world.getSolverInfo().m_leastSquaresResidualThreshold = c.residual;
  world.getSolverInfo().m_solverMode = c.solverMode;
  btBoxShape floorShape(btVector3(20, 0.5f, 20));
  btBoxShape boxShape(btVector3(0.4f, 0.1f, 0.6f));
  btBoxShape pusherShape(btVector3(0.3f, 0.5f, 0.3f));
  btSphereShape ballShape(0.3f);
  // The world keeps raw pointers to the bodies, so they are held by pointer: growing the vector
  // then moves no body, and the references that add returns stay good.
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  auto add = [&](btCollisionShape* shape, float mass, const btTransform& pose) -> btRigidBody& {
    btVector3 inertia(0, 0, 0);
    // A mass of 0 makes a body static in Bullet, and its inertia stays zero.
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = pose;
    info.m_friction = 0.6f;
    info.m_restitution = c.restitution;
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(bodies.back().get());
    return *bodies.back();
  };
  btRigidBody& floor = add(&floorShape, 0.0f, btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  if (c.anisotropic) floor.setAnisotropicFriction(btVector3(1.0f, 1.0f, 0.2f));
  for (int i = 0; i < 8; ++i) {
    const float f = static_cast<float>(i);
    // The floor's top is at y = 0 and a box is 0.2 high, so the lowest stacked box just touches
    // the floor. At a spacing of 0.12 neighbours overlap by 0.08 m, deeper than the 0.04 m from
    // which Bullet by default uses split impulses. The other arrangement turns each box 0.4
    // radians further and starts them from y = 0.4 to 2.5.
    const btTransform pose =
        c.stack ? btTransform(btQuaternion::getIdentity(), btVector3(0.02f * f, 0.1f + c.stackSpacing * f, 0.0f))
                : btTransform(btQuaternion(btVector3(0.3f, 1.0f, 0.2f).normalized(), 0.4f * f),
                              btVector3(0.3f * static_cast<float>(i % 3), 0.4f + 0.3f * f, 0.1f * f));
    add(&boxShape, 0.5f, pose);
  }
  // Starts above the highest box and drops onto the pile. The place in the order matters: the
  // height check at the end of the test finds the ball by counting back from the end, one body or
  // two with the pusher.
  btRigidBody& ball = add(&ballShape, 2.0f, btTransform(btQuaternion::getIdentity(), btVector3(0.2f, 4.0f, 0.3f)));
  ball.setRollingFriction(c.rollingFriction);
  ball.setSpinningFriction(c.rollingFriction);
  btRigidBody* pusher = nullptr;
  if (c.kinematicPusher) {
    pusher = &add(&pusherShape, 0.0f, btTransform(btQuaternion::getIdentity(), btVector3(-2.0f, 0.5f, 0.0f)));
    // A kinematic body is moved by setting its pose, and Bullet derives its velocity from the
    // change. Sleep is turned off because a sleeping one would no longer be followed.
    pusher->setCollisionFlags(pusher->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    pusher->setActivationState(DISABLE_DEACTIVATION);
  }
  std::vector<btVector3> states;
  for (int step = 0; step < 150; ++step) {
    if (pusher) {
      btTransform pose = pusher->getWorldTransform();
      // 150 steps of 0.03 m carry the pusher from x = -2 to x = 2.5, right through the pile.
      pose.setOrigin(pose.getOrigin() + btVector3(0.03f, 0.0f, 0.0f));
      pusher->setWorldTransform(pose);
    }
    // With 0 substeps Bullet takes one step of exactly the time given, with no leftover time and
    // no interpolated poses, so each recorded state is a solver result.
    world.stepSimulation(0.02f, 0, 0.02f);
    for (const auto& body : bodies) {
      const btTransform& pose = body->getWorldTransform();
      // Six vectors per body and step, so 54 a step for nine bodies. This decodes a failure: state
      // 130 is step 2 with 22 left over, which is body 3, entry 4, its linear velocity.
      states.insert(states.end(), {pose.getOrigin(), pose.getBasis()[0], pose.getBasis()[1], pose.getBasis()[2],
                                   body->getLinearVelocity(), body->getAngularVelocity()});
    }
  }
  // The bodies are destroyed before the world, as they are declared after it, so the world must
  // let go of them first or its destructor would reach freed bodies.
  for (const auto& body : bodies) world.removeRigidBody(body.get());
  return states;
}

TEST(SolverRowTest, WorldsStepToTheSamePosesAsWithBulletsSolver) {
  constexpr int kWarm = SOLVER_USE_WARMSTARTING | SOLVER_SIMD;
  const WorldCase cases[] = {
      {.name = "10 iterations, no early stop", .iterations = 10, .residual = 0.0f},
      {.name = "the game's solver settings"},
      {.name = "2 iterations", .iterations = 2, .residual = 0.0f},
      {.name = "a flat stack", .stack = true},
      {.name = "a stack sunk deep into itself (split impulses)", .stack = true, .stackSpacing = 0.12f},
      {.name = "bouncy bodies", .restitution = 0.7f},
      {.name = "a kinematic box sweeping through", .kinematicPusher = true},
      {.name = "a rolling ball with rolling friction", .rollingFriction = 0.05f},
      {.name = "anisotropic floor friction", .anisotropic = true},
      {.name = "no warm starting", .solverMode = SOLVER_SIMD},
      {.name = "two friction directions", .solverMode = kWarm | SOLVER_USE_2_FRICTION_DIRECTIONS},
      {.name = "fixed friction directions",
       .solverMode = kWarm | SOLVER_USE_2_FRICTION_DIRECTIONS | SOLVER_DISABLE_VELOCITY_DEPENDENT_FRICTION_DIRECTION},
  };
  for (const WorldCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Both solvers are made anew for each case, so nothing one keeps between steps passes into the
    // next world.
    btSequentialImpulseConstraintSolver bullet;
    StepSolver ours;
    const std::vector<btVector3> expected = StepWorldWith(bullet, c);
    const std::vector<btVector3> actual = StepWorldWith(ours, c);
    // Checked first, so that the loop below can index both lists.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
      ASSERT_TRUE(SameBits(actual[i], expected[i])) << "state " << i << " of " << actual.size();
    // The boxes did meet and come to rest on each other (the last states are the last body's).
    EXPECT_LT(actual[actual.size() - 6 * (c.kinematicPusher ? 2 : 1)].y(), 2.0f);
  }
}

}  // namespace
}  // namespace physics_test
