// Every skin of the catalogue has a hero model with the parts the game drives, a defeat
// material and a shop preview that dances; the hero's state machine has every state and
// trigger the animation controller asks for.
#include <map>
#include <set>
#include <tuple>

#include "engine/anim/AnimatorController.h"
#include "engine/content/Instantiate.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "game/core/GameConfig.h"
#include "game/hero/RagdollView.h"
#include "game/hero/RopeBridge.h"
#include "game/hero/SkinLook.h"
#include "nlohmann/json.hpp"
#include "tests/game/hero/anim_world.h"

#include <fstream>

namespace animtest {
namespace {

// Supplies the ids for the parameterised tests and for the comparison of looks. It runs while the
// tests are being registered, before any SetUp(), so it reads the file directly and not through
// the engine's resources. A file that does not parse, a missing list or an entry without skinID
// throws, so a broken catalogue cannot pass as an empty one.
std::vector<int> CatalogueSkins() {
  std::ifstream file(std::string(LUMORA_CONTENT_DIR) + "/GameConfig.json");
  const nlohmann::json config = nlohmann::json::parse(file);
  std::vector<int> ids;
  for (const char* list : {"skinDataMain", "skinDataXmas"})
    for (const auto& skin : config.at(list)) ids.push_back(skin.at("skinID").get<int>());
  return ids;
}

// Runs its tests once per catalogue id, each time in a new runtime that holds just what the test
// loads. No hero or level from AnimWorld is involved, so what is checked comes from the prefab
// itself.
class SkinModel : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    // The content root has to be set before the layers and prefabs are loaded from it. Clearing
    // the cache keeps assets loaded by an earlier test out of this one.
    engine::Resources::SetContentRoot(LUMORA_CONTENT_DIR);
    engine::Resources::ClearCache();
    engine::Physics::LoadLayers("physics");
    // Prefabs name their layers, and this hands the lookup of a name to the physics layer table
    // loaded just above.
    engine::SceneLoader::SetLayerResolver([](std::string_view n) { return engine::Physics::NameToLayer(n); });
    runtime_ = std::make_unique<engine::Runtime>(engine::RuntimeConfig{1});
  }
  void TearDown() override { runtime_.reset(); }
  // A failed load is recorded with its error and gives null. EXPECT is used because ASSERT returns
  // without a value and cannot stand in a function that returns one, so callers check the pointer
  // themselves.
  engine::GameObject* Load(const std::string& path) {
    auto prefab = engine::Resources::LoadPrefab(path);
    EXPECT_TRUE(prefab) << prefab.error();
    return prefab ? engine::Instantiate(*prefab, nullptr) : nullptr;
  }
  void Frames(int n) { runtime_->RunFrames(n, 1.0 / 60.0); }
  std::unique_ptr<engine::Runtime> runtime_;
};

TEST_P(SkinModel, TheHeroModelHasEveryPartTheGameDrives) {
  const std::string id = std::to_string(GetParam());
  engine::GameObject* model = Load("Player/Player_" + id);
  ASSERT_NE(model, nullptr);
  auto* anim = model->GetComponent<PlayerAnimationConrtoller>();
  ASSERT_NE(anim, nullptr);
  // The pointers are asserted before use, since a missing part would otherwise crash the run and
  // hide the results for the remaining skins.
  ASSERT_NE(anim->anim.Get(), nullptr);
  EXPECT_TRUE(anim->anim->HasState("Aim_Ground_Idle"));
  ASSERT_NE(anim->Direction(), nullptr);
  ASSERT_NE(anim->Up(), nullptr);
  // The two points mark out the model's upward direction, so they must not coincide or be swapped.
  EXPECT_GT(anim->Up()->position().y, anim->Direction()->position().y);
  ASSERT_NE(anim->arrow.Get(), nullptr);
  // The visible arrow is a child of this transform, and an arrow without children would have
  // nothing to show or turn.
  ASSERT_GT(anim->arrow->childCount(), 0u);
  EXPECT_NE(anim->GetMesh(), nullptr);
  EXPECT_NE(anim->GetModel()->GetComponent<engine::Animator>(), nullptr);
  ASSERT_NE(anim->GetPlayerMesh(), nullptr);
  // The path carries the id, so a model dressed in another skin's suit fails here. Skin 3, for
  // example, must use Material/Hero/Skin3/Suit.
  EXPECT_EQ(anim->GetPlayerMesh()->sharedMaterial()->assetPath(), "Material/Hero/Skin" + id + "/Suit");
  for (RopeBridge* rope : {anim->ropeL.Get(), anim->ropeR.Get()}) {
    ASSERT_NE(rope, nullptr);
    EXPECT_NE(rope->StartPoint.Get(), nullptr);
    EXPECT_NE(rope->EndPoint.Get(), nullptr);
    EXPECT_NE(rope->gameObject()->GetComponent<engine::LineRenderer>(), nullptr);
  }
  // Each line needs its own starting point, or both would leave from the same hand.
  EXPECT_NE(anim->ropeL->StartPoint.Get(), anim->ropeR->StartPoint.Get());
  // The limp body: kinematic limbs, shapes off, until the hero dies.
  Frames(1);
  auto* doll = model->GetComponent<RagdollView>();
  ASSERT_NE(doll, nullptr);
  // The loops below would pass on empty lists without checking anything, so both lists must first
  // be shown to hold something.
  ASSERT_FALSE(doll->rigidbodies.empty());
  ASSERT_FALSE(doll->colliders.empty());
  for (const auto& body : doll->rigidbodies) EXPECT_TRUE(body->isKinematic);
  for (const auto& shape : doll->colliders) EXPECT_FALSE(shape->enabled());
  EXPECT_NE(model->GetComponent<SkinLook>(), nullptr);
}

