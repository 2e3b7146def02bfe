// HomeScreen: what the player sees after every scene load in main and Christmas mode — the
// play button and the doors to the shop, the settings, the Christmas mode and PvP.
//
// Built so far: the play button, the mode switches, the shop badge and the progress of the
// current block of ten levels (its dots and its icon). The Christmas and PvP doors, the
// daily PvP allowance and the debug level field come with the screens' own work; their
// handlers warn once and do nothing until then.
#pragma once

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Ref.h"
#include "engine/routine/Behaviour.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine

namespace Lumora::UI {

class HomeScreen : public engine::Behaviour {
 public:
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
  /// The shop button (the screen flow moves it onto the PvP search screen).
  engine::Ref<engine::Transform> btnShop;

  /// Play: enter the level (and the tutorial, when the level has one).
  void ClickStartGame();
  void ClickChangeModeSpecial();
  /// Back to the main levels: sets UIManager::MainMode and reloads the game scene.
  void ClickChangeModeMain();
  void HideNotifySpecial();
  void ClickPlayPvp();
  void GoToLevel();
  /// The debug level field was selected: the keyboard must not trigger a resume ad.
  void SkipResume();

  void OnEnable() override;

  /// The shop badge: fewer main skins owned (identifiers below 7, repeats counted) than are
  /// open at the current level, and at least the price of a skin in coins.
  static bool ShopBadgeDue();

 private:
  void ShowLevelProgress();
};

}  // namespace Lumora::UI
