// The object-pool facility: copies wait inactive, come back under a new parent at local zero,
// the pool grows when it runs dry, copies destroyed by others are skipped, and anything the
// pool did not hand out is destroyed when given back.
#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/pool/ObjectPool.h"

using namespace engine;

namespace {

// Shared by all the sparks and tests, so SetUp empties it before each test.
std::vector<std::string> events;

class Spark : public Component {
 public:
  int charge = 0;
  void Awake() override { events.push_back("Awake"); }
  void OnEnable() override { events.push_back("OnEnable"); }
  void OnDisable() override { events.push_back("OnDisable"); }
};

// Makes charge a registered field. The first test then expects the template's 3 in a copy, where a
// newly made component would have 0.
LUMORA_COMPONENT(Spark, Spark) { t.Field("charge", &Spark::charge); }

class ObjectPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    events.clear();
    // Stands in for scene files: it builds nothing and reports success, so a test can load a scene
    // by any name.
    runtime.scenes().SetDefaultBuilder([](Scene&, std::string&) { return true; });
    // Like a prefab template: kept inactive, surviving scene loads.
    GameObject* holder = GameObject::Create("Templates");
    // Switched off before the spark is put under it and given its component, so the template does
    // not wake and the event list is still empty when a test starts.
    holder->SetActive(false);
    // Keeps the template alive across a scene load, so the pointer to it can still be used as the
    // pool's key afterwards.
    DontDestroyOnLoad(holder);
    spark = GameObject::Create("Spark");
    spark->transform()->SetParent(holder->transform());
    spark->transform()->SetLocalScale({2, 2, 2});
    spark->AddComponent<Spark>()->charge = 3;
  }

  // Members are set up in the order they are declared, so the runtime exists before the current
  // pool is asked for.
  Runtime runtime;
  ObjectPool& pool = ObjectPool::Current();
  GameObject* spark = nullptr;
};

TEST_F(ObjectPoolTest, TakeGiveBackAndTakeAgainUnderANewParent) {
  pool.CreatePool(spark, 1);
  EXPECT_EQ(pool.WaitingCount(spark), 1);
  EXPECT_TRUE(events.empty()) << "waiting copies never wake";

  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  // Away from the origin, so that a copy at local zero shows up at (0, 4, 0) and not at the
  // world's origin.
  b->transform()->SetPosition({0, 4, 0});
  GameObject* copy = pool.Take(spark, a->transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, spark);
  EXPECT_EQ(copy->transform()->parent(), a->transform());
  EXPECT_FALSE(copy->activeSelf()) << "the caller activates it";
  EXPECT_TRUE(pool.IsHandedOut(copy));
  EXPECT_EQ(copy->GetComponent<Spark>()->charge, 3);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(copy->transform()->localScale(), glm::vec3(2), 1e-5f)));
  EXPECT_EQ(pool.WaitingCount(spark), 0);

  copy->SetActive(true);
  // Moved on purpose: if the pool did not reset it, the copy would turn up at (7, 11, 7) under B.
  copy->transform()->SetLocalPosition({7, 7, 7});
  runtime.Frame(1.0 / 60);
  pool.GiveBack(copy);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_FALSE(pool.IsHandedOut(copy));
  EXPECT_EQ(pool.WaitingCount(spark), 1);
  EXPECT_EQ(a->transform()->childCount(), 0u);

  GameObject* again = pool.Take(spark, b->transform());
  EXPECT_EQ(again, copy) << "the waiting copy is reused";
  EXPECT_EQ(again->transform()->parent(), b->transform());
  EXPECT_TRUE(glm::all(glm::epsilonEqual(again->transform()->position(), glm::vec3(0, 4, 0), 1e-5f)))
      << "at local position zero";
  again->SetActive(true);
  // One Awake for two activations shows that the same object was reused. The OnDisable comes from
  // giving it back.
  EXPECT_EQ(events, (std::vector<std::string>{"Awake", "OnEnable", "OnDisable", "OnEnable"}));
}

