/*
 * Keeps a sword's collider and its EnemyAttack in step, both switched on by OnAttack and off by
 * EndAttack.
 */
#include "game/enemies/EnemySword.h"

#include "engine/content/Reflect.h"
#include "engine/physics/Collider.h"
#include "game/enemies/EnemyAttack.h"

using Lumora::Controller::EnemySword;

LUMORA_COMPONENT(Lumora::Controller::EnemySword, EnemySword) {
  t.Field("swordCollider", &EnemySword::swordCollider);
  t.Field("attack", &EnemySword::attack);
  t.Handler("OnAttack", &EnemySword::OnAttack);
  t.Handler("EndAttack", &EnemySword::EndAttack);
}

namespace Lumora::Controller {

void EnemySword::Start() {
  // Without this, a blade whose collider is enabled in the level could touch the hero before the
  // first swing.
  if (engine::Collider* c = swordCollider.Get()) c->SetEnabled(false);
}

void EnemySword::OnAttack() {
  if (engine::Collider* c = swordCollider.Get()) c->SetEnabled(true);
  if (EnemyAttack* a = attack.Get()) a->OnAttack();
}

void EnemySword::EndAttack() {
  // Each reference is checked separately, so a missing one does not stop the other from being
  // reset.
  if (engine::Collider* c = swordCollider.Get()) c->SetEnabled(false);
  if (EnemyAttack* a = attack.Get()) a->isAttack = false;
}

}  // namespace Lumora::Controller
