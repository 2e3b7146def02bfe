// Bodies: falling and resting, freezes, forces, kinematic pushes, sleeping, compounds and
// determinism.
#include <cmath>
#include <functional>
#include <memory>

#include "tests/engine/physics/PhysicsWorldTest.h"

namespace physics_test {
namespace {

using BodyTest = PhysicsTest;

// The box's centre starts 3 m up and must end at its half height, 0.5. Free fall over those 2.5 m
// takes about 0.71 s, or 36 steps, which leaves the rest of the 100 for settling.
TEST_F(BodyTest, BoxFallsOntoTheFloorRestsOnItAndFallsAsleep) {
  Floor();
  Rigidbody* box = DynamicBox("Box", {0, 3, 0});
  Steps(1);
  EXPECT_LT(box->transform()->position().y, 3.0f) << "it falls from the first step";

  Steps(100);  // 2 s: landed
  EXPECT_TRUE(Near(box->transform()->position(), {0, 0.5f, 0}, 0.02f));
  EXPECT_TRUE(Near(box->velocity(), glm::vec3(0.0f), 0.05f));
  // A quaternion and its negative are the same turn, so the absolute dot product is compared; 1
  // means no rotation.
  EXPECT_GT(std::abs(glm::dot(box->transform()->rotation(), glm::quat(1, 0, 0, 0))), 0.9999f) << "lands flat";

  Steps(200);
  EXPECT_TRUE(box->IsSleeping());
  EXPECT_EQ(world().AwakeBodyCount(), 0);
  const glm::vec3 resting = box->transform()->position();
  Steps(10);
  // Compared with == and no tolerance, so even a tiny drift while asleep fails.
  EXPECT_EQ(box->transform()->position(), resting) << "a sleeping body stays exactly where it is";
}

// Both flags are ANDed over 60 steps, so one deviation at one step fails the case for good. The
// comparisons are exact, because a freeze must hold the value and not merely pull it back. The
// NONE row shows that the ramp really disturbs both depth and rotation; without it the frozen rows
// would prove little.
TEST_F(BodyTest, FreezesKeepDepthAndRotationExactly) {
  struct Case {
    RigidbodyConstraints constraints;
    bool keepsDepth;
    bool keepsRotation;
  };
  const Case cases[] = {
      {RigidbodyConstraints::NONE, false, false},
      {RigidbodyConstraints::FREEZE_POSITION_Z, true, false},
      {RigidbodyConstraints::FREEZE_ROTATION, false, true},
      {RigidbodyConstraints::FREEZE_POSITION_Z | RigidbodyConstraints::FREEZE_ROTATION, true, true},
  };
  for (const Case& c : cases) {
    // Each case gets its own runtime beside the fixture's, and the objects created after it are
    // expected to be stepped by it. One case's ramp and box therefore stay out of the next.
    Runtime fresh;
    // A ramp tilted towards +z and about z: a free box slides off in z and tumbles.
    GameObject* ramp = StaticBox("Ramp", {0, 0, 0}, {6, 1, 6});
    ramp->transform()->SetEulerAngles({25, 0, 15});
    Rigidbody* box = DynamicBox("Box", {0.3f, 2.0f, 0.37f});
    // Tilted by 30 degrees so that it meets the ramp on an edge, which gives it a reason to
    // tumble.
    box->transform()->SetEulerAngles({0, 0, 30});
    box->constraints = c.constraints;
    // Read back from the transform, so the exact comparison is against the stored quaternion and
    // not against the Euler angles it was built from.
    const glm::quat rotation = box->transform()->rotation();
    bool depthKept = true, rotationKept = true;
    for (int i = 0; i < 60; ++i) {
      fresh.RunFrames(1, kStep);
      // This 0.37f must stay the same literal as the z the box is created with.
      depthKept = depthKept && box->transform()->position().z == 0.37f;
      rotationKept = rotationKept && box->transform()->rotation() == rotation;
    }
    EXPECT_EQ(depthKept, c.keepsDepth) << "constraints " << static_cast<int>(c.constraints);
    EXPECT_EQ(rotationKept, c.keepsRotation) << "constraints " << static_cast<int>(c.constraints);
    EXPECT_LT(box->transform()->position().y, 1.9f) << "it fell in every case";
  }
}

TEST_F(BodyTest, ForceModesChangeVelocityAsDocumented) {
  struct Case {
    ForceMode mode;
    glm::vec3 push;
    RigidbodyConstraints constraints;
    glm::vec3 expected;  // m/s after one 0.02 s step, mass 2 kg
  };
  const Case cases[] = {
      {ForceMode::FORCE, {10, 0, 0}, RigidbodyConstraints::NONE, {0.1f, 0, 0}},
      {ForceMode::ACCELERATION, {10, 0, 0}, RigidbodyConstraints::NONE, {0.2f, 0, 0}},
      {ForceMode::IMPULSE, {10, 0, 0}, RigidbodyConstraints::NONE, {5, 0, 0}},
      {ForceMode::VELOCITY_CHANGE, {10, 0, 0}, RigidbodyConstraints::NONE, {10, 0, 0}},
      {ForceMode::IMPULSE, {0, 4, 6}, RigidbodyConstraints::FREEZE_POSITION_Z, {0, 2, 0}},
      {ForceMode::VELOCITY_CHANGE, {3, 4, 6}, RigidbodyConstraints::FREEZE_POSITION_Z, {3, 4, 0}},
  };
  for (const Case& c : cases) {
    Runtime fresh;
    Rigidbody* body = DynamicBox("Body", {0, 10, 0});
    body->mass = 2.0f;
    body->useGravity = false;
    body->constraints = c.constraints;
    // This step runs before the push and with gravity off, so the body is still at rest and the
    // velocity read later comes from the push alone.
    fresh.RunFrames(1, kStep);
    body->AddForce(c.push, c.mode);
    fresh.RunFrames(1, kStep);
    EXPECT_TRUE(Near(body->velocity(), c.expected, 1e-4f)) << "mode " << static_cast<int>(c.mode);
  }
}

// The impulse acts 0.5 m to the right of the centre, so its moment is (0.5, 0, 0) x (0, 1, 0) =
// (0, 0, 0.5), about z only. For a uniform 1 m cube of 1 kg, whose inertia is 1/6, that is about 3
// rad/s, well above the 0.5 checked.
TEST_F(BodyTest, ForceAtAnOffsetPointAlsoTurnsTheBody) {
  Rigidbody* body = DynamicBox("Body", {0, 10, 0});
  body->useGravity = false;
  Steps(1);
  body->AddForceAtPosition({0, 1, 0}, {0.5f, 10, 0}, ForceMode::IMPULSE);
  // No step runs between the push and this read, so an impulse has to show in the velocity at
  // once.
  EXPECT_TRUE(Near(body->velocity(), {0, 1, 0}));
  EXPECT_GT(body->angularVelocity().z, 0.5f) << "an upward push on the right side turns it anticlockwise";
  // The product blanks out z, leaving x and y to be checked against zero.
  EXPECT_TRUE(Near(body->angularVelocity() * glm::vec3(1, 1, 0), glm::vec3(0.0f)));
}

// The pusher advances 0.05 m per step, or 2.5 m/s. Its front face reaches the crate's near face, x
// = 1.5, at i = 20 and ends at x = 2.5, so the crate's centre must be near 3.0 or beyond.
TEST_F(BodyTest, KinematicBodySweepsToItsTargetAndPushesWhatItMeets) {
  Floor();
  Rigidbody* crate = DynamicBox("Crate", {2, 0.5f, 0});
  Rigidbody* pusher = DynamicBox("Pusher", {0, 0.5f, 0});
  pusher->isKinematic = true;
  Steps(20);
  for (int i = 1; i <= 40; ++i) {
    // The target is computed from i, not added up, so rounding does not build up before the tight
    // check at the end.
    pusher->MovePosition({0.05f * static_cast<float>(i), 0.5f, 0});
    Steps(1);
  }
  EXPECT_TRUE(Near(pusher->transform()->position(), {2.0f, 0.5f, 0}, 1e-5f)) << "it reaches its target exactly";
  EXPECT_GT(crate->transform()->position().x, 2.9f) << "the crate was pushed ahead of it";
}

TEST_F(BodyTest, BodiesWithoutCollidersMoveButMeetNothing) {
  struct Case {
    const char* what;
    bool useGravity;
    glm::vec3 velocity;  // m/s, set before the first step
  };
  const Case cases[] = {
      {"falling", true, {0, 0, 0}},
      {"thrown", true, {3, 4, 0}},
      {"drifting", false, {-2, 0, 1}},
  };
  for (const Case& c : cases) {
    Runtime fresh;
    Floor();
    GameObject* wall = StaticBox("Wall", {0, 0.5f, 0}, {1, 1, 1});
    // The wall records into the fixture's log, so a contact with the ghost that starts inside it
    // would leave a line there.
    Record(wall);
    GameObject* go = GameObject::Create("Ghost");
    go->transform()->SetPosition({0, 0.5f, 0});  // starts inside the wall and goes through the floor
    auto* ghost = go->AddComponent<Rigidbody>();
    ghost->useGravity = c.useGravity;
    ghost->SetVelocity(c.velocity);
    const int steps = 50;
    fresh.RunFrames(steps, kStep);
    // Bullet's integration: the velocity takes gravity first, then moves the body.
    const float t = static_cast<float>(steps * kStep);
    const float g = c.useGravity ? -9.81f : 0.0f;
    // After step k the speed is g * dt * k, so the fall is g * dt² * (1 + 2 + ... + n) = g * dt² *
    // n(n + 1) / 2. For 50 steps that is 9.81 * 0.0004 * 1275 = 5.003 m. The continuous formula
    // gives 4.905 m, far outside the 1e-3 tolerance.
    const float fall = g * static_cast<float>(kStep * kStep) * steps * (steps + 1) / 2.0f;
    const glm::vec3 expected = glm::vec3(0, 0.5f, 0) + c.velocity * t + glm::vec3(0, fall, 0);
    EXPECT_TRUE(Near(ghost->transform()->position(), expected, 1e-3f)) << c.what;
    EXPECT_TRUE(Near(ghost->velocity(), c.velocity + glm::vec3(0, g * t, 0), 1e-3f)) << c.what;
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log.empty()) << c.what << ": " << log.front();
    log.clear();
  }
}

// The body is first simulated with no shape and gets one in mid-air. The collider has to join the
// body at its current height, and the velocity already gained must not carry it through the floor.
TEST_F(BodyTest, ABodyThatGainsAColliderInFlightLands) {
  Floor();
  GameObject* go = GameObject::Create("Late");
  go->transform()->SetPosition({1, 6, 0});
  auto* body = go->AddComponent<Rigidbody>();
  Steps(30);  // 0.6 s without geometry: about 1.8 m down
  // Thirty steps of fall come to about 1.82 m, so y should be near 4.18. The assertion makes sure
  // the collider really arrives in flight.
  ASSERT_LT(go->transform()->position().y, 4.5f);
  go->AddComponent<BoxCollider>()->size = {1, 1, 1};
  Steps(150);
  EXPECT_TRUE(Near(go->transform()->position(), {1, 0.5f, 0}, 0.02f)) << "it found the floor where it is now";
  EXPECT_TRUE(Near(body->velocity(), glm::vec3(0.0f), 0.05f));
}

// The rows with no force check that stacks stay upright and fall asleep; the rows with a force use
// a single box and check that it reaches the wall and stops there. A 1 m box touching the face at
// x = 3 has its centre at 2.5, hence the bounds of 2.45 and 2.52.
TEST_F(BodyTest, StacksStandAndPushedBoxesStopAtWalls) {
  struct Case {
    int stacked;  // boxes on top of each other
    float force;  // N along +x on the lowest box, every step
  };
  const Case cases[] = {{1, 0}, {4, 0}, {1, 30}, {1, 200}};
  for (const Case& c : cases) {
    Runtime fresh;
    Floor();
    StaticBox("Wall", {3.5f, 1.5f, 0}, {1, 3, 10});  // its face at x = 3
    std::vector<Rigidbody*> boxes;
    for (int i = 0; i < c.stacked; ++i)
      boxes.push_back(DynamicBox("Box" + std::to_string(i), {1.5f, 0.5f + static_cast<float>(i), 0}));
    for (int i = 0; i < 150; ++i) {
      // A force lasts for one step, so it is applied again before each. Rows with zero force skip
      // the call, so that nothing but gravity and contacts acts on a stack expected to sleep.
      if (c.force > 0) boxes.front()->AddForce({c.force, 0, 0});
      fresh.RunFrames(1, kStep);
    }
    for (int i = 0; i < c.stacked; ++i) {
      const glm::vec3 p = boxes[i]->transform()->position();
      EXPECT_NEAR(p.y, 0.5f + static_cast<float>(i), 0.03f)
          << c.stacked << " boxes, force " << c.force << ", box " << i;
      EXPECT_LE(p.x, 2.52f) << "it did not go into the wall; box " << i;
      if (c.force == 0) {
        EXPECT_NEAR(p.x, 1.5f, 0.02f) << "a stack stands still";
        EXPECT_TRUE(boxes[i]->IsSleeping()) << "and comes to rest; box " << i << " of " << c.stacked;
      } else if (i == 0) {
        EXPECT_GT(p.x, 2.45f) << "pushed up to the wall";
      }
    }
    EXPECT_NEAR(boxes.front()->velocity().x, 0.0f, 0.05f) << c.stacked << " boxes, force " << c.force;
  }
}

// The floor's top drops from 0 to -3, so the box must follow from 0.5 to -2.5. The sleep assertion
// before the move matters: a box that was still awake would fall anyway and prove nothing about
// waking.
TEST_F(BodyTest, MovingAStaticFloorWakesTheBodySleepingOnIt) {
  GameObject* floor = Floor();
  Rigidbody* box = DynamicBox("Box", {0, 1, 0});
  Steps(300);
  ASSERT_TRUE(box->IsSleeping());
  floor->transform()->Translate({0, -3, 0});
  Steps(100);
  EXPECT_TRUE(Near(box->transform()->position(), {0, -2.5f, 0}, 0.02f)) << "it fell onto the floor's new place";
}

// Once the lower box is gone, the upper one has to drop 1 m, from 1.5 to the 0.5 where the lower
// one stood.
TEST_F(BodyTest, RemovingWhatASleepingBodyRestsOnWakesIt) {
  Floor();
  Rigidbody* lower = DynamicBox("Lower", {0, 0.5f, 0});
  Rigidbody* upper = DynamicBox("Upper", {0, 1.5f, 0});
  Steps(300);
  ASSERT_TRUE(upper->IsSleeping());
  Destroy(lower->gameObject());
  Steps(100);
  EXPECT_NEAR(upper->transform()->position().y, 0.5f, 0.02f);
}

TEST_F(BodyTest, ChildCollidersMakeOneCompoundBody) {
  Floor();
  // A dumbbell: two boxes on children 2 m apart, the body on their parent.
  GameObject* root = GameObject::Create("Dumbbell");
  root->transform()->SetPosition({0, 3, 0});
  for (float x : {-1.0f, 1.0f}) {
    GameObject* end = GameObject::Create("End");
    end->transform()->SetParent(root->transform(), false);
    end->transform()->SetLocalPosition({x, 0, 0});
    end->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
  }
  // Added after both children have their colliders, so the body has to gather shapes that already
  // exist below it.
  auto* body = root->AddComponent<Rigidbody>();
  Steps(150);
  // One body for the two ends together; the floor, which has no Rigidbody, is not counted.
  EXPECT_EQ(world().BodyCount(), 1);
  EXPECT_TRUE(Near(root->transform()->position(), {0, 0.25f, 0}, 0.02f)) << "both ends rest on the floor";
  // The ends are equal and sit at x = -1 and x = 1, so the centre of mass falls on the root
  // itself.
  EXPECT_TRUE(Near(body->worldCenterOfMass(), root->transform()->position(), 1e-3f));
}

// Layers are matched per child shape, not per body. The probe spans 0.5 to 1.5 m below the hero's
// centre: if it collided, the hero would stop at y = 1.5. Since it is ignored, the hero's own box
// lands at 0.5.
TEST_F(BodyTest, ACompoundChildOnAnIgnoredLayerPassesThroughWhileItsSiblingLands) {
  Physics::IgnoreLayerCollision(6, 17);
  GameObject* floor = Floor();
  floor->SetLayer(17);
  GameObject* hero = GameObject::Create("Hero");
  hero->transform()->SetPosition({0, 3, 0});
  hero->AddComponent<BoxCollider>();
  GameObject* probe = GameObject::Create("Probe");
  probe->SetLayer(6);
  probe->transform()->SetParent(hero->transform(), false);
  probe->transform()->SetLocalPosition({0, -1, 0});
  probe->AddComponent<BoxCollider>()->size = {0.5f, 1, 0.5f};
  // Frozen upright, so the final height depends on which shape touched down and not on a tilt.
  hero->AddComponent<Rigidbody>()->constraints = RigidbodyConstraints::FREEZE_ROTATION;
  Steps(150);
  EXPECT_NEAR(hero->transform()->position().y, 0.5f, 0.02f) << "the probe hangs into the floor";
}

TEST_F(BodyTest, AddingAndRemovingARigidbodyRehomesItsColliders) {
  Floor();
  GameObject* crate = StaticBox("Crate", {0, 3, 0});
  Steps(20);
  EXPECT_EQ(crate->transform()->position().y, 3.0f) << "static while it has no body";

  auto* body = crate->AddComponent<Rigidbody>();
  Steps(100);
  EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f) << "its collider became the body's";

