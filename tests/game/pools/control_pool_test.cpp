// Pools by kind: a kind takes its own template (a kind without an entry takes the first
// entry's), pools grow past their up-front count and take every copy back, a reused copy
// comes back like a fresh one, foreign objects are destroyed, and a ControlPool set up in a
// scene file works the same.
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/pool/ObjectPool.h"
#include "game/services/pools/ControlPool.h"

using namespace Lumora;
using engine::GameObject;
using engine::Transform;

namespace {

// Runs ControlPool inside a live engine runtime and judges each call by what the shared ObjectPool
// then reports as waiting or handed out. The first fixture builds two templates and a pool
// component in code; the second gets its pools from scene files, with prefabs as templates. In
// both, a frame has to run after the list is in place before waiting copies exist. Tests then take
// copies with CreatePoolByType, and some give them back with Remove. Counts are kept per template,
// so each expected number depends on every take and return before it in the same test.
bool AtLocalZero(const GameObject* go) {
  return glm::all(glm::epsilonEqual(go->transform()->localPosition(), glm::vec3(0.0f), 1e-6f));
}

class ControlPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Templates wait inactive and survive scene loads, as prefab templates do.
    GameObject* holder = GameObject::Create("Templates");
    // Switching off the parent is enough: both templates are created under it and are never
    // switched off themselves.
    holder->SetActive(false);
    engine::DontDestroyOnLoad(holder);
    blood = MakeTemplate("Blood", holder);
    hit = MakeTemplate("Hit", holder);

    GameObject* poolsObject = GameObject::Create("Pools");
    pools = poolsObject->AddComponent<ControlPool>();
    // Order and counts both matter. Blood comes first, which makes it the template for kinds with
    // no entry, and the tests expect exactly 2 waiting bloods and 1 waiting hit.
    pools->listPool = {ItemPool(POOL_TYPE::FX_BLOOD, 2, blood), ItemPool(POOL_TYPE::FX_HIT, 1, hit)};
    enemy = GameObject::Create("Enemy");
    // Kept away from the origin so that local zero means something: a copy left at the world
    // origin would sit at local (-3, -1, 6.9) under the enemy and fail AtLocalZero.
    enemy->transform()->SetPosition({3, 1, -6.9f});
    runtime.RunFrames(1);  // ControlPool.Start fills the pools
  }

  static GameObject* MakeTemplate(const char* name, GameObject* holder) {
    GameObject* t = GameObject::Create(name);
    t->transform()->SetParent(holder->transform());
    return t;
  }

  // Must stay above facility: members are initialised in declaration order, so the runtime exists
  // by the time ObjectPool::Current() is called.
  engine::Runtime runtime;
  engine::ObjectPool& facility = engine::ObjectPool::Current();
  GameObject* blood = nullptr;
  GameObject* hit = nullptr;
  GameObject* enemy = nullptr;
  ControlPool* pools = nullptr;
};

TEST_F(ControlPoolTest, EachKindTakesItsEntrysTemplateAndAKindWithoutOneTakesTheFirst) {
  EXPECT_EQ(facility.WaitingCount(blood), 2) << "filled at Start";
  EXPECT_EQ(facility.WaitingCount(hit), 1);
  EXPECT_EQ(ControlPool::Instance(), pools);

  struct Case {
    POOL_TYPE type;
    const char* copyOf;
  };
  // Blood starts with 2 waiting: FX_BLOOD takes one, CASH the other, and GOLBIN_BOMB finds none
  // left, so its copy has to be made on the spot. The waiting count then ends at 0.
  for (const Case c : {Case{POOL_TYPE::FX_HIT, "Hit"}, Case{POOL_TYPE::FX_BLOOD, "Blood"},
                       Case{POOL_TYPE::CASH, "Blood"}, Case{POOL_TYPE::GOLBIN_BOMB, "Blood"}}) {
    SCOPED_TRACE(engine::EnumName(c.type));
    Transform* copy = pools->CreatePoolByType(enemy->transform(), c.type);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->gameObject()->name(), c.copyOf);
    // A copy carries its template's name, so the name check alone would also pass if the template
    // itself were handed out.
    EXPECT_NE(copy->gameObject(), blood);
    EXPECT_NE(copy->gameObject(), hit);
    EXPECT_TRUE(copy->gameObject()->activeInHierarchy());
    EXPECT_EQ(copy->parent(), enemy->transform());
    EXPECT_TRUE(AtLocalZero(copy->gameObject()));
    EXPECT_TRUE(facility.IsHandedOut(copy->gameObject()));
  }
  EXPECT_EQ(facility.WaitingCount(hit), 0);
  EXPECT_EQ(facility.WaitingCount(blood), 0) << "the two waiting bloods were used by FX_BLOOD and CASH";
}

