// PlayerController: the hero. This is only its start — what the screen flow already needs:
// the static Instance through which screens, enemies and objects reach the hero, the flag
// that lets him act on touches, and the level's game-over flag. The hero's states, input,
// web actions, combat and animation join this class with the hero's own work.
//
//   if (auto* hero = PlayerController::Instance()) hero->isStartGame = true;   // play begins
#pragma once

#include "engine/core/Ref.h"
#include "engine/routine/Behaviour.h"

namespace Lumora::Controller {

class PlayerController : public engine::Behaviour {
 public:
  /// The player's hero: the last created controller that is not a bot; null when the
  /// level has none.
  static PlayerController* Instance() { return instance_.Get(); }

  /// The level is lost: the hero stops taking input. Cleared by a reload (MapView::ClickReset).
  static inline bool isGameOver = false;

  /// Set in the level: this controller is a computer-driven PvP rival and never the Instance.
  bool isBot = false;
  /// Play has begun: the hero obeys touches (set by the screen flow, or by the tutorial in a
  /// tutorial room).
  bool isStartGame = false;

  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<PlayerController> instance_;
};

}  // namespace Lumora::Controller
