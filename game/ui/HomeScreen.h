// HomeScreen: what the player sees after every scene load in main and Christmas mode — the
// play button and the doors to the shop, the settings, the Christmas mode and PvP.
//
// Built so far: the play button, the mode switches and the shop badge rule. The progress
// dots, the Christmas and PvP doors, the daily PvP allowance and the debug level field come
// with the screens' own work; their handlers warn once and do nothing until then.
#pragma once

#include "engine/core/Ref.h"
#include "engine/routine/Behaviour.h"

namespace engine {
class Transform;
}

namespace Lumora::UI {

class HomeScreen : public engine::Behaviour {
 public:
  /// Badge on the shop button; badge on the Christmas button.
  engine::Ref<engine::GameObject> notifyShop;
  engine::Ref<engine::GameObject> notifySpecial;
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
};

}  // namespace Lumora::UI