  Destroy(body);
  Steps(1);
  // If the collider still belonged to a falling body, 20 steps would lower it by about 0.8 m, and
  // the exact check below would fail.
  crate->transform()->SetPosition({0, 3, 0});
  Steps(20);
  EXPECT_EQ(crate->transform()->position().y, 3.0f) << "static again once the body is gone";
  Rigidbody* other = DynamicBox("Other", {0, 6, 0});
  Steps(150);
  // The crate's top is at 3.5, and half of the other box brings its centre to 4.0.
  EXPECT_NEAR(other->transform()->position().y, 4.0f, 0.03f) << "and still solid: the other box rests on it";
}

TEST_F(BodyTest, EveryChangeToASleepingBodyWakesItAtTheNextStep) {
  // A body asleep on the floor; each edit below must reach Bullet at the next step and wake
  // the body, even one that leaves it exactly where it is.
  struct Case {
    const char* name;
    std::function<void(Rigidbody&)> edit;
  };
  const Case cases[] = {
      {"its transform set to the pose it has", [](Rigidbody& b) { b.transform()->SetPosition(b.transform()->position()); }},
      {"its transform turned in place",
       [](Rigidbody& b) { b.transform()->SetRotation(b.transform()->rotation() * glm::quat(glm::vec3(0, 0.3f, 0))); }},
      {"its parent moved",
       [](Rigidbody& b) {
         // Only the parent is written to; the box's local pose stays the same, so the change has
         // to be noticed through the hierarchy.
         Transform* parent = b.transform()->parent();
         parent->SetPosition(parent->position() + glm::vec3(0, 0.2f, 0));
       }},
      {"moved by MovePosition to where it is", [](Rigidbody& b) { b.MovePosition(b.transform()->position()); }},
      {"its drag changed", [](Rigidbody& b) { b.drag = 2.0f; }},
      {"its mass changed", [](Rigidbody& b) { b.mass = 3.0f; }},
      {"its gravity turned off", [](Rigidbody& b) { b.useGravity = false; }},
      {"a freeze added", [](Rigidbody& b) { b.constraints = RigidbodyConstraints::FREEZE_ROTATION; }},
      {"its collider grown", [](Rigidbody& b) { Get<BoxCollider>(b.gameObject()).size = glm::vec3(1.2f); }},
  };
  Floor();
  // The cases share the fixture's runtime and floor, so each one has to remove its own objects
  // before the next begins.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* holder = GameObject::Create("Holder");
    Rigidbody* box = DynamicBox("Box", {0, 0.6f, 0});
    box->transform()->SetParent(holder->transform());
    Steps(60);
    box->Sleep();
    // A step with no edit: the body must still be asleep after it, so that the waking seen later
    // can only come from the edit.
    Steps(1);
    ASSERT_TRUE(box->IsSleeping());
    ASSERT_EQ(world().AwakeBodyCount(), 0);
    c.edit(*box);
    Steps(1);
    EXPECT_FALSE(box->IsSleeping());
    // Takes the box, its child, along at once. A leftover box would occupy the next case's
    // starting place.
    DestroyImmediate(holder);
  }
}

