/*
 * Drives the enemy model's Animator by triggers, direct play and playback speed. Random idles
 * chain themselves: each EndIdle event picks the next one. onAttack breaks that chain from
 * PlayerAnimAttack until OnEndAttack, which starts it again. Without an Animator the calls animate
 * nothing.
 */
#include "game/enemies/EnemyAnimationController.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/content/Reflect.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

using Lumora::Controller::EnemyAnimationController;

LUMORA_COMPONENT(Lumora::Controller::EnemyAnimationController, EnemyAnimationController) {
  t.Field("anim", &EnemyAnimationController::anim);
  t.Field("isShield", &EnemyAnimationController::isShield);
  t.Handler("OnEndAttack", &EnemyAnimationController::OnEndAttack);
  t.Handler("EndIdle", &EnemyAnimationController::EndIdle);
  t.Handler("OnShiledBack", &EnemyAnimationController::OnShiledBack);
  t.Handler("RandomAnimIdle", &EnemyAnimationController::RandomAnimIdle);
}

namespace Lumora::Controller {

void EnemyAnimationController::Awake() {
  if (!anim) anim = gameObject()->GetComponent<engine::Animator>();
}

void EnemyAnimationController::Start() {
  if (!isShield) RandomAnimIdle();
}

void EnemyAnimationController::Trigger(std::string_view name, float speed) {
  if (engine::Animator* a = anim.Get()) {
    a->SetTrigger(name);
    // A negative speed means keep the current one; idles, fail, standup and die pass -1.
    if (speed >= 0.0f) a->speed = speed;
  }
}

void EnemyAnimationController::RandomAnimIdle() {
  if (onAttack) return;
  // The upper bound is exclusive, so the number is 1 to 4.
  Trigger("idle" + std::to_string(engine::Random::Range(1, 5)), -1.0f);
}

void EnemyAnimationController::ShieldMove() { Trigger("shield_walk", 1.0f); }
void EnemyAnimationController::ShieldMoveBack() { Trigger("shield_walk_back", 1.0f); }
void EnemyAnimationController::ShieldTurnBack() { Trigger("shield_180", 1.0f); }
void EnemyAnimationController::ShieldIdle() { SetSpeedAnim(0.0f); }
void EnemyAnimationController::ReturnSpeed() { SetSpeedAnim(1.0f); }

void EnemyAnimationController::SetSpeedAnim(float value) {
  if (engine::Animator* a = anim.Get()) a->speed = value;
}

void EnemyAnimationController::PlayerAnimAttack(std::string_view animName, bool /*isTrigger*/) {
  // Keeps RandomAnimIdle and EndIdle from triggering an idle over the attack until OnEndAttack
  // clears it.
  onAttack = true;
  engine::Animator* a = anim.Get();
  if (!a || animName.empty()) return;
  a->Rebind();
  a->Play(animName, -1, 0.0f);
}

void EnemyAnimationController::PlayAnimFail() { Trigger("fail", -1.0f); }
void EnemyAnimationController::PlayAnimStandUp() { Trigger("standup", -1.0f); }
void EnemyAnimationController::PlayAnimDie() { Trigger("die", -1.0f); }

void EnemyAnimationController::OnEndAttack() {
  // Cleared first, because RandomAnimIdle does nothing while it is set.
  onAttack = false;
  RandomAnimIdle();
}

void EnemyAnimationController::EndIdle() {
  SetSpeedAnim(1.0f);
  if (!onAttack) RandomAnimIdle();
}

void EnemyAnimationController::OnShiledBack() {
  if (engine::Transform* parent = transform()->parent()) {
    const glm::vec3 s = parent->localScale();
    // Only z keeps its size and changes sign; x and y are reset to 1. From (1, 1, 1) the first
    // turn gives (1, 1, -1) and the second gives (1, 1, 1) again.
    parent->SetLocalScale({1.0f, 1.0f, -s.z});
  }
  ShieldMove();
}

}  // namespace Lumora::Controller
