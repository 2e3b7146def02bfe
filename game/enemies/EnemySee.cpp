/*
 * Turns the sight trigger's enter and exit events into SeePlayer and PlayerExit calls, leaving all
 * sighting state to the enemy.
 */
#include "game/enemies/EnemySee.h"

#include "engine/content/Reflect.h"
#include "engine/physics/Collider.h"
#include "game/enemies/EnemyController.h"

LUMORA_COMPONENT(Lumora::Controller::EnemySee, EnemySee) {
  t.Field("enemy", &Lumora::Controller::EnemySee::enemy);
}

namespace Lumora::Controller {

void EnemySee::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject()->CompareTag("Player")) return;
  if (EnemyController* e = enemy.Get()) e->SeePlayer(other.transform());
}

void EnemySee::OnTriggerExit(engine::Collider& other) {
  const engine::GameObject* o = other.gameObject();
  // A "PlayerMove" collider can end a sighting but not begin one, since the enter handler accepts
  // "Player" alone.
  if (!o->CompareTag("Player") && !o->CompareTag("PlayerMove")) return;
  if (EnemyController* e = enemy.Get()) e->PlayerExit();
}

}  // namespace Lumora::Controller
