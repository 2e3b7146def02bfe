// The rate popup's outcomes and the settings popup's switches, through the scene's controls.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiAutomation.h"
#include "game/core/Data.h"
#include "game/services/SoundManager.h"
#include "game/services/VibrationDevice.h"
#include "game/ui/RatePopup.h"
#include "game/ui/SettingPopup.h"
#include "tests/game/flow/FlowWorld.h"

namespace {

using Lumora::Data;
using Lumora::Popup::RatePopup;
using Lumora::Popup::SettingPopup;
using Lumora::UI::SCREEN_CODE;

// Fixture for the popups. Controls are pressed through the UI automation as a player would, and
// the effects are read from the popup objects, the stored data, the sound pool and the vibration
// device.
class PopupsTest : public flowtest::FlowWorld {
 protected:
  // Starts at level 6 with the tutorial rooms done; the entries in `more` are added before the
  // store is written.
  void StartLevel(std::vector<std::pair<std::string, int32_t>> more = {}) {
    std::vector<std::pair<std::string, int32_t>> keys{{"LRX_LEVEL", 6}, {"LRX_PLAY_LEVEL", 6}, {"TUT_ROOM_1", 1},
                                                      {"TUT_ROOM_2", 1}, {"TUT_ROOM_3", 1}};
    keys.insert(keys.end(), more.begin(), more.end());
    Preset(keys);
    StartGame("GamePlay");
    Frames(2);
  }
  // Names of the sounds whose pooled players are active, in pool order; an empty list means
  // silence.
  std::vector<std::string> Busy() {
    std::vector<std::string> names;
    for (engine::Transform* player : Lumora::SoundManager::Instance()->poolTrans->children())
      if (player->gameObject()->activeSelf()) names.push_back(player->gameObject()->name());
    return names;
  }
  bool Playing(const std::string& sound) {
    const std::vector<std::string> busy = Busy();
    return std::find(busy.begin(), busy.end(), sound) != busy.end();
  }
  // Gives -1 when the current device is not the desktop one. The count then never rises, so the
  // test that expects one more buzz fails instead of passing unnoticed.
  int Buzzes() {
    const auto* device = dynamic_cast<const Lumora::DesktopVibrationDevice*>(&Lumora::VibrationDevice::Current());
    return device ? device->count() : -1;
  }
  /// Taps the rate popup's star button number `star` (1..5).
  void TapStar(RatePopup& popup, int star) {
    // Stars count from 1 and the buttons from 0. A failed ASSERT leaves only this helper, and the
    // calling test goes on.
    ASSERT_TRUE(engine::ui::Press(*popup.btns[static_cast<size_t>(star - 1)].Get()));
  }
};

TEST_F(PopupsTest, RatingLightsItsStarsAndOnlyFiveOpenTheStorePage) {
  for (int rating : {3, 5}) {
    SCOPED_TRACE(std::to_string(rating) + " stars");
    StartLevel({{"rating_location", 1}, {"rating_popup", 1}});
    ui()->ShowGameScreen();
    ui()->ShowWinScreen();
    // The rate popup follows the win screen after about a second, so the wait runs just past it.
    Seconds(1.05);
    ASSERT_EQ(ui()->CurrentScreen(), SCREEN_CODE::RATE);
    RatePopup& popup = *ui()->ratePopup.Get();
    // Cleared right before the tap, so a store link found later can only come from it.
    log.clear();
    TapStar(popup, rating);
    for (int i = 0; i < 5; ++i) {
      // With a rating of 3, stars 1 to 3 are lit and their buttons locked, while buttons 4 and 5
      // can still be pressed.
      EXPECT_EQ(popup.stars[static_cast<size_t>(i)].Get()->activeSelf(), i < rating) << "star " << i + 1;
      EXPECT_EQ(popup.btns[static_cast<size_t>(i)].Get()->interactable, i >= rating) << "button " << i + 1;
    }
    EXPECT_EQ(LogHas("market://details?id="), rating == 5);
    // The popup stays up at 0.25 s, so the chosen stars can be seen, and is gone by 0.35 s with
    // the win screen current again.
    Seconds(0.25);
    EXPECT_TRUE(popup.gameObject()->activeSelf());
    Seconds(0.1);
    EXPECT_FALSE(popup.gameObject()->activeSelf());
    EXPECT_EQ(ui()->CurrentScreen(), SCREEN_CODE::WIN);
  }
}

TEST_F(PopupsTest, SwitchesStartAsStored) {
  for (int32_t on : {0, 1}) {
    // The two settings are stored with opposite values, so a popup that mixed them up would fail
    // in both rounds.
    StartLevel({{"LRX_SOUND", on}, {"LRX_VIBRATE", 1 - on}});
    ASSERT_TRUE(engine::ui::Press("UIManager.ShowSettingPopup"));
    SettingPopup& popup = *ui()->settingPopup.Get();
    EXPECT_EQ(popup.toggleSound->isOn, on == 1);
    EXPECT_EQ(popup.toggleVibrate->isOn, on == 0);
    EXPECT_EQ(popup.iconSoundOn->activeSelf(), on == 1);
    EXPECT_EQ(popup.iconSoundOff->activeSelf(), on == 0);
    EXPECT_EQ(popup.iconVibrateOn->activeSelf(), on == 0);
    EXPECT_EQ(popup.iconVibrateOff->activeSelf(), on == 1);
  }
}

TEST_F(PopupsTest, SoundOffSilencesALoopAtOnceAndOnPlaysTheClick) {
  StartLevel();
  ASSERT_TRUE(engine::ui::Press("UIManager.ShowSettingPopup"));
  // A looping sound does not end by itself, so the silence checked below must come from the
  // switch.
  Lumora::SoundManager::Instance()->Play("Clock", true);
  Frames(1);
  ASSERT_TRUE(Playing("Clock"));
  ASSERT_TRUE(engine::ui::Press("SettingPopup.OnClickToggleSound"));
  EXPECT_EQ(Data::GetSoundStatus(), 0);
  EXPECT_EQ(Busy(), std::vector<std::string>{}) << "silent at once, the loop included";
  SettingPopup& popup = *ui()->settingPopup.Get();
  EXPECT_TRUE(popup.iconSoundOff->activeSelf());
  EXPECT_FALSE(popup.iconSoundOn->activeSelf());
  // A request made while sound is off is dropped and not kept for later: after switching on, only
  // the click plays.
  Lumora::SoundManager::Instance()->Play("Clock", true);
  EXPECT_EQ(Busy(), std::vector<std::string>{}) << "nothing plays while sound is off";

  ASSERT_TRUE(engine::ui::Press("SettingPopup.OnClickToggleSound"));
  EXPECT_EQ(Data::GetSoundStatus(), 1);
  EXPECT_TRUE(Playing("UI")) << "the click";
  EXPECT_FALSE(Playing("Clock"));
  EXPECT_TRUE(popup.iconSoundOn->activeSelf());
}

TEST_F(PopupsTest, VibrationOnBuzzesOnceAndOffNever) {
  StartLevel();
  ASSERT_TRUE(engine::ui::Press("UIManager.ShowSettingPopup"));
  // The count may not start at zero, so the later checks are relative to this value.
  const int before = Buzzes();
  ASSERT_TRUE(engine::ui::Press("SettingPopup.OnClickToggleVibrate"));
  EXPECT_EQ(Data::GetVibrateStatus(), 0);
  // Switching off must not buzz; the buzz belongs to switching on, as a sample of the setting.
  EXPECT_EQ(Buzzes(), before);
  EXPECT_TRUE(ui()->settingPopup->iconVibrateOff->activeSelf());
  ASSERT_TRUE(engine::ui::Press("SettingPopup.OnClickToggleVibrate"));
  EXPECT_EQ(Data::GetVibrateStatus(), 1);
  EXPECT_EQ(Buzzes(), before + 1);
  EXPECT_TRUE(ui()->settingPopup->iconVibrateOn->activeSelf());
}

TEST_F(PopupsTest, ClosingTheSettingsIsAnInterstitialOpportunity) {
  // Both ad settings are on, so closing the popup is able to ask for an interstitial.
  StartLevel({{"hien_qc", 1}, {"show_inter", 1}});
  ASSERT_TRUE(engine::ui::Press("UIManager.ShowSettingPopup"));
  // Drops what the start and the opening of the popup logged, so the line must come from Hide.
  log.clear();
  ASSERT_TRUE(engine::ui::Press("SettingPopup.Hide"));
  EXPECT_FALSE(ui()->settingPopup->gameObject()->activeSelf());
  EXPECT_TRUE(LogHas("==> show inter:True"));
}

}  // namespace
