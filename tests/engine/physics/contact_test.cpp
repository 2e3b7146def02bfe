// Contacts: enter/stay/exit for collisions and triggers, layers, and the ways a pair ends.
#include <algorithm>
#include <functional>

#include "engine/core/GameObject.h"
#include "tests/engine/physics/PhysicsWorldTest.h"

namespace physics_test {
namespace {

using ContactTest = PhysicsTest;

// The box starts 1.5 m above where it rests, lands about 28 steps in at ordinary gravity and lies
// there for the rest of the 60, then is sent up again. Both sides must log the same three stages.
TEST_F(ContactTest, LandingAndBeingLiftedAwayReportEnterStayExitToBothSides) {
  Record(Floor());
  Rigidbody* box = DynamicBox("Box", {0, 2, 0});
  Recorder* boxLog = Record(box->gameObject());
  Steps(60);
  ASSERT_EQ(CountOf("Box: CollisionEnter Floor"), 1);
  EXPECT_EQ(CountOf("Floor: CollisionEnter Box"), 1);
  EXPECT_GT(CountOf("Box: CollisionStay Floor"), 10);

  const Collision& landing = boxLog->lastEnter;
  EXPECT_EQ(landing.gameObject->name(), "Floor");
  EXPECT_EQ(landing.rigidbody, nullptr);
  // The velocity is the floor's relative to the box, so it is positive upwards. A fall of 1.5 m at
  // 9.81 m/s² ends at about 5.4 m/s; asking for 4 leaves room for the stepping.
  EXPECT_GT(landing.relativeVelocity.y, 4.0f) << "the floor comes up at the falling box";
  ASSERT_FALSE(landing.contacts.empty());
  for (const ContactPoint& p : landing.contacts) {
    EXPECT_TRUE(Near(p.normal, {0, 1, 0}, 1e-3f)) << "from the floor towards the box";
    EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
    EXPECT_LE(p.separation, 0.01f);
  }

  box->useGravity = false;
  box->SetVelocity({0, 2, 0});
  Steps(30);
  // Heard folds repeated calls: more than ten stays were counted above, yet one is expected here.
  EXPECT_EQ(Heard("Box"), (std::vector<std::string>{"CollisionEnter Floor", "CollisionStay Floor",
                                                     "CollisionExit Floor"}));
  EXPECT_EQ(Heard("Floor"), (std::vector<std::string>{"CollisionEnter Box", "CollisionStay Box",
                                                       "CollisionExit Box"}));
}

TEST_F(ContactTest, IgnoredLayerPairsNeitherCollideNorReport) {
  Physics::IgnoreLayerCollision(13, 17);
  // Set as 13 and 17, asked as 17 and 13: a pair of layers has no order.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(17, 13));
  GameObject* floor = Floor();
  floor->SetLayer(17);
  Record(floor);
  Rigidbody* crate = DynamicBox("Crate", {-2, 1, 0});
  crate->gameObject()->SetLayer(13);
  Rigidbody* other = DynamicBox("Other", {2, 1, 0});
  Steps(50);
  EXPECT_LT(crate->transform()->position().y, -2.0f) << "fell through";
  EXPECT_NEAR(other->transform()->position().y, 0.5f, 0.02f);
  EXPECT_EQ(CountOf("Floor: CollisionEnter Crate"), 0);

  // Changing the layer at run time takes effect at the next step and ends the contact.
  log.clear();
  other->gameObject()->SetLayer(13);
  Steps(30);
  EXPECT_EQ(CountOf("Floor: CollisionExit Other"), 1);
  EXPECT_LT(other->transform()->position().y, -0.5f);

  // The third argument turns the pair on again. Late is on layer 13 and the floor still on 17, so
  // it lands only if the running world sees the change.
  Physics::IgnoreLayerCollision(13, 17, false);
  Rigidbody* late = DynamicBox("Late", {0, 1, 0});
  late->gameObject()->SetLayer(13);
  Steps(50);
  EXPECT_NEAR(late->transform()->position().y, 0.5f, 0.02f) << "the matrix change applies to the running world";
}

TEST_F(ContactTest, AStaticFloorThatStopsCollidingDropsWhatRestsOnIt) {
  // The floor is a static collider: what changes its pairs must reach it at the next step,
  // also for a box that fell asleep on it.
  struct Case {
    const char* what;
    std::function<void(GameObject& floor)> change;
  };
  const Case cases[] = {
      {"the floor moves to an ignored layer", [](GameObject& floor) { floor.SetLayer(17); }},
      {"the matrix comes to ignore the floor's layer",
       [](GameObject&) { Physics::IgnoreLayerCollision(0, 13); }},
  };
  for (const Case& c : cases) {
    // The layer matrix is shared by the cases, so each starts from a reset one. 13 against 17 is
    // ignored beforehand so that moving the floor to 17 is enough by itself, while the other case
    // leaves the floor on layer 0 and blocks that.
    Physics::ResetLayers();
    Physics::IgnoreLayerCollision(13, 17);
    Runtime fresh;
    GameObject* floor = Floor();
    Record(floor);
    Rigidbody* crate = DynamicBox("Crate", {0, 1, 0});
    crate->gameObject()->SetLayer(13);
    fresh.RunFrames(100, kStep);
    ASSERT_NEAR(crate->transform()->position().y, 0.5f, 0.02f) << c.what;
    // Sleep is a precondition: an awake crate would fall even if the change failed to reach a
    // sleeping one, and the case would show nothing.
    ASSERT_TRUE(crate->IsSleeping()) << c.what;
    log.clear();
    c.change(*floor);
    fresh.RunFrames(30, kStep);
    EXPECT_EQ(CountOf("Floor: CollisionExit Crate"), 1) << c.what;
    EXPECT_EQ(CountOf("Floor: CollisionEnter Crate"), 0) << c.what;
    EXPECT_LT(crate->transform()->position().y, -0.5f) << c.what << ": falls through";
  }
}

// The zone spans -1 to 1, so the ball of radius 0.25 overlaps it from x = -1.25 to 1.25. At 0.1 m
// a step it gets there after about 18 steps, leaves after about 43 and is at 3 after the 60, well
// clear of the zone.
TEST_F(ContactTest, BodyPassingThroughATriggerWithoutABodyEntersAndExitsOnce) {
  GameObject* zone = StaticBox("Zone", {0, 0, 0}, {2, 2, 2});
  Get<BoxCollider>(zone).isTrigger = true;
  Record(zone);
  GameObject* ballObject = GameObject::Create("Ball");
  ballObject->transform()->SetPosition({-3, 0, 0});
  ballObject->AddComponent<SphereCollider>()->radius = 0.25f;
  auto* ball = ballObject->AddComponent<Rigidbody>();
  ball->useGravity = false;
  Record(ballObject);
  ball->SetVelocity({5, 0, 0});
  Steps(60);
  const std::vector<std::string> ballSaw{"TriggerEnter Zone", "TriggerStay Zone", "TriggerExit Zone"};
  const std::vector<std::string> zoneSaw{"TriggerEnter Ball", "TriggerStay Ball", "TriggerExit Ball"};
  EXPECT_EQ(Heard("Ball"), ballSaw);
  EXPECT_EQ(Heard("Zone"), zoneSaw);
  EXPECT_TRUE(Near(ball->velocity(), {5, 0, 0}, 1e-3f)) << "a trigger pushes nothing";
}

// The three boxes overlap from the start, so a silence is due to their kinds and not their places.
// Zone and Post have no body; Lift has one, but a kinematic body is noticed by the trigger and not
// by the solid Post. Nothing moves, hence no exits.
TEST_F(ContactTest, TwoStaticCollidersNeverReportEachOther) {
  GameObject* zone = StaticBox("Zone", {0, 0, 0}, {2, 2, 2});
  Get<BoxCollider>(zone).isTrigger = true;
  Record(zone);
  Record(StaticBox("Post", {0.5f, 0, 0}));
  Rigidbody* lift = DynamicBox("Lift", {0, -0.5f, 0});
  lift->isKinematic = true;
  Record(lift->gameObject());
  Steps(20);
  EXPECT_EQ(Heard("Zone"), (std::vector<std::string>{"TriggerEnter Lift", "TriggerStay Lift"}));
  EXPECT_EQ(Heard("Lift"), (std::vector<std::string>{"TriggerEnter Zone", "TriggerStay Zone"}))
      << "a kinematic body triggers; against a static collider it makes no collision";
  EXPECT_TRUE(Heard("Post").empty());
}

TEST_F(ContactTest, APairEndsForTheSurvivorWhenOneSideLeaves) {
  enum class Leave { DISABLE_COLLIDER, DEACTIVATE, DESTROY };
  struct Case {
    Leave how;
    bool trigger;
    std::vector<std::string> expected;  // after the leave
  };
  // The order of the lines is part of the test. Disabling the collider leaves the box active, so
  // both sides hear the exit, the floor first; an inactive or destroyed box hears nothing more,
  // and the floor alone is told.
  const Case cases[] = {
      {Leave::DISABLE_COLLIDER, false, {"Floor: CollisionExit Box", "Box: CollisionExit Floor"}},
      {Leave::DEACTIVATE, false, {"Floor: CollisionExit Box"}},
      // A destroyed object lives to the end of its frame: that frame's step still sees it.
      {Leave::DESTROY, false, {"Floor: CollisionStay Box", "Floor: CollisionExit Box"}},
      {Leave::DEACTIVATE, true, {"Floor: TriggerExit Box"}},
      {Leave::DESTROY, true, {"Floor: TriggerStay Box", "Floor: TriggerExit Box"}},
  };
  for (const Case& c : cases) {
    log.clear();
    Runtime fresh;
    GameObject* floor = Floor();
    Get<BoxCollider>(floor).isTrigger = c.trigger;
    Record(floor);
    // Resting on the floor, or (gravity off) in the middle of the trigger.
    Rigidbody* box = DynamicBox("Box", {0, c.trigger ? -0.5f : 0.5f, 0});
    box->useGravity = !c.trigger;
    Record(box->gameObject());
    fresh.RunFrames(3, kStep);
    ASSERT_EQ(CountOf(c.trigger ? "Floor: TriggerEnter Box" : "Floor: CollisionEnter Box"), 1);
    // Drops the enter and the stays so far, so that expected lists just what follows the leave.
    // The five frames after it also show that the exit comes once.
    log.clear();
    switch (c.how) {
      case Leave::DISABLE_COLLIDER: Get<BoxCollider>(box->gameObject()).SetEnabled(false); break;
      case Leave::DEACTIVATE: box->gameObject()->SetActive(false); break;
      case Leave::DESTROY: Destroy(box->gameObject()); break;
    }
    fresh.RunFrames(5, kStep);
    EXPECT_EQ(log, c.expected) << "case " << static_cast<int>(c.how) << (c.trigger ? " trigger" : "");
  }
}

TEST_F(ContactTest, ACallbackMayDestroyOrDeactivateTheOtherSide) {
  GameObject* floor = Floor();
  Recorder* floorLog = Record(floor);
  // Destroy takes effect at the end of the frame, while SetActive and SetEnabled act at once. That
  // sets the order of the log below: Hidden and Shy exit right behind their own enter, Doomed
  // after all the others.
  floorLog->onCollisionEnter = [](const Collision& c) {
    if (c.gameObject->name() == "Doomed") Destroy(c.gameObject);
    if (c.gameObject->name() == "Hidden") c.gameObject->SetActive(false);
    if (c.gameObject->name() == "Shy") c.collider->SetEnabled(false);
  };
  // All three start 0.1 above their resting height and land together, so the callback for one runs
  // while contacts of the others are still to be reported.
  Rigidbody* doomed = DynamicBox("Doomed", {-2, 0.6f, 0});
  Rigidbody* hidden = DynamicBox("Hidden", {2, 0.6f, 0});
  Rigidbody* shy = DynamicBox("Shy", {5, 0.6f, 0});
  Record(doomed->gameObject());
  Record(hidden->gameObject());
  Record(shy->gameObject());
  // The pointer doomed dangles once the steps have run and must not be used then; the Ref tests
  // false when its object is gone.
  const Ref<GameObject> doomedRef = doomed->gameObject();
  Steps(20);
  EXPECT_FALSE(doomedRef) << "destroyed at the end of its landing frame";
  EXPECT_FALSE(hidden->gameObject()->activeSelf());
  // The floor hears first (the lower collider), so no box hears its own landing; Shy, still
  // active, hears the contact end.
  EXPECT_EQ(log, (std::vector<std::string>{"Floor: CollisionEnter Doomed", "Floor: CollisionEnter Hidden",
                                           "Floor: CollisionExit Hidden", "Floor: CollisionEnter Shy",
                                           "Floor: CollisionExit Shy", "Shy: CollisionExit Floor",
                                           "Floor: CollisionExit Doomed"}));
}

TEST_F(ContactTest, WhicheverSidesListenHearTheirContacts) {
  // The floor is the lower collider: it hears first, and the box must hear its contacts as
  // well whether or not anyone listened on the floor.
  struct Case {
    bool trigger;
    bool floorListens, boxListens;
    std::vector<std::string> expected;  // the first frames' calls, runs folded
  };
  const Case cases[] = {
      {false, true, true, {"Floor: CollisionEnter Box", "Box: CollisionEnter Floor", "Floor: CollisionStay Box",
                           "Box: CollisionStay Floor"}},
      {false, false, true, {"Box: CollisionEnter Floor", "Box: CollisionStay Floor"}},
      {false, true, false, {"Floor: CollisionEnter Box", "Floor: CollisionStay Box"}},
      {true, true, true, {"Floor: TriggerEnter Box", "Box: TriggerEnter Floor", "Floor: TriggerStay Box",
                          "Box: TriggerStay Floor"}},
      {true, false, true, {"Box: TriggerEnter Floor", "Box: TriggerStay Floor"}},
  };
  for (const Case& c : cases) {
    log.clear();
    Runtime fresh;
    GameObject* floor = Floor();
    Get<BoxCollider>(floor).isTrigger = c.trigger;
    if (c.floorListens) Record(floor);
    Rigidbody* box = DynamicBox("Box", {0, c.trigger ? -0.5f : 0.5f, 0});
    box->useGravity = !c.trigger;
    if (c.boxListens) Record(box->gameObject());
    fresh.RunFrames(3, kStep);
    // Keeps the first of each distinct line, so three frames of enter, stay, stay on both sides
    // fold to four lines: two enters, then two stays, in the order they were first heard.
    std::vector<std::string> folded;
    for (const std::string& line : log)
      if (std::find(folded.begin(), folded.end(), line) == folded.end()) folded.push_back(line);
    EXPECT_EQ(folded, c.expected) << (c.trigger ? "trigger, " : "collision, ") << c.floorListens << c.boxListens;
  }
}

// At 0.12 m a step the half-metre ball touches the zone at x = -1.25 after about 15 steps. Put
// back at -3 it has some 45 steps left, or 5.4 m, so it ends near 2.4 and has crossed the zone on
// its new layer.
TEST_F(ContactTest, ATriggerCallbackMayMoveRelayerAndPushTheOtherBody) {
  Physics::IgnoreLayerCollision(20, 21);
  GameObject* zone = StaticBox("Zone", {0, 0, 0}, {2, 2, 2});
  zone->SetLayer(21);
  Get<BoxCollider>(zone).isTrigger = true;
  Recorder* zoneLog = Record(zone);
  Rigidbody* ball = DynamicBox("Ball", {-3, 0, 0}, glm::vec3(0.5f));
  ball->useGravity = false;
  Record(ball->gameObject());
  zoneLog->onTriggerEnter = [](Collider& other) {
    other.transform()->SetPosition({-3, 0, 0});
    other.gameObject()->SetLayer(20);  // a layer the zone ignores
    other.attachedRigidbody()->AddForce({0, 1, 0}, ForceMode::VELOCITY_CHANGE);
  };
  ball->SetVelocity({6, 0, 0});
  Steps(60);
  // There is no stay, because the callback has already ended the overlap by the next step, and the
  // second crossing adds nothing.
  EXPECT_EQ(Heard("Zone"), (std::vector<std::string>{"TriggerEnter Ball", "TriggerExit Ball"}));
  // Being moved must not cost the ball its speed of 6, and VELOCITY_CHANGE adds its 1 regardless
  // of mass.
  EXPECT_TRUE(Near(ball->velocity(), {6, 1, 0}, 1e-3f));
  EXPECT_GT(ball->transform()->position().x, 0.0f) << "sent back, then through the zone unseen";
}

TEST_F(ContactTest, BodiesThatDetectNoCollisionsPassThroughEverything) {
  Record(Floor());
  Rigidbody* ghost = DynamicBox("Ghost", {0, 1, 0});
  ghost->detectCollisions = false;
  Steps(50);
  EXPECT_LT(ghost->transform()->position().y, -2.0f);
  EXPECT_TRUE(log.empty());
  RaycastHit hit;
  // The ghost is below the floor by now, so a ray coming up from -50 meets it first; one cast from
  // above would meet the floor.
  ASSERT_TRUE(Physics::Raycast({0, -50, 0}, {0, 1, 0}, hit));
  EXPECT_EQ(hit.rigidbody(), ghost) << "rays still see it";
}

TEST_F(ContactTest, ChildCollidersReportToTheirObjectAndToTheBodysObject) {
  Record(Floor());
  GameObject* hero = GameObject::Create("Hero");
  hero->transform()->SetPosition({0, 1, 0});
  GameObject* feet = GameObject::Create("Feet");
  feet->transform()->SetParent(hero->transform(), false);
  feet->transform()->SetLocalPosition({0, -0.5f, 0});
  feet->AddComponent<SphereCollider>()->radius = 0.25f;
  Recorder* heroLog = Record(hero);
  Record(feet);
  hero->AddComponent<Rigidbody>();
  Steps(60);
  EXPECT_EQ(CountOf("Hero: CollisionEnter Feet"), 0) << "names the other side: the floor";
  EXPECT_EQ(CountOf("Hero: CollisionEnter Floor"), 1);
  EXPECT_EQ(CountOf("Feet: CollisionEnter Floor"), 1);
  // The other side is named by the collider's object, so the floor hears of Feet and not of Hero,
  // which owns the body.
  EXPECT_EQ(CountOf("Floor: CollisionEnter Feet"), 1);
  EXPECT_EQ(heroLog->lastEnter.collider->name(), "Floor");
  // The feet hang 0.5 below Hero and reach 0.25 further down, so Hero rests at 0.75.
  EXPECT_NEAR(hero->transform()->position().y, 0.75f, 0.02f);
}

TEST_F(ContactTest, AColliderNamesTheBodyItBelongsToRightAfterTheHierarchyChanges) {
  // Each case starts from a static collider "Part" under "Holder", placed by a step, then
  // changes the hierarchy around it; attachedRigidbody must see the change before the next
  // step (a contact callback may ask at once) and after it.
  struct Case {
    const char* name;
    // Makes the change and returns the body the collider must name afterwards, or null if it stays
    // static.
    std::function<Rigidbody*(GameObject* holder, GameObject* part, GameObject* carrier)> change;
  };
  const Case cases[] = {
      {"nothing changes", [](GameObject*, GameObject*, GameObject*) -> Rigidbody* { return nullptr; }},
      {"the part is moved under a body",
       [](GameObject*, GameObject* part, GameObject* carrier) {
         part->transform()->SetParent(carrier->transform());
         return carrier->GetComponent<Rigidbody>();
       }},
      {"the holder is moved under a body",
       [](GameObject* holder, GameObject*, GameObject* carrier) {
         holder->transform()->SetParent(carrier->transform());
         return carrier->GetComponent<Rigidbody>();
       }},
      {"the holder gains a body",
       [](GameObject* holder, GameObject*, GameObject*) {
         // Holder still has the disabled Rigidbody from the setup, so this is a second one on the
         // same object; the lookup must pass over the disabled one and give this.
         auto* body = holder->AddComponent<Rigidbody>();
         body->isKinematic = true;
         return body;
       }},
      {"the part gains a body",
       [](GameObject*, GameObject* part, GameObject*) {
         auto* body = part->AddComponent<Rigidbody>();
         body->isKinematic = true;
         return body;
       }},
      {"the holder's disabled body is enabled",
       [](GameObject* holder, GameObject*, GameObject*) {
         auto* body = holder->GetComponent<Rigidbody>();
         body->SetEnabled(true);
         return body;
       }},
  };
  float x = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one world and their objects stay in it, so each is built 10 m further along
    // x.
    x += 10.0f;
    GameObject* carrier = GameObject::Create("Carrier");
    carrier->transform()->SetPosition({x, 5, 0});
    carrier->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* holder = GameObject::Create("Holder");
    holder->transform()->SetPosition({x, 1, 0});
    auto* sleeper = holder->AddComponent<Rigidbody>();
    sleeper->isKinematic = true;
    sleeper->SetEnabled(false);
    GameObject* part = GameObject::Create("Part");
    part->transform()->SetParent(holder->transform(), false);
    auto* collider = part->AddComponent<BoxCollider>();
    Steps(1);
    // This also shows that a disabled body on the parent does not claim the collider.
    ASSERT_EQ(collider->attachedRigidbody(), nullptr) << "static to begin with";

    Rigidbody* expected = c.change(holder, part, carrier);
    EXPECT_EQ(collider->attachedRigidbody(), expected) << "before the next step";
    Steps(1);
    EXPECT_EQ(collider->attachedRigidbody(), expected) << "after it";
  }
}

}  // namespace
}  // namespace physics_test
