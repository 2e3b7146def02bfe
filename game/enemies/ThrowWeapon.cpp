#include "game/enemies/ThrowWeapon.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/content/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderFields.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "game/core/GameData.h"
#include "game/core/ModeFlags.h"
#include "game/enemies/EnemyAttack.h"
#include "game/enemies/EnemyController.h"
#include "game/hero/PlayerController.h"

namespace Lumora::Controller {

LUMORA_COMPONENT(Lumora::Controller::ThrowWeapon, ThrowWeapon) {
  t.Field("checkPoint", &ThrowWeapon::checkPoint);
  t.Field("enemyAttack", &ThrowWeapon::enemyAttack);
  t.Field("item", &ThrowWeapon::item);
  t.Field("mesh", &ThrowWeapon::mesh);
  t.Field("mar", &ThrowWeapon::mar);
}

namespace {

/// The hero is aiming or in his kill slow motion: the time scale is his.
bool HeroHoldsSlowMotion() {
  const PlayerController* hero = PlayerController::Instance();
  return hero && (hero->isInputDown || hero->isShowPerform);
}

/// The live enemy whose body the hit belongs to, or null.
EnemyController* LiveEnemyOf(const engine::RaycastHit& hit) {
  engine::Transform* body = hit.transform();
  if (!body || !body->gameObject()->CompareTag("Enemy")) return nullptr;
  EnemyController* enemy = body->GetComponent<EnemyController>();
  return enemy && enemy->isAlive ? enemy : nullptr;
}

}  // namespace

void ThrowWeapon::Awake() { handScale_ = transform()->localScale(); }

void ThrowWeapon::SetEnemy(EnemyController* enemy) {
  // A pooled copy may come back from a flight: hand size, no spin left over.
  transform()->SetLocalScale(handScale_);
  if (engine::Transform* spin = item.Get()) engine::Tween::Kill(spin);
  if (EnemyAttack* attack = enemyAttack.Get()) attack->SetEnemy(enemy);
  if (engine::Renderer* renderer = mesh.Get(); renderer && mar) renderer->SetSharedMaterial(mar);
}

void ThrowWeapon::Active(float timeMove, float spinDir) {
  if (EnemyAttack* attack = enemyAttack.Get()) attack->PlayTrail();
  const float scale = GameData::ScaleThrowWeaponFactor();
  transform()->SetLocalScale({scale, scale, scale});
  engine::Transform* spin = item.Get();
  if (!spin || timeMove <= 0.0f) return;
  // The rotation tween counts degrees as numbers, so a target past 360 turns more than once.
  glm::vec3 to = spin->localEulerAngles();
  to.z += timeMove * -720.0f * spinDir;
  engine::Tween::RotateLocal(spin, to, timeMove).Ease(engine::Ease::LINEAR);
}

void ThrowWeapon::OnKick(const glm::vec3& direction) {
  dir = direction;
  isActive = true;
}

void ThrowWeapon::Update() {
  if (!isActive) return;
  if (EnemyController* ahead = LiveEnemyAhead()) {
    enemyAboutAttack = ahead->gameObject();
    SetTimeScale(GameData::SlowKillEnemyFactor());
    return;
  }
  if (enemyAboutAttack) {
    if (!HeroHoldsSlowMotion()) SetTimeScale(1.0f);
    enemyAboutAttack.Reset();
  }
}

EnemyController* ThrowWeapon::LiveEnemyAhead() const {
  // A weapon kicked with no direction has nothing ahead of it.
  if (glm::dot(dir, dir) < 1e-10f) return nullptr;
  const float reach = GameData::DistanCheckAttackEnemy();
  const int mask = engine::LayerMask::GetMask({"Enemy"});
  for (const auto& point : checkPoint) {
    const engine::Transform* origin = point.Get();
    if (!origin) continue;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(origin->position(), dir, hit, reach, mask)) continue;
    if (EnemyController* enemy = LiveEnemyOf(hit)) return enemy;
  }
  return nullptr;
}

void ThrowWeapon::OnDisable() {
  isActive = false;
  // Back in the pool while it still held time slowed: nobody else would give it back.
  if (enemyAboutAttack) {
    if (!HeroHoldsSlowMotion()) SetTimeScale(1.0f);
    enemyAboutAttack.Reset();
  }
}

void ThrowWeapon::SetTimeScale(float value) {
  if (!ModeFlags::MainMode) return;
  const float scale = std::min(value, 1.0f);
  engine::Time::SetTimeScale(scale);
  engine::Time::SetFixedDeltaTime(scale * 0.02f);
}

}  // namespace Lumora::Controller
