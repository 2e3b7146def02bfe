// ResultScreen: the one screen at the end of every level.
//
// Built so far, as a minimal panel per outcome: the win with its collect button (advances
// the progress, pays the base reward and reloads), the fail with its retry, and the end of a
// tutorial room. The skin-progress bar, the coin burst, the rewarded-ad multiplier, the
// revive, the Christmas and PvP panels and the fail count-down come with the screens' own
// work; their operations warn once and do nothing until then.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Behaviour.h"

namespace engine {
class Button;
class Text;
class Transform;
}  // namespace engine

namespace Lumora::UI {

class ResultScreen : public engine::Behaviour {
 public:
  /// Seconds of scaled time the reward buttons stay locked when the rate popup is coming.
  static constexpr float kRateLock = 1.5f;

  /// Panels: main fail, main win, end of a tutorial room.
  engine::Ref<engine::GameObject> failObj;
  engine::Ref<engine::GameObject> winObj;
  engine::Ref<engine::GameObject> endTutObj;
  /// Level captions; the tutorial end's caption.
  std::vector<engine::Ref<engine::Text>> lbLevel;
  engine::Ref<engine::Text> lbTutorial;
  /// Collect after a rewarded ad; collect the base reward.
  engine::Ref<engine::Button> btnAds;
  engine::Ref<engine::Button> btnNo;

  /// The progress level after this win.
  int32_t nextLevel = 0;

  void OnEnable() override;

  // Entry points of the screen flow.
  void ShowWin(bool isDelay);
  void ShowFail();
  void ShowEndTutorial();
  void ShowWinXmas(int numbStar);
  void GetInfoListEnemy(engine::Transform* info);

  // Buttons.
  /// Collect the base reward: advance the progress, +90 coins, reload into the next level.
  void ClickGetBaseMoney();
  void ClickGetMultiMoney();
  void ClickRevive();
  /// Retry: reload the same level, with an interstitial opportunity.
  void ClickReloadLevel();
  /// The tutorial room is done: the same play level now loads its real level.
  void ClickEndTutorial();
  void ClickContinueXmas();

 private:
  void SetRewardButtonsInteractable(bool interactable);
  /// Stores the progress of a collected main win (the replay draw after the last level).
  void SetLevel();
};

}  // namespace Lumora::UI
