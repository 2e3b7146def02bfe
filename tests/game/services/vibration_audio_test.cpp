// The vibration switch and its short buzz, and the second sound façade (AudioController).
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Find.h"
#include "game/core/Data.h"
#include "game/services/AudioController.h"
#include "game/services/VibrationController.h"
#include "game/services/VibrationDevice.h"
#include "tests/game/services/ServicesWorld.h"

namespace services_test {
namespace {

using Lumora::AudioController;
using Lumora::Data;
using Lumora::VibrationController;

// Tries the vibration switch on a counting device and the sound façade on real audio sources. The
// vibration fixture installs its device before a test body loads its scene, and the test then
// reads how many buzzes got through. The sound tests load an object with one child, each carrying
// a source, so the controller has two to work with. What was played is read back from the audio
// device, and the stored switches are set before the scenes that must obey them load.
class VibrationTest : public ServicesWorld {
 protected:
  VibrationTest() {
    auto desktop = std::make_unique<Lumora::DesktopVibrationDevice>();
    // The raw pointer is taken first because the move below empties `desktop`; Install then holds
    // the device and the test only looks at it.
    buzzer = desktop.get();
    Lumora::VibrationDevice::Install(std::move(desktop));
  }
  // Runs before the ServicesWorld destructor, so the device is taken out while the world still
  // stands.
  ~VibrationTest() override { Lumora::VibrationDevice::Install(nullptr); }
  Lumora::DesktopVibrationDevice* buzzer = nullptr;
};

TEST_F(VibrationTest, VibrateShortObeysTheSwitchAndTogglesNeverStore) {
  // Stored before Load, since the controller's first state is expected to follow the stored 0.
  Data::SetVibrateStatus(0);
  Load({{{"name", "Vibration"}, {"components", {{{"type", "VibrationController"}, {"shortVibration", 35}}}}}});
  EXPECT_EQ(buzzer->initCount(), 1) << "the device is set up when the controller is created";
  EXPECT_FALSE(VibrationController::VibrateState());
  VibrationController::VibrateShort();
  EXPECT_EQ(buzzer->count(), 0);

  VibrationController::TurnOnVibrate();
  VibrationController::VibrateShort();
  EXPECT_EQ(buzzer->count(), 1);
  EXPECT_EQ(buzzer->lastMilliseconds(), 35);
  VibrationController::OnOffVibrate();
  VibrationController::VibrateShort();
  EXPECT_EQ(buzzer->count(), 1);
  VibrationController::OnOffVibrate();
  EXPECT_TRUE(VibrationController::VibrateState());
  EXPECT_EQ(Data::GetVibrateStatus(), 0) << "toggles change the state in memory only";

  // The settings toggle: store, re-read, buzz once.
  Data::SetVibrateStatus(1);
  VibrationController::TurnOffVibrate();
  // Memory says off and the store says 1, so only the re-read can let the next buzz through: the
  // count goes from 1 to 2.
  VibrationController::UpdateVibrateStatus();
  VibrationController::VibrateShort();
  EXPECT_EQ(buzzer->count(), 2);
}

using AudioControllerTest = ServicesWorld;

TEST_F(AudioControllerTest, ASecondInstanceDestroysItselfAndTheFirstSurvivesSceneLoads) {
  const nlohmann::json controller = {
      {"name", "Audio"},
      {"components", {{{"type", "AudioSource"}}, {{"type", "AudioController"}}}},
      {"children", {{{"name", "Fx"}, {"components", {{{"type", "AudioSource"}}}}}}}};
  Load({controller});
  AudioController* first = AudioController::Instance();
  ASSERT_NE(first, nullptr);
  // Being in the persistent scene is what carries the controller through the LoadNow below.
  EXPECT_EQ(first->gameObject()->scene(), &runtime.scenes().persistent());
  EXPECT_EQ(first->audios.size(), 2u);

  Load({controller});
  runtime.Frame(1.0 / 60);
  EXPECT_EQ(AudioController::Instance(), first);
  EXPECT_EQ(engine::FindObjectsOfType<AudioController>(true).size(), 1u) << "the copy is gone";

  // The new scene is left empty, so a controller found after the load can only be the first one.
  runtime.scenes().RegisterScene("Next", [](engine::Scene&, std::string&) { return true; });
  ASSERT_TRUE(runtime.scenes().LoadNow("Next"));
  EXPECT_EQ(AudioController::Instance(), first);
}

TEST_F(AudioControllerTest, ItMutesBySwitchCyclesItsSourcesAndResumesOnlyTheMusic) {
  Data::SetSoundStatus(0);
  Load({{{"name", "Audio"},
         {"components", {{{"type", "AudioSource"}}, {{"type", "AudioController"}}}},
         {"children", {{{"name", "Fx"}, {"components", {{{"type", "AudioSource"}}}}}}}}});
  AudioController* audio = AudioController::Instance();
  engine::AudioSource* music = audio->music.Get();
  engine::AudioSource* fx = audio->audios[1].Get();
  EXPECT_TRUE(music->mute);
  EXPECT_TRUE(fx->mute);
  audio->PlaySound("UI");
  EXPECT_TRUE(Started().empty()) << "sound is off";

  Data::SetSoundStatus(1);
  audio->SetUpAudioStartGame();
  EXPECT_FALSE(fx->mute);
  audio->PlaySound("UI");
  audio->PlaySound("Hit");
  audio->PlaySound("Gate");
  // Taking the list also empties it, so the later count of 2 covers only "Clock" and the fx play,
  // not these three.
  const auto played = device->TakePlayed();
  ASSERT_EQ(played.size(), 3u);
  // "UI" went to the first source, "Hit" to the second, and "Gate" replaced the clip of the first.
  EXPECT_EQ(music->clip->name(), "Gate") << "the third wrapped round to the first source";
  EXPECT_EQ(fx->clip->name(), "Hit");

  audio->PlayMusic("Clock");
  // The second source must be running too when the pause comes, or its silence after ResumeAll
  // would prove nothing.
  fx->Play();
  audio->PauseAll();
  audio->PlaySound("UI");
  EXPECT_TRUE(Started().size() == 2u) << "only the two plays before the pause";
  audio->ResumeAll();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FALSE(fx->isPlaying()) << "only the music resumes";
}

}  // namespace
}  // namespace services_test