TEST_P(SkinModel, TheHeroStandsAboutOnePointEightUnitsTallInTheGame) {
  engine::GameObject* model = Load("Player/Player_" + std::to_string(GetParam()));
  ASSERT_NE(model, nullptr);
  Frames(1);
  // The limits start inside out, so the first visible box replaces both. If no box counted, low
  // would stay at 1e9 and the check of the feet would fail.
  float low = 1e9f, high = -1e9f;
  for (engine::MeshRenderer* r : model->GetComponentsInChildren<engine::MeshRenderer>(false)) {
    const engine::Bounds b = r->bounds();
    if (glm::length(b.max - b.min) < 1e-4f) continue;  // the hit-flash shell, hidden
    low = std::min(low, b.min.y);
    high = std::max(high, b.max.y);
  }
  // The hero scales his model by 1.15 and puts its feet at his capsule's foot.
  EXPECT_NEAR(low, 0.0f, 0.05f);  // boxes of the posed feet
  // Unscaled, the two limits allow a model from about 1.43 to 1.87 units high. The top alone
  // serves as the height because the feet were just shown to be at zero.
  EXPECT_GT(high * 1.15f, 1.65f);
  EXPECT_LT(high * 1.15f, 2.15f);  // hats and crowns stand above the head
}

TEST_P(SkinModel, TheDefeatMaterialAndTheShopPreviewExist) {
  const std::string id = std::to_string(GetParam());
  auto die = engine::Materials::Load("Material/PlayerDie_" + id);
  ASSERT_TRUE(die) << die.error();
  EXPECT_NEAR((*die)->GetFloat("_GrayFactor"), 0.3f, 1e-5f);
  engine::GameObject* preview = Load("Shop/Player_" + id);
  ASSERT_NE(preview, nullptr);
  auto* animator = preview->GetComponentInChildren<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  // The names run from Dance_01 to Dance_05. The zero is part of the fixed text, so this pattern
  // fits single digits.
  for (int dance = 1; dance <= 5; ++dance) EXPECT_TRUE(animator->HasState("Dance_0" + std::to_string(dance)));
  EXPECT_NE(preview->transform()->Find("Body"), nullptr);
  // Only the look: no controller, lines or physics.
  EXPECT_EQ(preview->GetComponentInChildren<PlayerAnimationConrtoller>(true), nullptr);
  EXPECT_EQ(preview->GetComponentInChildren<RopeBridge>(true), nullptr);
  EXPECT_EQ(preview->GetComponentInChildren<engine::Rigidbody>(true), nullptr);
  // Half a second later the dance must still be the current state, which shows that it does not
  // fall straight through to another one.
  animator->Play("Dance_05");
  Frames(30);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Dance_05");
}

// The id becomes part of the test's name. GoogleTest demands unique names of letters, digits and
// underscores, so an id listed twice or a negative one stops the run at registration.
INSTANTIATE_TEST_SUITE_P(EverySkin, SkinModel, ::testing::ValuesIn(CatalogueSkins()),
                         [](const ::testing::TestParamInfo<int>& p) { return "Skin" + std::to_string(p.param); });