TEST_F(ControlPoolTest, TakingMoreThanTheCountGrowsThePoolAndEveryCopyComesBack) {
  std::vector<GameObject*> taken;
  for (int i = 0; i < 3; ++i) taken.push_back(pools->CreatePoolByType(enemy, POOL_TYPE::FX_BLOOD));
  const std::set<GameObject*> first(taken.begin(), taken.end());
  ASSERT_EQ(first.size(), 3u) << "three distinct copies from a pool of two";
  EXPECT_EQ(first.count(nullptr), 0u);
  for (GameObject* go : taken) EXPECT_TRUE(go->activeSelf());

  for (GameObject* go : taken) pools->Remove(go);
  runtime.RunFrames(1);
  // Two copies from the initial fill plus the one made on demand.
  EXPECT_EQ(facility.WaitingCount(blood), 3);
  for (GameObject* go : taken) EXPECT_FALSE(go->activeSelf());

  // Compared as sets, because the order in which waiting copies are handed out again is not part
  // of the rule.
  std::set<GameObject*> second;
  for (int i = 0; i < 3; ++i) second.insert(pools->CreatePoolByType(enemy, POOL_TYPE::FX_BLOOD));
  EXPECT_EQ(second, first) << "the extra copy joined the pool: no new copies were made";
}

TEST_F(ControlPoolTest, ACopyTakenAgainIsActiveUnderItsNewParentAtLocalZero) {
  Transform* fx = pools->CreatePoolByType(enemy->transform(), POOL_TYPE::FX_HIT);
  ASSERT_NE(fx, nullptr);
  // Detached and moved, so the copy goes back with a parent and position that the next take has to
  // replace.
  fx->SetParent(nullptr);  // callers move their copy into world space
  fx->SetPosition({10, 4, -6.9f});
  fx->SetLocalScale({3, 3, 3});
  runtime.RunFrames(5);
  pools->Remove(fx);
  EXPECT_FALSE(fx->gameObject()->activeSelf());

  GameObject* coin = GameObject::Create("Coin");
  coin->transform()->SetPosition({-2, 7, 0});
  Transform* again = pools->CreatePoolByType(coin->transform(), POOL_TYPE::FX_HIT);
  EXPECT_EQ(again, fx) << "the pool of one handed back the same copy";
  EXPECT_TRUE(again->gameObject()->activeInHierarchy());
  EXPECT_EQ(again->parent(), coin->transform());
  EXPECT_TRUE(AtLocalZero(again->gameObject()));
  // Local zero under the coin is the coin's own world position, so nothing of the old (10, 4,
  // -6.9) may remain.
  EXPECT_TRUE(glm::all(glm::epsilonEqual(again->position(), glm::vec3(-2, 7, 0), 1e-5f)));
}

TEST_F(ControlPoolTest, RemovingAnObjectNoPoolHandedOutDestroysIt) {
  // Held by Ref because the objects get destroyed: a Ref then tests false, while a raw pointer
  // would dangle.
  engine::Ref<GameObject> stray = GameObject::Create("Stray");
  engine::Ref<GameObject> strayNode = GameObject::Create("StrayNode");
  pools->Remove(stray.Get());
  pools->Remove(strayNode->transform());
  // The cast picks the GameObject overload; a bare nullptr would fit the Transform one equally
  // well.
  pools->Remove(static_cast<GameObject*>(nullptr));
  runtime.RunFrames(1);
  EXPECT_FALSE(stray);
  EXPECT_FALSE(strayNode);
  EXPECT_EQ(facility.WaitingCount(blood), 2) << "nothing joined a pool";
}