// Two runs from the same starting poses, computed from the index and not drawn at random, must
// agree bit for bit in positions and in the order of contact calls.
TEST_F(BodyTest, SameCallsGiveTheSamePosesAndReports) {
  auto run = [this](std::vector<std::string>& events) {
    Runtime rt;
    Floor();
    std::vector<Rigidbody*> boxes;
    for (int i = 0; i < 12; ++i) {
      const float f = static_cast<float>(i);
      Rigidbody* b = DynamicBox("Box" + std::to_string(i),
                                             {std::sin(f * 1.7f) * 1.5f, 1.0f + f * 0.9f, std::cos(f * 2.3f) * 0.3f});
      b->transform()->SetEulerAngles({f * 13.0f, f * 7.0f, f * 29.0f});
      auto* r = b->gameObject()->AddComponent<Recorder>();
      // The log belongs to the caller and outlives the runtime, so contact calls made during its
      // teardown still have somewhere to go.
      r->log = &events;
      boxes.push_back(b);
    }
    rt.RunFrames(200, kStep);
    std::vector<glm::vec3> poses;
    // Positions are copied out as values, because the bodies do not outlive the run's runtime.
    for (Rigidbody* b : boxes) poses.push_back(b->transform()->position());
    return poses;
  };
  std::vector<std::string> firstEvents, secondEvents;
  const auto first = run(firstEvents);
  const auto second = run(secondEvents);
  EXPECT_EQ(first, second);
  EXPECT_EQ(firstEvents, secondEvents);
  // Without this, two empty logs would count as agreement.
  EXPECT_FALSE(firstEvents.empty());
}


