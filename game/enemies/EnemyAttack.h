// EnemyAttack: the damage volume of every enemy weapon and thrown object. While armed
// (isAttack) it kills the hero it touches on "Player" (through its owner's HitPlayer when
// it has one), blows up when it is an exploding object, and a thrown object that the flying
// hero ("PlayerMove") touches is knocked back home, where it kills its owner.
//
//   sword->GetComponent<EnemyAttack>()->OnAttack();    // armed from the swing's event
//   weapon->enemyAttack->SetEnemy(thrower);            // a pooled weapon joins its thrower
//   weapon->enemyAttack->PlayTrail();                  // thrown: trail on, harmful
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/routine/Behaviour.h"

namespace engine {
class Collider;
}  // namespace engine

namespace Lumora::View {
class LevelFoe;
}  // namespace Lumora::View

namespace Lumora::Controller {

class EnemyController;
class ThrowWeapon;

class EnemyAttack : public engine::Behaviour {
 public:
  /// The owner when an enemy wields or threw it (level for swords, SetEnemy for throws).
  engine::Ref<EnemyController> enemy;
  /// level: enabled when the component starts, if set.
  engine::Ref<engine::Collider> mCollider;
  /// level: a thrown object.
  bool isThrow = false;
  /// level: it blows up when it touches the hero.
  bool isExplosion = false;
  /// level: it hurts anything tagged "Player" on contact, without owner logic.
  bool isAutoAttack = false;
  /// level: the trail shown while flying.
  engine::Ref<engine::GameObject> trail;
  /// level: the thrown object this volume belongs to, if any.
  engine::Ref<ThrowWeapon> throwWeapon;
  /// An exploding object is handed back to its pool.
  bool isRemoveObj = true;
  /// The owner when a boss threw it.
  engine::Ref<View::LevelFoe> boss;
  /// Knocked back: every further contact is ignored.
  bool isBack = false;
  /// Contacts count only while this is set.
  bool isAttack = true;

  // ---- overridable, in this order ---------------------------------------------------------
  virtual void OnAttack();
  /// A body entered the trigger volume.
  void OnTriggerEnter(engine::Collider& other) override;

  // ---- the rest ---------------------------------------------------------------------------
  void Start() override;
  /// Joins a (new) owner: not knocked back; armed unless it is a weapon still in the hand.
  void SetEnemy(EnemyController* owner);
  void SetBoss(View::LevelFoe* owner);
  void OffAttack() { isAttack = false; }
  /// Shows the trail and arms it (the throw).
  void PlayTrail();

 protected:
  /// Blows up at this volume: the object goes (back to its pool), an explosion takes its place.
  void Explode();
  /// Flies home to the owner and kills it there.
  void KnockBack();
};

}  // namespace Lumora::Controller
