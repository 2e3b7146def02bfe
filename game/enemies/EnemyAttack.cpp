/*
 * Decides what a weapon's contact does and carries out the result. OnTriggerEnter sorts a contact
 * by state, tag and layer: it hurts the hero directly or through the owner, calls Explode, or
 * calls KnockBack. An owner must be set before a knock-back can find its way home. The flight home
 * is a tween whose end strikes the owner, if still there, and gives the pooled object back.
 * isAttack arms the volume, and isBack shuts it off until a new owner is set.
 */
#include "game/enemies/EnemyAttack.h"

#include <glm/geometric.hpp>

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/core/GameData.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/ExplosionView.h"
#include "game/enemies/ThrowWeapon.h"
#include "game/hero/PlayerController.h"
#include "game/services/SoundManager.h"
#include "game/services/pools/ControlPool.h"

using Lumora::Controller::EnemyAttack;

LUMORA_COMPONENT(Lumora::Controller::EnemyAttack, EnemyAttack) {
  t.Field("enemy", &EnemyAttack::enemy);
  t.Field("mCollider", &EnemyAttack::mCollider);
  t.Field("isThrow", &EnemyAttack::isThrow);
  t.Field("isExplosion", &EnemyAttack::isExplosion);
  t.Field("isAutoAttack", &EnemyAttack::isAutoAttack);
  t.Field("trail", &EnemyAttack::trail);
  t.Field("throwWeapon", &EnemyAttack::throwWeapon);
  t.Field("isRemoveObj", &EnemyAttack::isRemoveObj);
  t.Field("boss", &EnemyAttack::boss);
  t.Field("isAttack", &EnemyAttack::isAttack);
  t.Handler("OnAttack", &EnemyAttack::OnAttack);
  t.Handler("OffAttack", &EnemyAttack::OffAttack);
  t.Handler("PlayTrail", &EnemyAttack::PlayTrail);
}

