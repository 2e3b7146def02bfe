// The kill-streak announcer: the voice of each kill and the effect that shows for it.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/store/SettingsStore.h"
#include "game/hero/FxComboView.h"
#include "platform/headless/NullAudioBackend.h"

namespace herotest {
namespace {

using Lumora::Controller::FxComboView;

// Builds a small scene from JSON: a SoundManager with a pool of players and an FxComboView with
// three effects. The headless audio backend records what is played, so a test can read the voices
// by name and the effects by which objects are active.
class Combo : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Store::SetCurrent(store_.get());
    engine::Resources::SetContentRoot(LUMORA_CONTENT_DIR);
    auto backend = std::make_unique<engine::NullAudioBackend>();
    // The raw pointer is taken before the backend is moved into the audio system, which owns it
    // from then on. It is good for as long as runtime_ lives.
    device_ = backend.get();
    runtime_.Get<engine::AudioSystem>().SetBackend(std::move(backend));
    nlohmann::json pool = {{"name", "Pool"}, {"children", nlohmann::json::array()}};
    for (int i = 0; i < 12; ++i)  // enough players for every voice still sounding
      pool["children"].push_back(
          {{"name", "Sound" + std::to_string(i)},
           {"active", false},
           {"components", {{{"type", "AudioSource"}}, {{"type", "PlayingSound"}, {"audioSource", "."}}}}});
    nlohmann::json fx = {{"name", "Combo"},
                         {"components", {{{"type", "FxComboView"}, {"particles", nlohmann::json::array()}}}},
                         {"children", nlohmann::json::array()}};
    for (int i = 0; i < 3; ++i) {
      fx["children"].push_back(
          {{"name", "Fx" + std::to_string(i)}, {"active", false}, {"components", {{{"type", "ParticleSystem"}}}}});
      fx["components"][0]["particles"].push_back("Combo/Fx" + std::to_string(i));
    }
    const nlohmann::json doc = {{"objects",
                                 {{{"name", "SoundManager"},
                                   {"components", {{{"type", "SoundManager"}, {"poolTrans", "SoundManager/Pool"}}}},
                                   {"children", {pool}}},
                                  fx}}};
    auto roots = engine::SceneLoader::LoadDocumentInto(*runtime_.scenes().active(), doc, "Combo.json");
    ASSERT_TRUE(roots) << roots.error();
    runtime_.Frame(1.0 / 60);
    view = FxComboView::Instance();
  }
  // store_ is declared after runtime_ and so destroyed before it. Clearing the current store here
  // keeps the runtime's teardown from reaching a store that is gone.
  void TearDown() override { engine::Store::SetCurrent(nullptr); }

  // Returns the voices since the last call, as TakePlayed hands over its record; the streak test
  // relies on this to find one voice per kill.
  std::vector<std::string> Voices() {
    std::vector<std::string> names;
    for (const auto& played : device_->TakePlayed()) names.push_back(played.name);
    return names;
  }
  // Joins the names of the active effects, so two showing at once give "Fx0Fx1" and fail a
  // comparison with a single name. An empty string means none shows.
  std::string Shown() const {
    std::string names;
    for (const auto& p : view->particles)
      if (p->gameObject()->activeSelf()) names += p->gameObject()->name();
    return names;
  }
  void Seconds(double s) { runtime_.RunFor(s, 1.0 / 60.0); }

  FxComboView* view = nullptr;

 private:
  engine::Runtime runtime_;
  std::unique_ptr<engine::SettingsStore> store_ = engine::SettingsStore::InMemory();
  engine::NullAudioBackend* device_ = nullptr;
};

TEST_F(Combo, EachKillOfTheStreakHasItsVoiceAndTheLastEffectRepeats) {
  const char* voices[] = {"",           "DoubleKill",  "TripleKill", "UltraKill", "Rampage", "Unstoppable",
                          "WickedSick", "MonsterKill", "Godlike",    "Godlike"};
  // Kill 2 shows the first effect, kill 3 the second, and from kill 4 on the third stays. Both
  // tables are read at kill - 1, so the empty first entries stand for the silent first kill.
  const char* shown[] = {"", "Fx0", "Fx1", "Fx2", "Fx2", "Fx2", "Fx2", "Fx2", "Fx2", "Fx2"};
  for (int kill = 1; kill <= 10; ++kill) {
    view->OnCombo();
    Seconds(0.05);
    const std::vector<std::string> heard = Voices();
    if (kill == 1) {
      EXPECT_TRUE(heard.empty());
    } else {
      ASSERT_EQ(heard.size(), 1u) << kill;
      EXPECT_NE(heard[0].find(voices[kill - 1]), std::string::npos) << heard[0] << " at kill " << kill;
    }
    EXPECT_EQ(Shown(), shown[kill - 1]) << kill;
  }
}

TEST_F(Combo, ANewKillReplacesTheEffectAndRestartsItsThreeSeconds) {
  view->OnCombo();
  view->OnCombo();
  Seconds(1.0);
  view->OnCombo();
  EXPECT_EQ(Shown(), "Fx1");
  // This is 3.9 s after the second kill but 2.9 s after the third. Without the restart the effect
  // would have gone at 2.0 s; 0.2 s later, at 3.1 s, it must be gone.
  Seconds(2.9);
  EXPECT_EQ(Shown(), "Fx1");
  Seconds(0.2);
  EXPECT_EQ(Shown(), "");
}

}  // namespace
}  // namespace herotest
