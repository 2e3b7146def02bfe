// The small helpers the tutorial and the hero use: the render-target format the device
// supports, object creation under a parent, and pooled effects that go back by themselves.
#include <set>
#include <vector>

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/SystemInfo.h"
#include "game/core/MyUtils.h"
#include "game/services/pools/AutoDestroy.h"
#include "game/services/pools/ControlPool.h"

namespace {

using engine::GameObject;
using engine::RenderTextureFormat;
using Utils::MyUtils;

// Tries three helpers without loading a game scene: the choice of a render-target format, the
// placing of copies by createGO, and the timed return of pooled effects. The format cases replace
// the support query in SystemInfo, which is shared by the whole process, and put it back after
// each case. The effect tests take copies through ControlPool but ask the engine's ObjectPool
// whether they are still out, so both layers and the timer are checked together. Time passes only
// when a test runs its Runtime.
struct FormatCase {
  const char* device;
  std::set<RenderTextureFormat> supported;
  RenderTextureFormat expected;
};

class RenderTextureFormatTest : public ::testing::TestWithParam<FormatCase> {
 protected:
  // An empty query restores the default answer, so no later test sees this case's device.
  void TearDown() override { engine::SystemInfo::SetRenderTextureFormatQuery({}); }
};

TEST_P(RenderTextureFormatTest, TakesTheFirstSupportedFormatInTheGamesOrder) {
  const FormatCase c = GetParam();
  // The lambda refers to the local `c`, so the query must not be asked once the test body has
  // ended; TearDown removes it.
  engine::SystemInfo::SetRenderTextureFormatQuery([&](RenderTextureFormat f) { return c.supported.contains(f); });
  EXPECT_EQ(MyUtils::GetRenderTextureFormat(), c.expected);
}

// Together the cases fix the order ARGB64, ARGB32, ARGB_HALF, RGB565, DEFAULT_HDR, ARGB_FLOAT,
// with DEFAULT when nothing is supported. Each two-format case holds a neighbouring pair of that
// order, so swapping two neighbours breaks exactly one. The order inside a std::set has no meaning
// here.
INSTANTIATE_TEST_SUITE_P(
    Devices, RenderTextureFormatTest,
    ::testing::Values(
        FormatCase{"Everything", {RenderTextureFormat::ARGB64, RenderTextureFormat::ARGB32}, RenderTextureFormat::ARGB64},
        FormatCase{"NoSixteenBitNormalised",
                   {RenderTextureFormat::ARGB32, RenderTextureFormat::ARGB_HALF},
                   RenderTextureFormat::ARGB32},
        FormatCase{"HalfFloatOverPacked",
                   {RenderTextureFormat::RGB565, RenderTextureFormat::ARGB_HALF},
                   RenderTextureFormat::ARGB_HALF},
        FormatCase{"PackedBeforeHdr",
                   {RenderTextureFormat::DEFAULT_HDR, RenderTextureFormat::RGB565},
                   RenderTextureFormat::RGB565},
        FormatCase{"HdrBeforeFullFloat",
                   {RenderTextureFormat::ARGB_FLOAT, RenderTextureFormat::DEFAULT_HDR},
                   RenderTextureFormat::DEFAULT_HDR},
        FormatCase{"OnlyFullFloat", {RenderTextureFormat::ARGB_FLOAT}, RenderTextureFormat::ARGB_FLOAT},
        FormatCase{"Nothing", {}, RenderTextureFormat::DEFAULT}),
    [](const auto& param) { return std::string(param.param.device); });

// No query is different from a query that refuses everything: this gives ARGB32, the "Nothing"
// case above gives DEFAULT.
TEST(RenderTextureFormatHeadless, IsWhatMostPhonesGive) {
  engine::SystemInfo::SetRenderTextureFormatQuery({});
  EXPECT_EQ(MyUtils::GetRenderTextureFormat(), RenderTextureFormat::ARGB32);
}

class CreateGoTest : public ::testing::Test {
 protected:
  engine::Runtime runtime;
};

TEST_F(CreateGoTest, PlacesACopyUnderTheParentAndAZeroScaleMeansOne) {
  GameObject* model = GameObject::Create("Skin");
  // A scale of 3 tells the outcomes apart: the copy must end at 2 as asked, neither keeping 3 nor
  // multiplying to 6.
  model->transform()->SetLocalScale({3, 3, 3});
  GameObject* hero = GameObject::Create("Hero");
  hero->transform()->SetPosition({5, 1, -6.9f});

  GameObject* placed = MyUtils::createGO(model, hero->transform(), {2, 2, 2}, {0, 0.5f, 0}, {0, 90, 0});
  ASSERT_NE(placed, nullptr);
  EXPECT_NE(placed, model);
  EXPECT_EQ(placed->transform()->parent(), hero->transform());
  EXPECT_TRUE(glm::all(glm::epsilonEqual(placed->transform()->localScale(), glm::vec3(2.0f), 1e-6f)));
  // The offset is added to the parent's place: y is 1 + 0.5 = 1.5, while x and z stay the hero's.
  EXPECT_TRUE(glm::all(glm::epsilonEqual(placed->transform()->position(), glm::vec3(5, 1.5f, -6.9f), 1e-5f)));
  EXPECT_NEAR(placed->transform()->localEulerAngles().y, 90.0f, 1e-3f);

  // Zero has to become 1, not the model's own 3 and not a copy shrunk to nothing.
  GameObject* unscaled = MyUtils::createGO(model, hero->transform(), {0, 0, 0}, {0, 0, 0}, {0, 0, 0});
  EXPECT_TRUE(glm::all(glm::epsilonEqual(unscaled->transform()->localScale(), glm::vec3(1.0f), 1e-6f)));
  EXPECT_EQ(MyUtils::createGO(nullptr, hero->transform(), {1, 1, 1}, {0, 0, 0}, {0, 0, 0}), nullptr);
}

class AutoDestroyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* holder = GameObject::Create("Templates");
    // The inactive holder keeps the template inactive in the hierarchy, so only copies taken from
    // the pool play as effects.
    holder->SetActive(false);
    GameObject* fx = GameObject::Create("Hit");
    fx->transform()->SetParent(holder->transform());
    fx->AddComponent<Lumora::AutoDestroy>()->time = 1.0f;
    pools = GameObject::Create("Pools")->AddComponent<Lumora::ControlPool>();
    pools->listPool = {Lumora::ItemPool(Lumora::POOL_TYPE::FX_HIT, 1, fx)};
    // Gives the pool component a frame to start before a test takes from it.
    runtime.RunFrames(1);
  }
  GameObject* Take() { return pools->CreatePoolByType(static_cast<GameObject*>(nullptr), Lumora::POOL_TYPE::FX_HIT); }
  bool Out(GameObject* fx) { return engine::ObjectPool::Current().IsHandedOut(fx); }

  // Built before SetUp runs, because the objects created there need a runtime.
  engine::Runtime runtime;
  Lumora::ControlPool* pools = nullptr;
};

