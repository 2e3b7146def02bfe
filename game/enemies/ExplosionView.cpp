/*
 * Runs one pooled explosion from activation to its return. OnEnable starts Spend, which gives the
 * object back after about 0.6 s, while a touch by the hero closes the volume early without
 * shortening that time. Blows on named foes run on a separate 0.2 s timer.
 */
#include "game/enemies/ExplosionView.h"

#include "engine/content/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/LevelFoe.h"
#include "game/hero/PlayerController.h"
#include "game/services/pools/ControlPool.h"

LUMORA_COMPONENT(Lumora::ExplosionView, ExplosionView) {
  t.Field("particles", &Lumora::ExplosionView::particles);
  t.Field("_collider", &Lumora::ExplosionView::_collider);
}

namespace Lumora {

namespace {
/// The blow comes from a little above the explosion's centre, metres.
constexpr glm::vec3 kBlowLift{0.0f, 0.2f, 0.0f};
}  // namespace

// Undoes the previous use, which left the collider disabled and the layer on "TransparentFX"; a
// reused explosion would otherwise harm nobody.
void ExplosionView::OnEnable() {
  if (engine::Collider* c = _collider.Get()) c->SetEnabled(true);
  gameObject()->SetLayer(engine::Physics::NameToLayer("EnemyAttack"));
  for (const auto& ref : particles) {
    if (engine::ParticleSystem* ps = ref.Get()) ps->Play();
  }
  StartRoutine(Spend());
}

engine::Routine ExplosionView::Spend() {
  co_await engine::Wait(kHarmfulSeconds);
  if (engine::Collider* c = _collider.Get()) c->SetEnabled(false);
  gameObject()->SetLayer(engine::Physics::NameToLayer("TransparentFX"));
  co_await engine::Wait(kSpentSeconds);
  ControlPool::Instance()->Remove(gameObject());
}

void ExplosionView::OnTriggerEnter(engine::Collider& other) {
  engine::Collider* volume = _collider.Get();
  // The collider's enabled flag doubles as the once-only latch: a second hero collider arriving
  // after the hit is turned away here.
  if (!volume || !volume->enabled()) return;
  if (other.gameObject()->layer() != engine::Physics::NameToLayer("Player")) return;
  // One hit per explosion.
  volume->SetEnabled(false);
  if (auto* hero = other.gameObject()->GetComponentInParent<Controller::PlayerController>())
    hero->OnHit(transform()->position() + kBlowLift, true);
}

void ExplosionView::OnHitEnemy(View::LevelFoe* enemy, glm::vec3 direction) { DelayedBlow(enemy, direction); }
void ExplosionView::OnHitBoss(View::LevelFoe* boss, glm::vec3 direction) { DelayedBlow(boss, direction); }

void ExplosionView::DelayedBlow(View::LevelFoe* victim, glm::vec3 direction) {
  // The victim may be gone when the delay ends, so the lambda holds a Ref and checks it again
  // before the blow.
  engine::Ref<View::LevelFoe> target = victim;
  Invoke(kBlowDelay, [target, direction] {
    if (View::LevelFoe* foe = target.Get()) foe->OnHit(direction, false);
  });
}

}  // namespace Lumora
