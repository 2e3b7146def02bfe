// EnemySword: opens a sword's damage volume from the attack animation's events. It sits on
// the model (the Animator's object) so the clip's OnAttack / EndAttack reach it.
//
//   {"type": "EnemySword", "swordCollider": "Model/.../Blade", "attack": "Model/.../Blade"}
#pragma once

#include "engine/core/Ref.h"
#include "engine/routine/Behaviour.h"

namespace engine {
class Collider;
}  // namespace engine

namespace Lumora::Controller {

class EnemyAttack;

class EnemySword : public engine::Behaviour {
 public:
  /// level: the sword's damage volume.
  engine::Ref<engine::Collider> swordCollider;
  /// level
  engine::Ref<EnemyAttack> attack;

  /// The volume starts closed.
  void Start() override;
  /// The swing's harmful part begins: volume open, the attack armed.
  void OnAttack();
  /// It ends: volume closed, the attack disarmed.
  void EndAttack();
};

}  // namespace Lumora::Controller
