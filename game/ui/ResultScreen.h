// ResultScreen: the one screen at the end of every level.
//
// - Main win: 90 coins on collect, or 5 x 90 after a rewarded ad, with the coin burst flying
//   to the header; the skin bar (two wins for the gift of skin 2, then three per skin) opens
//   the unlock-skin screen when it fills. Collecting stores the next level.
// - Main fail: the enemies that were left, a revive for a rewarded ad, a retry.
// - End of a tutorial room; PvP win and fail, each paying its button's amount.
// - Christmas win: the stars earned and the star bar towards the next epic skin (every 10).
//
//   UIManager::Instance()->ShowWinScreen();   // opens it through the screen flow
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Behaviour.h"

class EffectGetMoney;

namespace engine {
class Animator;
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
  /// Seconds: the skin bar's and the star bar's fill; the pause between a full bar and the
  /// unlock-skin screen.
  static constexpr float kBarFill = 0.5f;
  static constexpr float kUnlockDelay = 0.75f;

  /// Panels: main fail (with the revive), lose, main win, end of a tutorial room,
  /// Christmas win, PvP win and PvP fail.
  engine::Ref<engine::GameObject> failObj;
  engine::Ref<engine::GameObject> loseObj;
  engine::Ref<engine::GameObject> winObj;
  engine::Ref<engine::GameObject> endTutObj;
  engine::Ref<engine::GameObject> winXmasObj;
  engine::Ref<engine::GameObject> winPvpObj;
  engine::Ref<engine::GameObject> failPvpObj;
  /// Level captions; the tutorial end's caption.
  std::vector<engine::Ref<engine::Text>> lbLevel;
  engine::Ref<engine::Text> lbTutorial;
  /// The fail count-down display and its caption.
  engine::Ref<engine::Animator> animCount;
  engine::Ref<engine::Text> lbCount;
  /// The skin bar: its group, the avatar of the skin being earned, the fill, the percentage.
  engine::Ref<engine::GameObject> contentAva;
  engine::Ref<engine::Image> ava;
  engine::Ref<engine::Image> progress;
  engine::Ref<engine::Text> lbProgress;
  /// The Christmas star bar and its caption ("7/10").
  engine::Ref<engine::Image> xmasProgress;
  engine::Ref<engine::Text> lbXmasProgress;
  /// A coin caption of the scene; no operation writes it.
  engine::Ref<engine::Text> lbMoney;
  /// The animated multiplier bar next to the ad button (display only: the ad pays `multi`).
  engine::Ref<engine::Animator> animMulti;
  /// The coin burst that flies to the header.
  engine::Ref<EffectGetMoney> effect;
  /// Collect after a rewarded ad; collect the base reward; the Christmas continue.
  engine::Ref<engine::Button> btnAds;
  engine::Ref<engine::Button> btnNo;
  engine::Ref<engine::Button> btnContinue;
  /// The stars of the Christmas win, in order.
  std::vector<engine::Ref<engine::GameObject>> stars;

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
  /// A Christmas level won with `numbStar` stars (0..3).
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
  /// PvP: pay `value` coins and go back to the main mode's home.
  void ClickGetMoney(int32_t value);
  /// The PvP buttons' handler: pays the pressed button's ButtonValue.
  void ClickGetMoney();
  /// Back into play where the hero fell, for a rewarded ad.
  void ClickRevive();
  /// Retry: reload the same level, with an interstitial opportunity.
  void ClickReloadLevel();
  /// The tutorial room is done: the same play level now loads its real level.
  void ClickEndTutorial();
  /// Christmas: back home, which reopens the Christmas level select.
  void ClickContinueXmas();

 private:
  /// Hides every panel but `shown`.
  void ShowPanel(const engine::Ref<engine::GameObject>& shown);
  void SetRewardButtonsInteractable(bool interactable);
  /// Fills the skin bar for this win and, when it is full, opens the unlock-skin screen.
  void ShowSkinProgress(int32_t level);
  void SetProgressDisplay(float percent);
  void SetXmasDisplay(float stars);
  /// The star bar is done: the continue button opens and the level keeps its best stars.
  void FinishXmas(int numbStar, int stored);
  /// Plays the coin burst from `from` and runs `paid` when the coins reached the header
  /// (at once when the scene has no burst).
  void PlayCoins(const engine::Transform* from, std::function<void()> paid);
  /// Stores the progress of a collected main win (the replay draw after the last level).
  void SetLevel();
  void Revive();
};

}  // namespace Lumora::UI