TEST_F(ControlPoolTest, AMisconfiguredPoolAnswersNullAndSaysWhy) {
  std::vector<std::string> errors;
  const int token = engine::Log::AddListener([&](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::ERROR) errors.emplace_back(line);
  });
  GameObject* other = GameObject::Create("OtherPools");
  auto* empty = other->AddComponent<ControlPool>();
  // Asked before any frame has run, so the null answer and its error come without the pool's
  // Start.
  EXPECT_EQ(empty->CreatePoolByType(enemy, POOL_TYPE::FX_BLOOD), nullptr);

  auto* broken = other->AddComponent<ControlPool>();
  broken->listPool = {ItemPool(POOL_TYPE::CASH, 3, nullptr)};
  runtime.RunFrames(1);
  EXPECT_EQ(broken->CreatePoolByType(enemy->transform(), POOL_TYPE::CASH), nullptr);
  // The listener writes to the local errors vector, so it is removed before the first ASSERT that
  // could leave the test early.
  engine::Log::RemoveListener(token);

  // One message each, in order: the empty list, the entry without a template, the failed take. A
  // repeated message would break the count.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("listPool is empty"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("listPool[0] (CASH) has no template"), std::string::npos) << errors[1];
  EXPECT_NE(errors[2].find("no CASH can be made"), std::string::npos) << errors[2];
}

class ControlPoolSceneTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Resources::SetContentRoot(LUMORA_TEST_FIXTURES "/pools"); }
  engine::Runtime runtime;
};

TEST_F(ControlPoolSceneTest, APoolListFromASceneFileTakesPrefabCopies) {
  auto roots = engine::SceneLoader::LoadInto(*runtime.scenes().active(), "Scenes/Pools");
  ASSERT_TRUE(roots) << roots.error();
  runtime.RunFrames(1);
  auto bloodTemplate = engine::Resources::LoadPrefab("Prefabs/FxBlood");
  auto hitTemplate = engine::Resources::LoadPrefab("Prefabs/FxHit");
  ASSERT_TRUE(bloodTemplate && hitTemplate);
  engine::ObjectPool& facility = engine::ObjectPool::Current();
  // Waiting copies are looked up by template pointer, so this also needs LoadPrefab to return the
  // very template the scene's list refers to.
  EXPECT_EQ(facility.WaitingCount(*bloodTemplate), 2);
  EXPECT_EQ(facility.WaitingCount(*hitTemplate), 1);

  GameObject* enemy = GameObject::Find("Enemy");
  ASSERT_NE(enemy, nullptr);
  ControlPool* pools = ControlPool::Instance();
  ASSERT_EQ(pools->listPool.size(), 2u);
  Transform* fxHit = pools->CreatePoolByType(enemy->transform(), POOL_TYPE::FX_HIT);
  Transform* cash = pools->CreatePoolByType(enemy->transform(), POOL_TYPE::CASH);
  ASSERT_TRUE(fxHit && cash);
  EXPECT_EQ(fxHit->gameObject()->name(), "FxHit");
  EXPECT_EQ(cash->gameObject()->name(), "FxBlood") << "no CASH entry: the first entry's template";
  EXPECT_NE(cash->Find("Drops"), nullptr) << "a whole copy of the prefab";
  // A scale of 2 differs from the default 1, so a copy that lost the prefab's transform values
  // would fail here.
  EXPECT_TRUE(glm::all(glm::epsilonEqual(cash->localScale(), glm::vec3(2.0f), 1e-6f)));
  EXPECT_TRUE(cash->gameObject()->activeInHierarchy());
  // Only the CASH take drew on the two waiting bloods.
  EXPECT_EQ(facility.WaitingCount(*bloodTemplate), 1);
}

TEST_F(ControlPoolSceneTest, AFaultyPoolListNamesEachFaultAndBuildsNothing) {
  auto roots = engine::SceneLoader::LoadInto(*runtime.scenes().active(), "Scenes/BadPools");
  ASSERT_FALSE(roots);
  const std::string& error = roots.error();
  // All four faults must appear in one error, two of them from the same entry, so loading may not
  // stop at the first.
  for (const char* expected : {R"(listPool[0]: type: "FX_BLOD" is not a POOL_TYPE)",
                               R"(listPool[1]: unknown key "numbr"; did you mean "number"?)",
                               "listPool[2]: number: expected 0 or more copies, found -1",
                               "listPool[2]: go: a pool needs a template"})
    EXPECT_NE(error.find(expected), std::string::npos) << "missing: " << expected << "\nin:\n" << error;
  // A failed load must not leave a half-built object in the scene.
  EXPECT_EQ(GameObject::Find("Pools"), nullptr);
}

}  // namespace
