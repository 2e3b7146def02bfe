// EnemySee: sits on an enemy's sight trigger and tells the enemy when the hero comes into
// view and when he leaves it.
//
//   {"type": "EnemySee", "enemy": ".."}      // on the sight object, a child of the enemy
#pragma once

#include "engine/core/Ref.h"
#include "engine/routine/Behaviour.h"

namespace Lumora::Controller {

class EnemyController;

class EnemySee : public engine::Behaviour {
 public:
  /// level: the enemy it reports to.
  engine::Ref<EnemyController> enemy;

  /// Tag "Player": the enemy sees that hero.
  void OnTriggerEnter(engine::Collider& other) override;
  /// Tag "Player" or "PlayerMove": the hero is out of sight.
  void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace Lumora::Controller