// What makes a skin look like itself: its colours and the parts it wears.
TEST(SkinLooks, NoTwoSkinsLookAlike) {
  engine::Resources::SetContentRoot(LUMORA_CONTENT_DIR);
  engine::Resources::ClearCache();
  // Maps each look to the skin that first had it, so a clash can name both skins. One test goes
  // through the whole catalogue because a clash shows only between skins.
  std::map<std::tuple<std::string, std::string, std::string>, int> seen;
  for (int id : CatalogueSkins()) {
    const std::string folder = "Material/Hero/Skin" + std::to_string(id);
    std::string colours;
    for (const char* kind : {"/Suit", "/Mask", "/Trim"}) {
      auto m = engine::Materials::Load(folder + kind);
      ASSERT_TRUE(m) << m.error();
      const glm::vec4 c = (*m)->GetColor("_Color");
      // Colours are compared in steps of 0.05, so shades too close to tell apart count as equal.
      // Red values of 0.52 and 0.54 both become 10, while 0.56 becomes 11.
      colours += std::to_string(int(c.r * 20)) + std::to_string(int(c.g * 20)) + std::to_string(int(c.b * 20)) + ";";
    }
    std::ifstream file(std::string(LUMORA_CONTENT_DIR) + "/Player/Player_" + std::to_string(id) + ".json");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::set<std::string> parts;
    for (const char* p : {"Cape", "Crest", "Horn", "Ear", "Antenna", "Visor", "Crown", "Hat", "Antler", "Scarf", "Pack",
                          "Band", "Beard", "Pad", "Stripe", "Emblem", "Button", "Icing"})
      if (text.find(std::string("\"") + p) != std::string::npos) parts.insert(p);
    std::string wears;
    // The set is sorted, so the text does not depend on the order of the parts in the list above.
    for (const auto& p : parts) wears += p + ",";
    const auto key = std::make_tuple(colours.substr(0, colours.find(';')), colours, wears);
    // The lookup of the earlier skin is part of the failure message and runs only when the key is
    // already there.
    EXPECT_EQ(seen.count(key), 0u) << "skin " << id << " looks like skin " << seen[key];
    seen[key] = id;
  }
}

TEST(HeroStateMachine, HasEveryStateAndTriggerTheControllerAsksFor) {
  engine::Resources::SetContentRoot(LUMORA_CONTENT_DIR);
  engine::Resources::ClearCache();
  auto controller = engine::AnimatorControllers::Load("Anim/Hero");
  ASSERT_TRUE(controller) << controller.error();
  const engine::AnimatorLayer& layer = (*controller)->layers().at(0);
  for (const char* state : {"Aim_Ground_Idle", "Swing_01", "Swing_02", "Swing_03", "Swing_04", "Aim_Ground", "Aim_Wall",
                            "Aim_Celing", "Aim_Air", "Attack_01", "Attack_02", "Attack_03", "Failing_idle"})
    EXPECT_GE(layer.FindState(state), 0) << state;
  for (const char* trigger : {"idle1", "idle2", "idle3", "idle2_2", "swing1", "swing2", "swing3", "swing4", "see1", "see2",
                              "see3", "see4", "ground_flip", "ceiling_move", "wall_up", "wall_down", "die"}) {
    const int p = (*controller)->FindParameter(trigger);
    // Has to be an ASSERT, because the index is used on the next line and a negative one would
    // turn into a huge position.
    ASSERT_GE(p, 0) << trigger;
    EXPECT_EQ((*controller)->parameters()[static_cast<size_t>(p)].type, engine::AnimatorParameterType::TRIGGER) << trigger;
  }
  // The hit flash has a state machine of its own, with one trigger to show it and one to end it.
  auto hit = engine::AnimatorControllers::Load("Anim/HeroHit");
  ASSERT_TRUE(hit) << hit.error();
  EXPECT_GE((*hit)->FindParameter("OnHit"), 0);
  EXPECT_GE((*hit)->FindParameter("OnNormal"), 0);
}

// A rest trigger must end on a clip the watchdog accepts for it, or it would be set again forever.
class RestClips : public AnimWorld {};

TEST_F(RestClips, EachRestTriggerSettlesOnAClipTheWatchdogAccepts) {
  const std::map<std::string, std::set<std::string>> accepted = {
      {"idle1", {"Ground_Idle", "Ground_Rebounce"}},
      {"idle2", {"Wall_Idle", "Wall_Rebounce"}},
      {"idle3", {"Celing_Idle", "Celing_Rebounce"}}};
  for (const auto& [trigger, clips] : accepted) {
    SCOPED_TRACE(trigger);
    // Set on the animator directly, past the controller's queue, so the clips that follow come
    // from the state machine's own transitions.
    animator->SetTrigger(trigger);
    for (int i = 0; i < 90; ++i) {
      Frames(1);
      // The first three frames are skipped while the trigger is taken up, and blends are skipped
      // because the clip being left is still the current one. Each remaining frame is checked, so
      // both the bounce and the idle after it must be in the accepted set.
      if (!animator->IsInTransition(0) && i > 2) {
        EXPECT_TRUE(clips.count(animator->GetCurrentClipName(0))) << animator->GetCurrentClipName(0);
      }
    }
  }
}

}  // namespace
}  // namespace animtest
