// ResultScreen: the one screen at the end of every level.
//
// The main win pays 90 coins on collect, or 5 x 90 after a rewarded ad, with the coin burst
// flying to the header, and fills the skin bar (two wins for the gift of skin 2, then three
// per skin) that opens the unlock-skin screen. The fail shows the enemies that were left and
// offers a retry; the end of a tutorial room has its own panel. Still to come, warning once
// and doing nothing until then: the revive, the Christmas and PvP panels.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Behaviour.h"

class EffectGetMoney;

namespace engine {
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace Lumora::UI {

class ResultScreen : public engine::Behaviour {
 public:
  /// Seconds of scaled time the reward buttons stay locked when the rate popup is coming.
  static constexpr float kRateLock = 1.5f;
  /// Seconds: the skin bar's fill; the pause between a full bar and the unlock-skin screen.
  static constexpr float kBarFill = 0.5f;
  static constexpr float kUnlockDelay = 0.75f;

  /// Panels: main fail, main win, end of a tutorial room.
  engine::Ref<engine::GameObject> failObj;
  engine::Ref<engine::GameObject> loseObj;
  engine::Ref<engine::GameObject> winObj;
  engine::Ref<engine::GameObject> endTutObj;
  /// Level captions; the tutorial end's caption.
  std::vector<engine::Ref<engine::Text>> lbLevel;
  engine::Ref<engine::Text> lbTutorial;
  /// The fail count-down's caption.
  engine::Ref<engine::Text> lbCount;
  /// The skin bar: its group, the avatar of the skin being earned, the fill, the percentage.
  engine::Ref<engine::GameObject> contentAva;
  engine::Ref<engine::Image> ava;
  engine::Ref<engine::Image> progress;
  engine::Ref<engine::Text> lbProgress;
  /// The coin burst that flies to the header.
  engine::Ref<EffectGetMoney> effect;
  /// Collect after a rewarded ad; collect the base reward.
  engine::Ref<engine::Button> btnAds;
  engine::Ref<engine::Button> btnNo;

  /// The ad reward multiplier, whatever the multiplier bar shows.
  int32_t multi = 5;
  /// Skin steps after this win, stored when the reward is collected.
  int32_t progressSkin = 0;
  /// The progress level after this win.
  int32_t nextLevel = 0;
  /// Seconds left of the fail count-down; only the scene sets it (0: no count-down).
  float countTimeFail = 0.0f;

  /// The in-game row of enemy icons while the fail panel shows it, and its parent in play.
  engine::Ref<engine::Transform> info;
  engine::Ref<engine::Transform> cacheParent;

  void OnEnable() override;
  void Update() override;

  // Entry points of the screen flow.
  void ShowWin(bool isDelay);
  void ShowFail();
  void ShowEndTutorial();
  void ShowWinXmas(int numbStar);
  /// Moves the enemy-icon row under the fail panel, remembering where it came from.
  void GetInfoListEnemy(engine::Transform* list);
  /// The fail count-down ran out: both panels close.
  void ShowLose();

  // Buttons.
  /// Collect the base reward: advance the progress, +90 coins, reload into the next level.
  void ClickGetBaseMoney();
  /// Collect 5 x the base reward after a rewarded ad; a refused ad unlocks the buttons again.
  void ClickGetMultiMoney();
  void ClickRevive();
  /// Retry: reload the same level, with an interstitial opportunity.
  void ClickReloadLevel();
  /// The tutorial room is done: the same play level now loads its real level.
  void ClickEndTutorial();
  void ClickContinueXmas();

 private:
  void SetRewardButtonsInteractable(bool interactable);
  /// Fills the skin bar for this win and, when it is full, opens the unlock-skin screen.
  void ShowSkinProgress(int32_t level);
  void SetProgressDisplay(float percent);
  /// Plays the coin burst from `from` and runs `paid` when the coins reached the header
  /// (at once when the scene has no burst).
  void PlayCoins(engine::Button* from, std::function<void()> paid);
  /// Stores the progress of a collected main win (the replay draw after the last level).
  void SetLevel();
};

}  // namespace Lumora::UI