TEST_F(AutoDestroyTest, AnEffectGoesBackAfterItsTimeAndAnEarlyReturnStartsAFreshCount) {
  GameObject* fx = Take();
  ASSERT_NE(fx, nullptr);
  // With a time of 1 s the effect is still out at 0.9 s and must be back at 0.9 + 0.15 = 1.05 s.
  runtime.RunFor(0.9);
  EXPECT_TRUE(Out(fx));
  runtime.RunFor(0.15);
  EXPECT_FALSE(Out(fx)) << "back after 1 s";

  GameObject* again = Take();
  ASSERT_EQ(again, fx) << "the pool hands the same copy out again";
  runtime.RunFor(0.5);
  pools->Remove(again);  // given back early...
  GameObject* third = Take();  // ...and taken again at once
  ASSERT_EQ(third, fx);
  // The first count would have ended 1 s after `again` was taken. Now 0.5 + 0.7 = 1.2 s have
  // passed since then, but only 0.7 s since `third` was taken, so it must still be out; 0.4 s more
  // brings it to 1.1 s and back.
  runtime.RunFor(0.7);
  EXPECT_TRUE(Out(third)) << "the early return's old count must not take it back";
  runtime.RunFor(0.4);
  EXPECT_FALSE(Out(third));
}

}  // namespace
