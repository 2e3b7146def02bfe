// EnemyAnimationController: the enemy model's animation states. It sits on the model (the
// Animator's object), so the clips' events (OnEndAttack, EndIdle, OnShiledBack) reach it.
//
//   animController->PlayerAnimAttack("attack1", false);   // from the default pose, at once
//   animController->PlayAnimFail();                       // trigger "fail"
#pragma once

#include <string_view>

#include "engine/core/Ref.h"
#include "engine/routine/Behaviour.h"

namespace engine {
class Animator;
}  // namespace engine

namespace Lumora::Controller {

class EnemyAnimationController : public engine::Behaviour {
 public:
  /// The model's state machine (its own object's when not set).
  engine::Ref<engine::Animator> anim;
  /// level: the model is a shield walker's (no random idles).
  bool isShield = false;
  /// An attack animation is playing.
  bool onAttack = false;

  void Awake() override;
  void Start() override;

  /// Unless attacking: the trigger "idle1" .. "idle4", one at random.
  void RandomAnimIdle();
  void ShieldMove();
  void ShieldMoveBack();
  void ShieldTurnBack();
  /// Freezes the pose (speed 0).
  void ShieldIdle();
  void ReturnSpeed();
  void SetSpeedAnim(float value);
  /// Back to the default pose and straight into `animName`; isTrigger is not used.
  void PlayerAnimAttack(std::string_view animName, bool isTrigger);
  void PlayAnimFail();
  void PlayAnimStandUp();
  void PlayAnimDie();

  // ---- clip events ------------------------------------------------------------------------
  void OnEndAttack();
  void EndIdle();
  /// The shield walker's turn ended: the parent mirrors and walks on.
  void OnShiledBack();

  engine::Animator* Anim() const { return anim.Get(); }

 private:
  void Trigger(std::string_view name, float speed);
};

}  // namespace Lumora::Controller
