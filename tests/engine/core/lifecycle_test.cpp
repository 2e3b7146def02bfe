/*
 * Drives the engine's objects, components, scenes and clock through a Runtime and checks which
 * callbacks run, in what order and in which frame. Components defined here append text to one
 * shared list, calls, which the tests compare with a written-out sequence. A typical test builds
 * objects, clears the entries made by that set-up, steps the runtime with Frame, RunFrames or
 * RunFor, and compares. GameObject::Create and the Find functions take no runtime argument, so a
 * Runtime has to exist first; the fixture owns one, and two tests open others beside it. Other
 * tests cover transform arithmetic, references to destroyed objects and lookups by type.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Find.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// Shared by the components of all tests in this file and longer-lived than a fixture, so SetUp
// empties it. Tests also clear it midway to keep set-up callbacks out of a comparison.
std::vector<std::string> calls;

// Logs "label.Callback" for the callbacks it overrides. FixedUpdate is not among them, so fixed
// steps leave no trace in the expected lists.
class Probe : public Component {
 public:
  std::string label = "p";
  void Awake() override { calls.push_back(label + ".Awake"); }
  void OnEnable() override { calls.push_back(label + ".OnEnable"); }
  void Start() override { calls.push_back(label + ".Start"); }
  void Update() override { calls.push_back(label + ".Update"); }
  void LateUpdate() override { calls.push_back(label + ".LateUpdate"); }
  void OnDisable() override { calls.push_back(label + ".OnDisable"); }
  void OnDestroy() override { calls.push_back(label + ".OnDestroy"); }
};

// Adds a Probe and returns it once the object has its former active state back. On an active
// object the Probe has by then had Awake and OnEnable. Probes already on that object see the
// switch too and log OnDisable and OnEnable, which some expected lists below contain. On an object
// that was inactive, nothing is logged until it is activated.
Probe* AddProbe(GameObject* go, std::string label) {
  // The label must be set before Awake, so the probe is added to an inactive object first.
  const bool wasActive = go->activeSelf();
  go->SetActive(false);
  auto* p = go->AddComponent<Probe>();
  p->label = std::move(label);
  go->SetActive(wasActive);
  return p;
}

// Gives every test a fresh Runtime, built before SetUp and destroyed after the test, so scenes and
// objects do not carry over.
class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override { calls.clear(); }
  Runtime runtime;
};

TEST_F(CoreTest, LifecycleRunsInOrderAndDestroyWaitsForTheEndOfTheFrame) {
  GameObject* go = GameObject::Create("A");
  Probe* p = AddProbe(go, "a");
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));

  runtime.Frame(1.0 / 60);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));

  calls.clear();
  // A Ref turns false when its object is destroyed, so it can be asked after the frame, when go
  // and p must no longer be used.
  Ref<Probe> ref = p;
  Destroy(go);
  EXPECT_TRUE(ref) << "the object lives until the end of the frame";
  runtime.Frame(1.0 / 60);
  // The doomed object still gets its whole last frame. Start is missing because it ran in the
  // frame before, and OnDisable comes ahead of OnDestroy.
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(CoreTest, InactiveObjectsWaitForActivationBeforeAwake) {
  GameObject* parent = GameObject::Create("Parent");
  GameObject* child = GameObject::Create("Child");
  child->transform()->SetParent(parent->transform());
  parent->SetActive(false);
  // AddProbe sets the child active again, but the parent is off, so the child is active by itself
  // and not in the hierarchy. Awake depends on the latter.
  AddProbe(child, "c");
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(child->activeInHierarchy());

  runtime.Frame(1.0 / 60);
  EXPECT_TRUE(calls.empty()) << "no callbacks while the parent is inactive";

  parent->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  parent->SetActive(false);
  EXPECT_EQ(calls.back(), "c.OnDisable");
}

TEST_F(CoreTest, DisabledComponentAwakesButIsNotUpdated) {
  GameObject* go = GameObject::Create("A");
  go->SetActive(false);
  auto* p = go->AddComponent<Probe>();
  p->SetEnabled(false);
  go->SetActive(true);
  runtime.Frame(1.0 / 60);
  // Awake follows the object's state and runs even for a disabled component. OnEnable and Start
  // wait for SetEnabled(true), and the later list shows that Awake is not repeated then.
  EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake"}));
  p->SetEnabled(true);
  runtime.Frame(1.0 / 60);
  EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(CoreTest, RefOfDestroyedObjectStaysNullWhenItsSlotIsReused) {
  GameObject* a = GameObject::Create("A");
  Ref<GameObject> ref = a;
  DestroyImmediate(a);
  GameObject* b = GameObject::Create("B");  // likely takes the same slot
  // Should b have taken over a's slot, a reference that remembered the slot alone would now lead
  // to b.
  EXPECT_FALSE(ref);
  EXPECT_TRUE(Ref<GameObject>(b));
}

TEST_F(CoreTest, SetParentKeepsWorldPoseOrLocalValues) {
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->SetPosition({10, 0, 0});
  parent->transform()->SetLocalEulerAngles({0, 0, 90});
  parent->transform()->SetLocalScale({2, 2, 2});
  GameObject* child = GameObject::Create("Child");
  child->transform()->SetPosition({10, 2, 0});

  // Keeping the world pose means working out new local values. The child is (0, 2, 0) away from
  // the parent; undoing the 90 degree turn gives (2, 0, 0), and undoing the scale of 2 gives (1,
  // 0, 0).
  child->transform()->SetParent(parent->transform(), true);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(child->transform()->position(), glm::vec3(10, 2, 0), 1e-4f)));
  EXPECT_TRUE(glm::all(glm::epsilonEqual(child->transform()->localPosition(), glm::vec3(1, 0, 0), 1e-4f)));

  GameObject* other = GameObject::Create("Other");
  other->transform()->SetLocalPosition({1, 0, 0});
  // The same sum the other way round: local (1, 0, 0) is kept, scaled to (2, 0, 0), turned to (0,
  // 2, 0) and added to (10, 0, 0), so the object lands at (10, 2, 0).
  other->transform()->SetParent(parent->transform(), false);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(other->transform()->position(), glm::vec3(10, 2, 0), 1e-4f)));

  // Moving the parent moves the children.
  parent->transform()->SetPosition({0, 0, 0});
  // The child's offset of (0, 2, 0) from the parent is unchanged, so with the parent at the origin
  // it is also the world position.
  EXPECT_TRUE(glm::all(glm::epsilonEqual(child->transform()->position(), glm::vec3(0, 2, 0), 1e-4f)));
  EXPECT_EQ(parent->transform()->Find("Child"), child->transform());
}

TEST_F(CoreTest, WorldRotationFollowsEveryChangeAboveIt) {
  // World rotations are kept between changes: each change anywhere above must show below.
  GameObject* top = GameObject::Create("Top");
  GameObject* mid = GameObject::Create("Mid");
  GameObject* leaf = GameObject::Create("Leaf");
  mid->transform()->SetParent(top->transform(), false);
  leaf->transform()->SetParent(mid->transform(), false);
  leaf->transform()->SetLocalEulerAngles({0, 0, 10});
  // Turns in this test are about z alone, so the world angle is simply the sum of the local angles
  // from the root down to the leaf.
  const auto leafZ = [&] { return QuatToEuler(leaf->transform()->rotation()).z; };
  EXPECT_NEAR(leafZ(), 10.0f, 1e-3f);

  struct Step {
    const char* what;
    std::function<void()> change;
    float expectedZ;
  };
  // The steps build on one another, so their order matters. With the leaf at 10: 30 + 0 + 10 = 40,
  // then 30 + 20 + 10 = 60, then 50 + 20 + 10 = 80. Detached, the middle keeps its 70 and the leaf
  // stays at 80 whatever the top does. Under the top, now at 0, the leaf is back at 10, and a turn
  // to 90 makes it 100.
  const Step steps[] = {
      {"the top turns", [&] { top->transform()->SetLocalEulerAngles({0, 0, 30}); }, 40.0f},
      {"the middle turns", [&] { mid->transform()->Rotate({0, 0, 20}); }, 60.0f},
      {"the top turns in world space", [&] { top->transform()->SetRotation(EulerToQuat({0, 0, 50})); }, 80.0f},
      {"the middle leaves the top, keeping its pose", [&] { mid->transform()->SetParent(nullptr, true); }, 80.0f},
      {"the top turns without it", [&] { top->transform()->SetLocalEulerAngles({0, 0, 0}); }, 80.0f},
      {"the leaf moves under the top, keeping its local values",
       [&] { leaf->transform()->SetParent(top->transform(), false); }, 10.0f},
      {"the top turns again", [&] { top->transform()->SetLocalEulerAngles({0, 0, 90}); }, 100.0f},
  };
  for (const Step& step : steps) {
    (void)leafZ();  // the cached value is read before each change
    step.change();
    EXPECT_NEAR(leafZ(), step.expectedZ, 1e-3f) << step.what;
  }
}

TEST_F(CoreTest, EulerAnglesRoundTripInDegrees) {
  GameObject* go = GameObject::Create("A");
  for (glm::vec3 e : {glm::vec3(0, 0, 270), glm::vec3(30, 45, 60), glm::vec3(0, 180, 0), glm::vec3(10, 350, 5)}) {
    go->transform()->SetLocalEulerAngles(e);
    const glm::vec3 back = go->transform()->localEulerAngles();
    // Different angle triples can describe the same rotation, so quaternions are compared and not
    // angles. A quaternion and its negative are also the same rotation, hence the absolute value:
    // equal rotations give a dot product of 1 or -1.
    const glm::quat q1 = EulerToQuat(e), q2 = EulerToQuat(back);
    EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
  }
  go->transform()->SetLocalEulerAngles({0, 0, -90});
  // A negative angle is read back as the equal positive turn: 360 - 90 = 270.
  EXPECT_NEAR(go->transform()->localEulerAngles().z, 270.0f, 1e-3f);
}

TEST_F(CoreTest, SceneLoadHappensAtTheEndOfTheFrameAndKeepsSurvivors) {
  // The position in this list is the build index, so LoadScene(1) below means GamePlay.
  runtime.scenes().SetBuildScenes({"Boot", "GamePlay"});
  runtime.scenes().SetDefaultBuilder([](Scene& scene, std::string&) {
    // The object carries the scene's name, so Find can tell which scene was built and whether the
    // old one is gone.
    GameObject::Create("Made in " + scene.name(), &scene);
    return true;
  });
  ASSERT_TRUE(runtime.scenes().LoadNow("Boot"));
  GameObject* sdk = GameObject::Create("Sdk");
  // Takes the object out of Boot's fate. It was created while Boot was active and would otherwise
  // go with it, as bootObject does.
  DontDestroyOnLoad(sdk);
  Ref<GameObject> sdkRef = sdk;
  Ref<GameObject> bootObject = GameObject::Find("Made in Boot");
  ASSERT_TRUE(bootObject);

  SceneManager::LoadScene(1);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Boot") << "not before the end of the frame";
  runtime.Frame(1.0 / 60);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "GamePlay");
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);
  EXPECT_FALSE(bootObject);
  EXPECT_TRUE(sdkRef);
  EXPECT_NE(GameObject::Find("Made in GamePlay"), nullptr);
}

TEST_F(CoreTest, ObjectsLeavingASceneStillFindTheRestAndMayMakeMore) {
  // OnDestroy during a scene change looks around and leaves something behind.
  struct Farewell : Component {
    void OnDestroy() override {
      // Logged from inside OnDestroy. First still finds Later and counts two roots, itself and
      // Later. When Later's turn comes, a search for its own name gives nothing, because it is
      // already being destroyed.
      calls.push_back(std::string("sees ") + (GameObject::Find("Later") ? "Later" : "nothing") + ", roots " +
                      std::to_string(gameObject()->scene()->GetRootGameObjects().size()));
      // Adds an object to the scene that is being emptied, so the clearing has to cope with a list
      // that grows under it. Limited to First, so exactly one such object is made.
      if (name() == "First") GameObject::Create("Made while leaving", gameObject()->scene());
    }
  };
  runtime.scenes().SetDefaultBuilder([](Scene& scene, std::string&) {
    // Old alone gets objects. New is built empty, so anything found in it afterwards has leaked
    // over from Old.
    if (scene.name() != "Old") return true;
    for (const char* name : {"First", "Later"}) {
      GameObject* go = GameObject::Create(name, &scene);
      // Gives each root a child, so the scene starts with four objects but two roots and the
      // logged count tells them apart.
      GameObject::Create("Child", &scene)->transform()->SetParent(go->transform());
      go->AddComponent<Farewell>();
    }
    return true;
  });
  ASSERT_TRUE(runtime.scenes().LoadNow("Old"));
  ASSERT_TRUE(runtime.scenes().LoadNow("New"));
  EXPECT_EQ(calls, (std::vector<std::string>{"sees Later, roots 2", "sees nothing, roots 2"}));
  EXPECT_TRUE(SceneManager::GetActiveScene()->objects().empty());
  // The object made during the change was destroyed along with the scene it was put in.
  EXPECT_EQ(GameObject::Find("Made while leaving"), nullptr);
}

// Destroying a tree calls each object's OnDisable and OnDestroy after those of everything below
// it, children in order, however deep or wide the tree, and also when an OnDestroy destroys
// another tree in the middle of it.
TEST_F(CoreTest, DestroyingATreeGoesChildrenFirstInOrder) {
  struct Case {
    const char* what;
    std::vector<int> parents;  // parents[i]: the index of object i's parent, -1 for the root
    std::vector<int> order;    // the objects in the order they are destroyed
  };
  // In the bushy case 0 has the children 1, 4 and 9; 1 has 2 and 3; 4 has 5 and 8; and 5 has 6 and
  // 7. Finishing each branch before its parent gives 2, 3, 1, then 6, 7, 5, 8, 4, then 9 and at
  // last 0.
  const std::vector<Case> cases = {
      {"one object", {-1}, {0}},
      {"a chain", {-1, 0, 1, 2, 3}, {4, 3, 2, 1, 0}},
      {"wide", {-1, 0, 0, 0, 0}, {1, 2, 3, 4, 0}},
      {"bushy", {-1, 0, 1, 1, 0, 4, 5, 5, 4, 0}, {2, 3, 1, 6, 7, 5, 8, 4, 9, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls.clear();
    std::vector<GameObject*> objects;
    for (size_t i = 0; i < c.parents.size(); ++i) {
      GameObject* go = GameObject::Create("N" + std::to_string(i));
      // Looks the parent up among the objects made so far, so in the tables a parent's index must
      // be lower than its child's.
      if (c.parents[i] >= 0) go->transform()->SetParent(objects[static_cast<size_t>(c.parents[i])]->transform());
      AddProbe(go, std::to_string(i));
      objects.push_back(go);
    }
    calls.clear();
    DestroyImmediate(objects[0]);
    // An object's OnDisable and OnDestroy stand directly together: the tree is not disabled as a
    // whole first and destroyed afterwards.
    std::vector<std::string> expected;
    for (int i : c.order)
      for (const char* call : {".OnDisable", ".OnDestroy"}) expected.push_back(std::to_string(i) + call);
    EXPECT_EQ(calls, expected);
  }

  // The OnDestroy of the first child takes a second tree down with it; the siblings still go.
  struct TakesAlong : Probe {
    GameObject* other = nullptr;
    void OnDestroy() override {
      // Logs before the second tree is destroyed, so c0.OnDestroy comes ahead of the entries for
      // o0 and o1.
      Probe::OnDestroy();
      DestroyImmediate(other);
    }
  };
  calls.clear();
  GameObject* root = GameObject::Create("Root");
  GameObject* other = GameObject::Create("Other");
  std::vector<GameObject*> children;
  for (const char* name : {"c0", "c1", "c2"}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(root->transform());
    children.push_back(go);
  }
  for (const char* name : {"o0", "o1"}) AddProbe(GameObject::Create(name), name)->transform()->SetParent(other->transform());
  // The same off, add, set, on sequence as in AddProbe, written out because that function can add
  // nothing but a plain Probe.
  children[0]->SetActive(false);
  auto* first = children[0]->AddComponent<TakesAlong>();
  first->label = "c0";
  first->other = other;
  children[0]->SetActive(true);
  AddProbe(children[1], "c1");
  AddProbe(children[2], "c2");
  AddProbe(root, "root");
  calls.clear();
  Ref<GameObject> otherRef = other;
  DestroyImmediate(root);
  // The second tree is finished completely inside c0's OnDestroy, and then the first one goes on
  // with c1. Other carries no probe, so its own end shows in otherRef and not in the list.
  EXPECT_EQ(calls, (std::vector<std::string>{"c0.OnDisable", "c0.OnDestroy", "o0.OnDisable", "o0.OnDestroy",
                                             "o1.OnDisable", "o1.OnDestroy", "c1.OnDisable", "c1.OnDestroy",
                                             "c2.OnDisable", "c2.OnDestroy", "root.OnDisable", "root.OnDestroy"}));
  EXPECT_FALSE(otherRef);
  EXPECT_TRUE(SceneManager::GetActiveScene()->objects().empty());
}

TEST_F(CoreTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  runtime.scenes().SetDefaultBuilder([](Scene&, std::string&) { return true; });
  AsyncOperation* op = SceneManager::LoadSceneAsync("GamePlay");
  // Set before the first frame runs, since the load could otherwise finish in that frame.
  op->allowSceneActivation = false;
  runtime.RunFrames(3);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_NE(SceneManager::GetActiveScene()->name(), "GamePlay");
  op->allowSceneActivation = true;
  // One frame is enough once activation is allowed. The operation is still read after the load has
  // finished, so it must outlive the scene change.
  runtime.Frame(1.0 / 60);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "GamePlay");
}

TEST_F(CoreTest, TimeScaleDrivesScaledTimeAndFixedSteps) {
  struct Stepper : Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
  };
  auto* s = GameObject::Create("S")->AddComponent<Stepper>();
  runtime.RunFor(1.0);
  // One second divided by steps of 0.02 s is 50. The margin of one allows for rounding that moves
  // a step across the end of the run.
  EXPECT_NEAR(s->steps, 50, 1);  // 0.02 s steps
  EXPECT_NEAR(Time::TimeSinceStart(), 1.0, 1e-6);

  // At scale 0 scaled time stands still, so no fixed step falls due, while unscaled time goes on
  // from 1 to 2 seconds.
  Time::SetTimeScale(0.0f);
  const int before = s->steps;
  runtime.RunFor(1.0);
  EXPECT_EQ(s->steps, before);
  EXPECT_NEAR(Time::TimeSinceStart(), 1.0, 1e-6);
  EXPECT_NEAR(Time::UnscaledTimeSinceStart(), 2.0, 1e-6);

  Time::SetTimeScale(0.5f);
  // Half speed turns one real second into 0.5 scaled seconds. With the step halved to 0.01 s that
  // is again 50 steps. Total scaled time becomes 1 + 0 + 0.5 = 1.5.
  Time::SetFixedDeltaTime(0.5f * 0.02f);
  runtime.RunFor(1.0);
  EXPECT_NEAR(s->steps - before, 50, 1) << "slow motion keeps the step rate with smaller steps";
  EXPECT_NEAR(Time::TimeSinceStart(), 1.5, 1e-4);
}

TEST_F(CoreTest, DelayedDestroyCountsScaledTime) {
  GameObject* go = GameObject::Create("A");
  Ref<GameObject> ref = go;
  Destroy(go, 0.5f);
  // The object is due at 0.5 s. The checks at 0.4 and 0.6 s keep clear of that moment, so they do
  // not depend on which frame it falls in.
  runtime.RunFor(0.4);
  EXPECT_TRUE(ref);
  runtime.RunFor(0.2);
  EXPECT_FALSE(ref);
}

TEST_F(CoreTest, FindAndFocusReachActiveObjectsOnly) {
  struct Focus : Component {
    std::vector<bool> seen;
    void OnApplicationFocus(bool f) override { seen.push_back(f); }
  };
  auto* a = GameObject::Create("A")->AddComponent<Focus>();
  auto* b = GameObject::Create("B")->AddComponent<Focus>();
  // Switched off before the focus changes, so b has no record of them, not even later. The search
  // finds b again only when inactive objects are asked for with true.
  b->gameObject()->SetActive(false);
  runtime.SetApplicationFocus(false);
  runtime.SetApplicationFocus(true);
  EXPECT_EQ(a->seen, (std::vector<bool>{false, true}));
  EXPECT_TRUE(b->seen.empty());
  EXPECT_EQ(FindObjectOfType<Focus>(), a);
  EXPECT_EQ(FindObjectsOfType<Focus>(true).size(), 2u);
  EXPECT_EQ(GameObject::Find("B"), nullptr);
}

// The runtime keeps its per-pass lists between frames; every change in who is live, in what
// order, or in which class overrides what must reach the next pass.
TEST_F(CoreTest, PassesFollowEveryChangeInWhoIsLive) {
  struct OnlyStart : Component {
    void Start() override { calls.push_back("s.Start"); }
  };
  // Inherits Start and adds LateUpdate, so the runtime must notice overrides from a base class as
  // well as the component's own.
  struct LateOnly : OnlyStart {
    void LateUpdate() override { calls.push_back("l.LateUpdate"); }
  };
  struct Driver : Component {
    std::function<void()> onUpdate;
    void Update() override {
      calls.push_back("d.Update");
      // Empties onUpdate before calling what it held, so a change is made in one frame and not
      // repeated in the next.
      if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
  };
  // Objects are created in the order S, L, D, B, and the callbacks of a pass follow it. That is
  // why l.LateUpdate stands before b.LateUpdate below.
  GameObject::Create("S")->AddComponent<OnlyStart>();
  GameObject::Create("L")->AddComponent<LateOnly>();
  auto* driver = GameObject::Create("D")->AddComponent<Driver>();
  Probe* b = AddProbe(GameObject::Create("B"), "b");
  // Two frames get every Start out of the way and let the runtime settle its lists before the
  // changes begin.
  runtime.Frame(1.0 / 60);
  runtime.Frame(1.0 / 60);
  calls.clear();

  // Disabled and re-enabled within one Update: b keeps its place in this frame's pass.
  driver->onUpdate = [&] {
    b->SetEnabled(false);
    b->SetEnabled(true);
  };
  runtime.Frame(1.0 / 60);
  EXPECT_EQ(calls, (std::vector<std::string>{"d.Update", "b.OnDisable", "b.OnEnable", "b.Update", "l.LateUpdate",
                                             "b.LateUpdate"}));

  // Made during Update: started and updated from the next frame; a deactivated object drops out.
  calls.clear();
  driver->onUpdate = [&] {
    AddProbe(GameObject::Create("C"), "c");
    b->gameObject()->SetActive(false);
  };
  runtime.Frame(1.0 / 60);
  runtime.Frame(1.0 / 60);
  // Two frames in one list; the second begins at c.Start. In the first, c awakes at once but gets
  // neither Update nor LateUpdate, because it has not started. b is switched off before its turn
  // and gets neither as well.
  EXPECT_EQ(calls, (std::vector<std::string>{"d.Update", "c.Awake", "c.OnEnable", "b.OnDisable", "l.LateUpdate",
                                             "c.Start", "d.Update", "c.Update", "l.LateUpdate", "c.LateUpdate"}));

  // Moved to the persistent scene it is still updated, now after the scene's own objects.
  calls.clear();
  b->gameObject()->SetActive(true);
  DontDestroyOnLoad(driver->gameObject());
  runtime.Frame(1.0 / 60);
  // b.OnEnable comes from the SetActive call, before the frame. There is no second b.Start, since
  // b had started long before, and d.Update has moved behind b and c.
  EXPECT_EQ(calls, (std::vector<std::string>{"b.OnEnable", "b.Update", "c.Update", "d.Update", "l.LateUpdate",
                                             "b.LateUpdate", "c.LateUpdate"}));
}

// The pass lists outlive the frames in which components stop and start again, so every change
// in who is live, where it sits, or whether it still exists must reach the next passes in the
// same order as a fresh walk of the scenes would give. Each case acts from inside d.Update
// (d sits between a and b; c is a pooled object after them) and records three frames.
TEST_F(CoreTest, PassListsFollowChangesMadeDuringAFrame) {
  struct Driver : Component {
    std::function<void()> onUpdate;
    std::function<void()> onLateUpdate;
    void Update() override {
      calls.push_back("d.Update");
      // The function is moved out before it runs, so it may store a new onUpdate for the next
      // frame without destroying itself. One of the cases below does so.
      if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
    void LateUpdate() override {
      if (onLateUpdate) std::exchange(onLateUpdate, nullptr)();
    }
  };
  struct World {
    Runtime* runtime;
    Probe* a;
    Driver* d;
    Probe* b;
    Probe* c;       // its object starts inactive
    GameObject* p;  // an inactive parent
  };
  using Frames = std::vector<std::vector<std::string>>;
  struct Case {
    const char* what;
    std::function<void(World&)> setup;   // after two settled frames, two more follow it
    std::function<void(World&)> action;  // inside d.Update of the first recorded frame
    Frames frames;
  };
  // c is used once and put back, as pools do.
  const auto usedOnce = [](World& w) {
    // A full frame while active takes c through Awake and Start. Switched on later, it logs
    // OnEnable alone and can join the LateUpdate of that same frame.
    w.c->gameObject()->SetActive(true);
    w.runtime->Frame(1.0 / 60);
    w.c->gameObject()->SetActive(false);
  };
  // One undisturbed frame in creation order. The driver logs its Update but not its LateUpdate, so
  // there are four entries in the first pass and three in the second.
  const std::vector<std::string> steady = {"a.Update", "d.Update", "b.Update", "c.Update",
                                           "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"};
  const std::vector<Case> cases = {
      {"a pooled object switched on during Update misses this Update only", usedOnce,
       [](World& w) { w.c->gameObject()->SetActive(true); },
       {{"a.Update", "d.Update", "c.OnEnable", "b.Update", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}, steady,
        steady}},
      {"an object switched off and on again keeps its place", nullptr,
       [](World& w) {
         // b has not had its Update yet when the driver acts, and still gets it after going off
         // and on. a has had its Update already, so disabling it costs it the LateUpdate of this
         // frame.
         w.b->gameObject()->SetActive(false);
         w.b->gameObject()->SetActive(true);
         w.a->SetEnabled(false);
       },
       {{"a.Update", "d.Update", "b.OnDisable", "b.OnEnable", "a.OnDisable", "b.Update", "b.LateUpdate"},
        {"d.Update", "b.Update", "b.LateUpdate"},
        {"d.Update", "b.Update", "b.LateUpdate"}}},
      {"a component that stops before its first Start starts once it is back",
       [](World& w) {
         // On and off with no frame in between: c has been through Awake but not through Start.
         w.c->gameObject()->SetActive(true);
         w.c->gameObject()->SetActive(false);
       },
       [](World& w) {
         // In the first frame c is enabled, then disabled again by the driver's LateUpdate, so its
         // Start does not come. The second frame enables it during Update, too late for that
         // frame's Start. The third frame opens with c.Start, and c joins both passes.
         w.c->gameObject()->SetActive(true);
         // Runs after this action has returned. Capturing w by reference works because w lives
         // until the case's last frame is over.
         w.d->onLateUpdate = [&w] { w.c->SetEnabled(false); };
         w.d->onUpdate = [&w] { w.c->SetEnabled(true); };
       },
       {{"a.Update", "d.Update", "c.OnEnable", "b.Update", "a.LateUpdate", "c.OnDisable", "b.LateUpdate"},
        {"a.Update", "d.Update", "c.OnEnable", "b.Update", "a.LateUpdate", "b.LateUpdate"},
        {"c.Start", "a.Update", "d.Update", "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate",
         "c.LateUpdate"}}},
      {"a component destroyed, another added to an earlier object", nullptr,
       [](World& w) {
         // b is a component here, and its object stays. It finishes the frame and is removed at
         // its end. AddProbe switches a's object off and on, hence a.OnDisable and a.OnEnable
         // ahead of e.Awake. From the next frame e runs right behind a, not at the end, because it
         // sits on the same object.
         Destroy(w.b);
         AddProbe(w.a->gameObject(), "e");
       },
       {{"a.Update", "d.Update", "a.OnDisable", "a.OnEnable", "e.Awake", "e.OnEnable", "b.Update", "a.LateUpdate",
         "b.LateUpdate", "b.OnDisable", "b.OnDestroy"},
        {"e.Start", "a.Update", "e.Update", "d.Update", "a.LateUpdate", "e.LateUpdate"},
        {"a.Update", "e.Update", "d.Update", "a.LateUpdate", "e.LateUpdate"}}},
      {"re-parented under an inactive parent and back, a pooled object reused meanwhile", usedOnce,
       [](World& w) {
         // a stops when it goes under the inactive parent and resumes when it leaves. The frames
         // that follow show it first again, so the detour did not cost it its place.
         w.a->transform()->SetParent(w.p->transform());
         w.c->gameObject()->SetActive(true);
         w.a->transform()->SetParent(nullptr);
       },
       {{"a.Update", "d.Update", "a.OnDisable", "c.OnEnable", "a.OnEnable", "b.Update", "a.LateUpdate",
         "b.LateUpdate", "c.LateUpdate"},
        steady, steady}},
      {"left under an inactive parent", nullptr,
       [](World& w) { w.a->transform()->SetParent(w.p->transform()); },
       {{"a.Update", "d.Update", "a.OnDisable", "b.Update", "b.LateUpdate"},
        {"d.Update", "b.Update", "b.LateUpdate"},
        {"d.Update", "b.Update", "b.LateUpdate"}}},
      {"first switched on, or made, in the active scene: before the persistent scene's objects",
       [](World& w) { DontDestroyOnLoad(w.a->gameObject()); },
       [](World& w) {
         // c was not active before in this case, so it awakes here and starts in the next frame.
         // Both c and n end up ahead of a, which the setup moved to the persistent scene.
         w.c->gameObject()->SetActive(true);
         AddProbe(GameObject::Create("N"), "n");
       },
       {{"d.Update", "c.Awake", "c.OnEnable", "n.Awake", "n.OnEnable", "b.Update", "a.Update", "b.LateUpdate",
         "a.LateUpdate"},
        {"c.Start", "n.Start", "d.Update", "b.Update", "c.Update", "n.Update", "a.Update", "b.LateUpdate",
         "c.LateUpdate", "n.LateUpdate", "a.LateUpdate"},
        {"d.Update", "b.Update", "c.Update", "n.Update", "a.Update", "b.LateUpdate", "c.LateUpdate", "n.LateUpdate",
         "a.LateUpdate"}}},
      {"moved to the persistent scene, after the scene's own objects", nullptr,
       [](World& w) { DontDestroyOnLoad(w.a->gameObject()); },
       {{"a.Update", "d.Update", "b.Update", "b.LateUpdate", "a.LateUpdate"},
        {"d.Update", "b.Update", "a.Update", "b.LateUpdate", "a.LateUpdate"},
        {"d.Update", "b.Update", "a.Update", "b.LateUpdate", "a.LateUpdate"}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    // A runtime for this case alone. Objects created from here on belong to it and not to the
    // fixture's runtime, so the cases cannot disturb one another.
    Runtime local;
    World w{};
    w.runtime = &local;
    // The order of creation fixes the order in the passes: a, d, b, c. The pooled object is
    // switched off before its probe is added, so c does not awake here.
    w.a = AddProbe(GameObject::Create("A"), "a");
    w.d = GameObject::Create("D")->AddComponent<Driver>();
    w.b = AddProbe(GameObject::Create("B"), "b");
    GameObject* pooled = GameObject::Create("C");
    pooled->SetActive(false);
    w.c = AddProbe(pooled, "c");
    w.p = GameObject::Create("P");
    w.p->SetActive(false);
    local.RunFrames(2);
    if (test.setup) {
      test.setup(w);
      local.RunFrames(2);
    }
    // Set after the settling frames, so the action falls into the first recorded frame.
    w.d->onUpdate = [&] { test.action(w); };
    Frames got;
    for (size_t i = 0; i < test.frames.size(); ++i) {
      // Keeps a separate list for each frame, so a callback that slips into the frame before or
      // after is caught. It also drops what the setup logged.
      calls.clear();
      local.Frame(1.0 / 60);
      got.push_back(calls);
    }
    EXPECT_EQ(got, test.frames);
  }
}

// GetComponent keeps, per asked-for type, which component classes are one: the answers must be
// those of dynamic_cast for bases, derived classes, unrelated siblings and interfaces alike,
// asked in any order and again.
TEST_F(CoreTest, GetComponentAnswersByClassAsADynamicCastWould) {
  // Not a Component, but polymorphic, so dynamic_cast can reach it from one. As a second base it
  // can lie at another address than the Component part, so the lookup has to adjust the pointer
  // and not merely recognise the class.
  struct Damageable {
    virtual ~Damageable() = default;
  };
  struct Unit : Component {};
  struct Soldier : Unit, Damageable {};
  struct Crate : Component, Damageable {};
  struct Lamp : Component {};
  struct Row {
    const char* what;
    GameObject* go;
    bool unit, soldier, damageable, lamp;
  };
  GameObject* soldier = GameObject::Create("Soldier");
  soldier->AddComponent<Soldier>();
  GameObject* unit = GameObject::Create("Unit");
  unit->AddComponent<Unit>();
  GameObject* crate = GameObject::Create("Crate");
  // The Lamp is added first so that the Crate is the last component. The checks below take
  // components().back() as the one to compare with.
  crate->AddComponent<Lamp>();
  crate->AddComponent<Crate>();
  const std::vector<Row> rows = {
      {"derived", soldier, true, true, true, false},
      {"base", unit, true, false, false, false},
      {"a sibling class, then an interface", crate, false, false, true, true},
  };
  // The first round asks about these types for the first time, the second when the answers are
  // already kept. Both must agree.
  for (int round = 0; round < 2; ++round)
    for (const Row& row : rows) {
      SCOPED_TRACE(row.what);
      const auto& comps = row.go->components();
      EXPECT_EQ(row.go->GetComponent<Unit>(), row.unit ? dynamic_cast<Unit*>(comps.back().get()) : nullptr);
      EXPECT_EQ(row.go->GetComponent<Soldier>() != nullptr, row.soldier);
      EXPECT_EQ(row.go->GetComponent<Damageable>(), row.damageable ? dynamic_cast<Damageable*>(comps.back().get()) : nullptr);
      EXPECT_EQ(row.go->GetComponent<Lamp>() != nullptr, row.lamp);
      EXPECT_EQ(row.go->GetComponent<Transform>(), row.go->transform());
      // Every component is a Component, so asking for the base must return the whole list.
      EXPECT_EQ(row.go->GetComponents<Component>().size(), comps.size());
    }
}

TEST_F(CoreTest, FindObjectOfTypeFollowsEveryChangeInTheScenes) {
  struct Marker : Component {};
  GameObject* first = GameObject::Create("First");
  GameObject* second = GameObject::Create("Second");
  auto* late = second->AddComponent<Marker>();
  EXPECT_EQ(FindObjectOfType<Marker>(), late);

  // Added later than the other marker, but to an object that comes earlier. The order of the
  // objects decides, not the order in which components were added.
  auto* early = first->AddComponent<Marker>();
  EXPECT_EQ(FindObjectOfType<Marker>(), early) << "a component added to an earlier object";
  first->SetActive(false);
  EXPECT_EQ(FindObjectOfType<Marker>(), late) << "its object deactivated";
  EXPECT_EQ(FindObjectOfType<Marker>(true), early) << "inactive objects asked for";
  first->SetActive(true);
  EXPECT_EQ(FindObjectOfType<Marker>(), early);
  Destroy(first);
  // The object still exists until the end of the frame, yet the search passes over it as soon as
  // Destroy has been called.
  EXPECT_EQ(FindObjectOfType<Marker>(), late) << "destroyed objects are not found in their last frame";
  runtime.Frame(1.0 / 60);
  // Second stays in the scene without its marker, so the search must notice the loss of a
  // component as well as that of an object.
  Destroy(late);
  runtime.Frame(1.0 / 60);
  EXPECT_EQ(FindObjectOfType<Marker>(), nullptr) << "the component alone destroyed";
  {
    // While this runtime exists, new objects and searches go to it.
    Runtime other;
    auto* there = GameObject::Create("There")->AddComponent<Marker>();
    EXPECT_EQ(FindObjectOfType<Marker>(), there) << "another runtime has its own answer";
  }
  // Back in the fixture's runtime, which has no marker left. The answer found in the other runtime
  // must not linger, since that component is gone.
  EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
}

}  // namespace
