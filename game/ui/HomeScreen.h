// HomeScreen: what the player sees after every scene load in main and Christmas mode — the
// progress of the current block of ten levels, the play button and the doors to the shop,
// the settings, the Christmas mode (from play level 6) and PvP (from play level 10, with its
// allowance of matches a day).
//
//   home->ClickStartGame();   // the play button, also the PvP search screen's start
//   home->ClickPlayPvp();     // the PvP door: a free match, or one more for a rewarded ad
//
// The daily allowance resets on the first home start of a new calendar day of the device's
// local clock (engine::Clock, fixed by tests and scenarios).
#pragma once

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Ref.h"
#include "engine/routine/Behaviour.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace Lumora::UI {

class HomeScreen : public engine::Behaviour {
 public:
  /// Matches a day; play levels from which the Christmas and PvP doors open.
  static constexpr int kPvpMatchesPerDay = 3;
  static constexpr int kXmasFromPlayLevel = 6;
  static constexpr int kPvpFromPlayLevel = 10;

  /// Badge on the shop button; badge on the Christmas button.
  engine::Ref<engine::GameObject> notifyShop;
  engine::Ref<engine::GameObject> notifySpecial;
  /// The progress dots of the current block of ten levels (ten of them).
  std::vector<engine::Ref<engine::Image>> imgProgress;
  /// The block's icon and its choices (sprite paths), used from the end of the list.
  engine::Ref<engine::Image> imgIcon;
  std::vector<std::string> sprIcons;
  /// A passed dot and the current dot; later dots are white.
  glm::vec4 colorPass{1.0f};
  glm::vec4 colorSelect{1.0f};
  /// Debug: the level number typed in the level field (GoToLevel).
  engine::Ref<engine::Text> input;
  /// Home elements hidden in a tutorial room.
  std::vector<engine::Ref<engine::GameObject>> uiNormal;
  /// Into the Christmas mode (main mode only); back to the main mode (Christmas mode only).
  engine::Ref<engine::GameObject> btnSpecialMode;
  engine::Ref<engine::GameObject> btnMainMode;
  /// The PvP door: the button, the badge with the matches left (and its count), the badge
  /// offering one more match for a rewarded ad, and the first-time hint.
  engine::Ref<engine::GameObject> btnPvp;
  engine::Ref<engine::GameObject> iconNotifyPvp;
  engine::Ref<engine::GameObject> iconAdsPvp;
  engine::Ref<engine::Text> lbNumbPvp;
  std::vector<engine::Ref<engine::GameObject>> hintPvp;
  /// The shop button (the screen flow moves it onto the PvP search screen).
  engine::Ref<engine::Transform> btnShop;

  /// Play: enter the level (and the tutorial, when the level has one).
  void ClickStartGame();
  void ClickChangeModeSpecial();
  /// Back to the main levels: sets UIManager::MainMode and reloads the game scene.
  void ClickChangeModeMain();
  void HideNotifySpecial();
  /// The PvP door: with a match left, through the iris into PvP (an interstitial from the
  /// second trip on); with none left, one more for a rewarded ad.
  void ClickPlayPvp();
  /// Debug: jump to the level typed in `input` (text that is no whole number is ignored).
  void GoToLevel();
  /// The debug level field was selected: the keyboard must not trigger a resume ad.
  void SkipResume();

  void Start() override;
  void OnEnable() override;

  /// The shop badge: fewer main skins owned (identifiers below 7, repeats counted) than are
  /// open at the current level, and at least the price of a skin in coins.
  static bool ShopBadgeDue();
  /// A new calendar day since the last reset: "NUMB_PVP" back to 3, "TIME_PVP" now.
  static void ResetPvpAllowanceOnNewDay();

 private:
  void ShowLevelProgress();
  void ShowPvpDoor();
  /// Into PvP mode with one more match (the reward of the ad), reloading the game scene.
  static void EnterPvpWithExtraMatch();
};

}  // namespace Lumora::UI
