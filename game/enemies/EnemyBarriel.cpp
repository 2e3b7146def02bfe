/*
 * Takes the blow meant for the enemy inside a barrel and plays the bursting. OnHit only passes the
 * blow to the owner's DestroyBarriel; OnExplosion does the work, once, swapping the whole barrel
 * for its staves, flinging them and clearing them later.
 */
#include "game/enemies/EnemyBarriel.h"

#include "engine/content/Reflect.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/services/SoundManager.h"

using Lumora::Controller::EnemyBarriel;

LUMORA_COMPONENT(Lumora::Controller::EnemyBarriel, EnemyBarriel) {
  // enemy is inherited, so &EnemyBarriel::enemy is a pointer to a base class member; the cast
  // turns it into one of EnemyBarriel.
  t.Field("enemy", static_cast<engine::Ref<Lumora::View::LevelFoe> EnemyBarriel::*>(&EnemyBarriel::enemy));
  t.Field("content", &EnemyBarriel::content);
  t.Field("armor", &EnemyBarriel::armor);
  t.Handler("OnHit", &EnemyBarriel::OnHit);
  t.Handler("OnExplosion", &EnemyBarriel::OnExplosion);
}

namespace Lumora::Controller {

namespace {
/// The staves' push (newtons over one physics step): sideways either way, always upward.
constexpr float kSidePush = 200.0f;
constexpr float kMinLift = 100.0f;
constexpr float kMaxLift = 250.0f;
}  // namespace

void EnemyBarriel::Start() {
  if (engine::GameObject* a = armor.Get()) a->SetActive(true);
  if (engine::GameObject* c = content.Get()) c->SetActive(false);
}

void EnemyBarriel::OnHit() {
  if (View::LevelFoe* owner = enemy.Get()) owner->DestroyBarriel();
}

void EnemyBarriel::OnExplosion() {
  if (broken_) return;
  broken_ = true;
  if (engine::GameObject* c = content.Get()) c->SetActive(true);
  if (engine::GameObject* a = armor.Get()) a->SetActive(false);
  // Detached so that the burst barrel stays behind when the enemy moves.
  transform()->SetParent(nullptr);
  SoundManager::Instance()->Play("Crate", false, 1.0f, -1.0f);
  // The burst barrel no longer stops the hero.
  if (auto* volume = gameObject()->GetComponent<engine::Collider>()) volume->SetEnabled(false);
  for (engine::Rigidbody* stave : gameObject()->GetComponentsInChildren<engine::Rigidbody>()) {
    // The search can return the barrel's own body as well, which must not be flung.
    if (stave->gameObject() == gameObject()) continue;
    // A kinematic body does not respond to forces, so this must come before AddForce.
    stave->isKinematic = false;
    stave->transform()->SetLocalEulerAngles({static_cast<float>(engine::Random::Range(0, 360)),
                                             static_cast<float>(engine::Random::Range(0, 360)), 0.0f});
    stave->AddForce({engine::Random::Range(-kSidePush, kSidePush), engine::Random::Range(kMinLift, kMaxLift), 0.0f});
  }
  // Switching off the barrel's object also hides the staves below it.
  Invoke(kClearSeconds, [this] { gameObject()->SetActive(false); });
}

}  // namespace Lumora::Controller