TEST_F(BodyTest, KinematicBodiesReadBackTheirTransformsPoseAndTurnInPlace) {
  // Bodies whose centre of mass sits away from their object's origin: what a teleport puts in,
  // the body's pose gives back, and a rotation-only move turns the object about its origin.
  struct Case {
    const char* what;
    std::function<void(GameObject&)> build;
  };
  const Case cases[] = {
      {"without colliders", [](GameObject&) {}},
      {"centred box", [](GameObject& go) { go.AddComponent<BoxCollider>()->size = {1, 2, 1}; }},
      {"offset box",
       [](GameObject& go) {
         auto* box = go.AddComponent<BoxCollider>();
         box->center = {0.5f, 1.5f, -0.25f};
         box->size = {1, 1, 2};
       }},
      {"two children (a compound)",
       [](GameObject& go) {
         for (const glm::vec3 at : {glm::vec3(1.5f, 0, 0), glm::vec3(0, 0.5f, 2)}) {
           // The spheres are equal but not placed symmetrically about the object, which moves the
           // centre of mass off its origin.
           GameObject* part = GameObject::Create("Part");
           part->transform()->SetParent(go.transform(), false);
           part->transform()->SetLocalPosition(at);
           part->AddComponent<SphereCollider>()->radius = 0.4f;
         }
       }},
  };
  const glm::quat turn = glm::angleAxis(0.7f, glm::normalize(glm::vec3(0.3f, 1, -0.2f)));
  for (const Case& c : cases) {
    Runtime fresh;
    GameObject* go = GameObject::Create("Mover");
    go->transform()->SetPosition({2, 1, -3});
    c.build(*go);
    auto* body = go->AddComponent<Rigidbody>();
    // Set before the first step, so gravity does not move the body away from its pose.
    body->isKinematic = true;
    fresh.RunFrames(1, kStep);
    const struct {
      glm::vec3 position;
      glm::quat rotation;
    } poses[] = {
        {{-4, 3, 7}, glm::angleAxis(1.2f, glm::vec3(0, 0, 1))},
        {{-4, 3, 7}, glm::angleAxis(1.2f, glm::vec3(0, 0, 1))},  // the same pose set again
        {{0.5f, -2, 1}, glm::angleAxis(-2.0f, glm::normalize(glm::vec3(1, 1, 0)))},
    };
    for (const auto& pose : poses) {
      go->transform()->SetPosition(pose.position);
      go->transform()->SetRotation(pose.rotation);
      // Pushes the transform into the body without a step, so the checks below see the conversion
      // alone and no motion.
      fresh.Get<PhysicsWorld>().SyncTransforms();
      EXPECT_TRUE(Near(body->position(), pose.position, 1e-5f)) << c.what;
      // The limit of 1 - 1e-6 on the dot product allows an error of roughly 0.003 rad.
      EXPECT_GT(std::abs(glm::dot(body->rotation(), pose.rotation)), 1.0f - 1e-6f) << c.what;
    }
    const glm::vec3 at = go->transform()->position();
    // Multiplied from the left, so the turn is about a world axis; normalizing removes the
    // rounding of the product.
    const glm::quat to = glm::normalize(turn * go->transform()->rotation());
    body->MoveRotation(to);
    fresh.RunFrames(1, kStep);
    // A turn about the centre of mass instead would swing the origin of the off-centre shapes away
    // from this point.
    EXPECT_TRUE(Near(go->transform()->position(), at, 1e-5f)) << c.what << ": turns in place";
    EXPECT_TRUE(Near(body->position(), at, 1e-5f)) << c.what;
    EXPECT_GT(std::abs(glm::dot(go->transform()->rotation(), to)), 1.0f - 1e-6f) << c.what;
  }
}

}  // namespace
}  // namespace physics_test
