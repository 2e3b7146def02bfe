#include "game/enemies/ThrowEnemy.h"

#include <glm/geometric.hpp>

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/core/GameData.h"
#include "game/enemies/EnemyBarriel.h"
#include "game/enemies/FlyWeaponContoller.h"
#include "game/enemies/ThrowWeapon.h"
#include "game/hero/PlayerController.h"
#include "game/services/SoundManager.h"
#include "game/services/pools/ControlPool.h"

namespace Lumora::Controller {

LUMORA_COMPONENT(Lumora::Controller::ThrowEnemy, ThrowEnemy) {
  t.Base<EnemyController>();
  t.Field("contentWeapon", &ThrowEnemy::contentWeapon);
  t.Field("weaponController", &ThrowEnemy::weaponController);
  t.Field("weaponPool", &ThrowEnemy::weaponPool);
  t.Field("isExplosion", &ThrowEnemy::isExplosion);
  t.Field("posAttackTutorial", &ThrowEnemy::posAttackTutorial);
  t.Field("barriel", &ThrowEnemy::barriel);
  t.Handler("OnThrow", &ThrowEnemy::OnThrow);
  t.Handler("OnCreateWeapon", &ThrowEnemy::OnCreateWeapon);
}

namespace {
/// Seconds from an attack to the re-arm of a thrower whose weapon is made ahead of time.
constexpr float kRearmSeconds = 1.5f;
/// Seconds the tutorial weapon drifts from its end point to where it rests.
constexpr float kTutorialDriftSeconds = 5.0f;
/// Seconds from the barrel bursting to its removal.
constexpr float kBarrelGoneSeconds = 3.0f;

glm::vec3 UnitOrZero(const glm::vec3& v) {
  const float length = glm::length(v);
  return length < 1e-5f ? glm::vec3(0.0f) : v / length;
}
}  // namespace

void ThrowEnemy::Start() {
  EnemyController::Start();
  _timeStartAttack = GameData::TimeStartAttackRange();
  _timeDistanceAttack = GameData::TimeDistanceAttackRange();
  _attackName = "attack2";
  if (type == ENEMY_TYPE::DYNAMIC) OnCreateWeapon();
}

ThrowWeapon* ThrowEnemy::WeaponInHand() const {
  engine::Transform* held = weapon.Get();
  if (!held || !held->gameObject()->activeSelf()) return nullptr;
  return held->GetComponent<ThrowWeapon>();
}

void ThrowEnemy::OnCreateWeapon() {
  // The clip's OnCreate and the re-arm can both ask: one weapon in the hand is enough.
  if (ThrowWeapon* held = WeaponInHand()) {
    held->SetEnemy(this);
    return;
  }
  engine::Transform* hand = contentWeapon ? contentWeapon.Get() : transform();
  engine::Transform* made = ControlPool::Instance()->CreatePoolByType(hand, weaponPool);
  if (!made) return;  // ControlPool has said why
  auto* thrown = made->GetComponent<ThrowWeapon>();
  if (!thrown) {
    if (!warnedNoPool_)
      engine::Log::Error(name() + ": the " + engine::EnumName(weaponPool) +
                         " pool holds no ThrowWeapon; the thrower stays unarmed");
    warnedNoPool_ = true;
    ControlPool::Instance()->Remove(made);
    return;
  }
  made->SetLocalPosition(glm::vec3(0.0f));
  made->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  weapon = made;
  thrown->SetEnemy(this);
}

void ThrowEnemy::Attack(bool isTrigger) {
  if (attackTutorial > 1) return;  // the tutorial thrower throws once
  if (attackTutorial == 1) attackTutorial = 2;
  if (type == ENEMY_TYPE::BOX) OnCreateWeapon();
  EnemyController::Attack(isTrigger);
  if (type != ENEMY_TYPE::BOX) {
    Invoke(kRearmSeconds, [this] {
      if (isAlive) OnCreateWeapon();
    });
  }
  const PlayerController* hero = player ? player.Get() : PlayerController::Instance();
  if (hero) playerPos = hero->transform()->position();
}

glm::vec3 ThrowEnemy::ThrowTarget() const {
  if (attackTutorial == 2 && !posAttackTutorial.empty() && posAttackTutorial[0])
    return posAttackTutorial[0]->position();
  const glm::vec3 d = UnitOrZero(playerPos - transform()->position());
  return playerPos + d * GameData::DistanBonusWeaponFly();
}

void ThrowEnemy::OnThrow() {
  engine::Transform* node = weapon.Get();
  if (!node || !isAlive) return;
  ThrowWeapon* thrown = node->GetComponent<ThrowWeapon>();
  weapon.Reset();
  // Into world space. The tutorial weapon stays where it drifts, so it stays with the
  // thrower's set (a demonstration copy takes it along when it is replaced).
  node->SetParent(attackTutorial > 0 ? transform()->parent() : nullptr, true);
  node->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

  const glm::vec3 target = ThrowTarget();
  const float speed = GameData::WeaponSpeedFly();
  // The time is that of the way to the hero; the overshoot beyond him comes at the same pace.
  const float timeMove = speed > 0.0f ? glm::distance(transform()->position(), playerPos) / speed : 0.0f;
  const glm::vec3 scale = transform()->localScale();
  if (thrown) thrown->Active(timeMove, scale.x != 0.0f ? scale.z / scale.x : 1.0f);

  engine::Ref<ThrowEnemy> self(this);
  engine::Ref<engine::Transform> flying(node);
  engine::Tween::Move(node, target, timeMove).Ease(engine::Ease::LINEAR).OnComplete([self, flying, target] {
    engine::Transform* weaponNode = flying.Get();
    if (!weaponNode) return;
    if (ThrowEnemy* owner = self.Get()) {
      owner->OnWeaponArrived(weaponNode, target);
    } else {
      ControlPool::Instance()->Remove(weaponNode);
    }
  });
}

void ThrowEnemy::OnWeaponArrived(engine::Transform* weaponNode, glm::vec3 target) {
  if (attackTutorial > 0) {
    // The tutorial weapon drifts on and stays, for the player to see.
    if (posAttackTutorial.size() > 1 && posAttackTutorial[1])
      engine::Tween::Move(weaponNode, posAttackTutorial[1]->position(), kTutorialDriftSeconds)
          .Ease(engine::Ease::LINEAR);
    return;
  }
  ControlPool* pool = ControlPool::Instance();
  pool->Remove(weaponNode);
  if (!isExplosion) return;
  if (engine::Transform* blast = pool->CreatePoolByType(transform(), POOL_TYPE::EXPLOSION)) {
    blast->SetParent(nullptr, true);
    blast->SetPosition(target);
    SoundManager::Instance()->Play("Bomb");
  }
}

void ThrowEnemy::DestroyBarriel() {
  if (!isHasBarriel) return;  // already burst: a second touch breaks nothing more
  isHasBarriel = false;
  if (engine::Rigidbody* body = rig.Get()) body->useGravity = true;
  engine::GameObject* barrel = barriel.Get();
  if (!barrel) return;
  if (auto* view = barrel->GetComponent<EnemyBarriel>()) view->OnExplosion();
  engine::Ref<engine::GameObject> gone(barrel);
  Invoke(kBarrelGoneSeconds, [gone] {
    if (engine::GameObject* b = gone.Get()) b->SetActive(false);
  });
}

}  // namespace Lumora::Controller