TEST_F(ObjectPoolTest, RunningDryMakesMoreAndTheyAllComeBack) {
  pool.CreatePool(spark, 2);
  // The second call changes nothing: the count stays 2, neither 5 nor 7.
  pool.CreatePool(spark, 5);  // it has a pool already
  EXPECT_EQ(pool.WaitingCount(spark), 2);

  std::vector<GameObject*> taken;
  // The third take finds nothing waiting and makes a copy, which the pool then keeps: three are
  // waiting at the end.
  for (int i = 0; i < 3; ++i) taken.push_back(pool.Take(spark, nullptr));
  EXPECT_NE(taken[0], taken[1]);
  EXPECT_NE(taken[1], taken[2]);
  for (GameObject* c : taken) EXPECT_TRUE(pool.IsHandedOut(c));
  for (GameObject* c : taken) pool.GiveBack(c);
  EXPECT_EQ(pool.WaitingCount(spark), 3);
}

TEST_F(ObjectPoolTest, CopiesDestroyedWhileWaitingAreSkipped) {
  pool.CreatePool(spark, 2);
  GameObject* first = pool.Take(spark, nullptr);
  GameObject* second = pool.Take(spark, nullptr);
  pool.GiveBack(first);
  pool.GiveBack(second);
  // A raw pointer cannot tell that its object is gone; the Ref turns false once it is.
  Ref<GameObject> gone = first;
  Destroy(first);
  // Destroy takes effect at the end of a frame, so one has to run before the pool can meet the
  // dead copy.
  runtime.Frame(1.0 / 60);
  ASSERT_FALSE(gone);

  // One of the two waiting entries is dead, so the first take must yield the live one and the next
  // must make a new copy.
  EXPECT_EQ(pool.Take(spark, nullptr), second);
  GameObject* fresh = pool.Take(spark, nullptr);
  EXPECT_NE(fresh, nullptr);
  EXPECT_NE(fresh, second);
  EXPECT_TRUE(pool.IsHandedOut(fresh));

  // A handed-out copy destroyed by someone else is no longer handed out.
  Ref<GameObject> freshRef = fresh;
  Destroy(fresh);
  runtime.Frame(1.0 / 60);
  EXPECT_FALSE(freshRef);
  GameObject* reused = GameObject::Create("Reused");  // may take the freed slot
  EXPECT_FALSE(pool.IsHandedOut(reused));
}

TEST_F(ObjectPoolTest, GivingBackSomethingNotHandedOutDestroysIt) {
  pool.CreatePool(spark, 1);
  Ref<GameObject> stranger = GameObject::Create("Stranger");
  EXPECT_FALSE(pool.IsHandedOut(stranger.Get()));
  EXPECT_FALSE(pool.IsHandedOut(spark)) << "the template is not a handed-out copy";
  pool.GiveBack(stranger.Get());
  EXPECT_TRUE(stranger) << "destroyed at the end of the frame";
  runtime.Frame(1.0 / 60);
  EXPECT_FALSE(stranger);
  // The stranger was destroyed, not added to the waiting copies.
  EXPECT_EQ(pool.WaitingCount(spark), 1);
  // Has no expectation of its own: giving back null must simply not crash.
  pool.GiveBack(nullptr);
}

TEST_F(ObjectPoolTest, PoolsStartEmptyAfterASceneLoad) {
  pool.CreatePool(spark, 3);
  GameObject* out = pool.Take(spark, nullptr);
  Ref<GameObject> outRef = out;
  ASSERT_TRUE(runtime.scenes().LoadNow("Next"));
  EXPECT_FALSE(outRef) << "it lived in the old scene";
  // The load drops the pool itself and not just its copies. Otherwise the next CreatePool would be
  // ignored, as it is for a template that has a pool already.
  EXPECT_EQ(pool.WaitingCount(spark), 0);

  pool.CreatePool(spark, 2);
  EXPECT_EQ(pool.WaitingCount(spark), 2) << "a new scene fills its pools again";
  GameObject* copy = pool.Take(spark, nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->scene(), runtime.scenes().active());
  EXPECT_EQ(GameObject::Find("Spark"), nullptr) << "waiting copies are never found";
}

}  // namespace