namespace Lumora::Controller {

namespace {
/// Where a weapon aims at its owner: this far above the owner's feet, metres.
constexpr glm::vec3 kOwnerChest{0.0f, 1.0f, 0.0f};
/// A knocked-back weapon flies home this much faster than it was thrown (the fraction of the
/// throw's time it takes).
constexpr float kHomeTimeFactor = 0.0625f;

void PlaySound(std::string_view name) { SoundManager::Instance()->Play(name, false, 1.0f, -1.0f); }

/// The node of the body a collider belongs to (the collider's own when static).
engine::Transform* BodyNode(engine::Collider& c) {
  // A body can have colliders on child nodes, so the caller gets the body's node rather than the
  // part that was touched.
  if (engine::Rigidbody* body = c.attachedRigidbody()) return body->transform();
  return c.transform();
}

/// The hero a collider belongs to, if any.
PlayerController* HeroOf(engine::Collider& c) {
  if (auto* hero = c.gameObject()->GetComponentInParent<PlayerController>()) return hero;
  return nullptr;
}

/// An explosion from the pool, in world space at `at`; null (logged by the pool) when the
/// scene has none to give.
ExplosionView* SpawnExplosion(const glm::vec3& at) {
  engine::Transform* fx = ControlPool::Instance()->CreatePoolByType(static_cast<engine::Transform*>(nullptr),
                                                                    POOL_TYPE::EXPLOSION);
  if (!fx) return nullptr;
  fx->SetParent(nullptr);
  fx->SetPosition(at);
  return fx->gameObject()->GetComponent<ExplosionView>();
}
}  // namespace

void EnemyAttack::Start() {
  if (engine::Collider* c = mCollider.Get()) c->SetEnabled(true);
}

void EnemyAttack::SetEnemy(EnemyController* owner) {
  enemy = owner;
  isBack = false;
  isAttack = !isThrow;
  if (engine::GameObject* t = trail.Get()) t->SetActive(false);
}

void EnemyAttack::SetBoss(View::LevelFoe* owner) {
  boss = owner;
  // Unlike SetEnemy, this leaves isAttack and the trail as they are.
  isBack = false;
}

void EnemyAttack::OnAttack() {
  engine::Log::Line("on attack");
  isAttack = true;
}

void EnemyAttack::PlayTrail() {
  if (engine::GameObject* t = trail.Get()) t->SetActive(true);
  isAttack = true;
}

void EnemyAttack::OnTriggerEnter(engine::Collider& other) {
  // 1. Knocked back, game over or not armed: nothing counts.
  if (isBack || PlayerController::isGameOver || !isAttack) return;
  engine::GameObject* otherObject = other.gameObject();
  // 2. Hurts whatever is tagged "Player", no questions asked.
  if (isAutoAttack && otherObject->CompareTag("Player")) {
    if (PlayerController* hero = HeroOf(other)) hero->OnHit(transform()->position(), false);
    if (isThrow && !isExplosion) PlaySound("Spike");
    return;
  }
  PlayerController* level = PlayerController::Instance();
  // While the flag is set, contact on "Player" skips step 3, and a thrown object is knocked back
  // instead.
  const bool noBomb = level && level->noBomAttack;
  const int layer = otherObject->layer();
  // 3. The hero standing or attacking on "Player".
  if (layer == engine::Physics::NameToLayer("Player") && !noBomb) {
    if (isExplosion) {
      Explode();
      return;
    }
    if (isThrow) PlaySound("Spike");
    if (EnemyController* owner = enemy.Get()) {
      owner->HitPlayer(BodyNode(other));
      PlaySound("Slash");
    } else if (PlayerController* hero = HeroOf(other)) {
      hero->OnHit(transform()->position(), false);
    }
    return;
  }
  // 4. A thrown object met by the flying hero (or one who cannot be bombed) flies home.
  if (isThrow && (layer == engine::Physics::NameToLayer("PlayerMove") || noBomb)) KnockBack();
}

void EnemyAttack::Explode() {
  const glm::vec3 at = transform()->position();
  // Without both a thrown object and an enemy owner, the direct parent is what goes.
  engine::Transform* gone = transform()->parent();
  EnemyController* owner = enemy.Get();
  if (ThrowWeapon* thrown = throwWeapon.Get(); thrown && owner) {
    thrown->dir = owner->transform()->position() + kOwnerChest - at;
    thrown->isActive = true;
    gone = thrown->transform();
  }
  if (gone) {
    // Stops the throw's movement first; a tween still running would go on moving the object after
    // the pool has it back.
    engine::Tween::Kill(gone);
    if (isRemoveObj) ControlPool::Instance()->Remove(gone);
  }
  SpawnExplosion(at);
  PlaySound("Bomb");
}

void EnemyAttack::KnockBack() {
  // Set before the early returns, so that even a weapon without parent or owner ignores later
  // contacts.
  isBack = true;
  engine::Transform* parent = transform()->parent();
  if (!parent) return;
  EnemyController* ownerEnemy = enemy.Get();
  View::LevelFoe* ownerBoss = ownerEnemy ? nullptr : boss.Get();
  // An enemy owner wins over a boss when both are set.
  View::LevelFoe* owner = ownerEnemy ? static_cast<View::LevelFoe*>(ownerEnemy) : ownerBoss;
  if (!owner) return;

  const glm::vec3 ownerPos = owner->transform()->position();
  const glm::vec3 offset = parent->position() - ownerPos;
  const float distance = glm::length(offset);
  // Guards the division when weapon and owner share a spot; the direction is then zero, not NaN.
  const glm::vec3 direction = distance < 1e-5f ? glm::vec3(0.0f) : offset / distance;
  // The factor is one sixteenth: at distance 8 with a fly speed of 4, 8 / 4 * 0.0625 gives 0.125
  // s.
  const float time = distance / GameData::WeaponSpeedFly() * kHomeTimeFactor;
  if (engine::GameObject* t = trail.Get()) t->SetActive(true);

  engine::Transform* pooled = parent->parent();
  // Held as a Ref and checked when the flight ends, as the object may be gone by then.
  engine::Ref<engine::Transform> pooledRef = pooled;
  const glm::vec3 home = ownerPos + kOwnerChest;
  auto giveBack = [pooledRef] {
    if (engine::Transform* p = pooledRef.Get()) ControlPool::Instance()->Remove(p);
  };

  if (ownerEnemy) {
    // What flies is the thrown object or else the direct parent; what goes back to the pool is the
    // parent's parent.
    engine::Transform* moving = parent;
    if (ThrowWeapon* thrown = throwWeapon.Get()) {
      thrown->dir = home - transform()->position();
      thrown->isActive = true;
      moving = thrown->transform();
    }
    engine::Ref<EnemyController> ownerRef = ownerEnemy;
    const bool explodes = isExplosion;
    engine::Tween::Kill(moving);
    // Runs after this function has returned, so it works on copies and looks the owner up again.
    // With the owner gone the effect and sound still come, but nobody is struck.
    engine::Tween::Move(moving, home, time).Ease(engine::Ease::LINEAR).OnComplete([=] {
      EnemyController* o = ownerRef.Get();
      if (explodes) {
        // direction points from the owner to the weapon, so its negative is the way the weapon
        // flies.
        if (ExplosionView* fx = SpawnExplosion(home); fx && o) fx->OnHitEnemy(o, -direction);
        if (!(o && o->CheckTutorial())) PlaySound("Bomb");
      } else {
        PlaySound("Spike");
        if (o) o->OnHit(direction, false);
      }
      giveBack();
    });
    return;
  }

  // For a boss the whole pooled object flies, and the end is an explosion whatever isExplosion
  // says.
  if (!pooled) return;
  engine::Ref<View::LevelFoe> bossRef = ownerBoss;
  engine::Tween::Kill(pooled);
  engine::Tween::Move(pooled, home, time).Ease(engine::Ease::LINEAR).OnComplete([=] {
    if (ExplosionView* fx = SpawnExplosion(home); fx && bossRef) fx->OnHitBoss(bossRef.Get(), -direction);
    PlaySound("Bomb");
    giveBack();
  });
}

}  // namespace Lumora::Controller
