#include "game/enemies/EnemyController.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "game/core/GameData.h"
#include "game/enemies/EnemyAnimationController.h"
#include "game/enemies/EnemyBarriel.h"
#include "game/hero/CameraShake.h"
#include "game/hero/FxComboView.h"
#include "game/hero/PlayerController.h"
#include "game/hero/RagdollView.h"
#include "game/services/VibrationController.h"
#include "game/services/pools/ControlPool.h"
#include "game/ui/MapView.h"
#include "game/ui/UIManager.h"

using Lumora::Controller::ENEMY_TYPE;
using Lumora::Controller::EnemyController;

LUMORA_COMPONENT(Lumora::Controller::EnemyController, EnemyController) {
  t.Field("seeCollider", &EnemyController::seeCollider);
  // "type" names the component in a file, so the kind is written "kind".
  t.Field("kind", &EnemyController::type);
  t.Field("animController", &EnemyController::animController);
  t.Field("animSpotted", &EnemyController::animSpotted);
  t.Field("isHasBarriel", &EnemyController::isHasBarriel);
  t.Field("mesh", &EnemyController::mesh);
  t.Field("weapon", &EnemyController::weapon);
  t.Field("isTutorial", &EnemyController::isTutorial);
  t.Field("isChangeZ", &EnemyController::isChangeZ);
  t.Field("autoAttack", &EnemyController::autoAttack);
  t.Field("attackTutorial", &EnemyController::attackTutorial);
  t.Field("enemyType", &EnemyController::enemyType);
  t.Field("distanceSee", &EnemyController::distanceSee);
  t.Handler("Test", &EnemyController::Test);
}

namespace Lumora::Controller {

namespace {
[[maybe_unused]] const bool kEnemyType =
    engine::RegisterEnum<ENEMY_TYPE>("ENEMY_TYPE", {{"NO_WEAPON", ENEMY_TYPE::NO_WEAPON},
                                                    {"SWORD", ENEMY_TYPE::SWORD},
                                                    {"DYNAMIC", ENEMY_TYPE::DYNAMIC},
                                                    {"BOX", ENEMY_TYPE::BOX},
                                                    {"SHIELD", ENEMY_TYPE::SHIELD}});

/// Depth of the play plane, metres.
constexpr float kPlaneDepth = -6.9f;
/// Added to the sight volume's size for the distance at which a spotted hero is lost, metres.
constexpr float kSeeMargin = 1.7f;
/// Seconds of grace after a landing (and at start) before a new fall can be detected.
constexpr float kFailDelay = 0.5f;
/// Falling faster than this (m/s, downward) starts the fall pose.
constexpr float kFailVelocity = -0.5f;
/// The floor probe's reach below the feet, metres; it starts this far above them so that
/// feet resting on the floor never begin inside it.
constexpr float kFloorProbe = 0.5f;
constexpr float kFloorProbeLift = 0.05f;
/// Scale of the spotted marker when shown, and its tween time (seconds).
constexpr float kMarkerScale = 1.5f;
constexpr float kMarkerSeconds = 0.3f;
/// The grey fade after death: seconds, and the factor it starts from.
constexpr float kFadeSeconds = 0.5f;
constexpr float kFadeStart = 0.3f;
/// Seconds between the blow and the shrink (then again to the hide).
constexpr float kHideDirected = 5.0f;
constexpr float kHideUndirected = 0.5f;
constexpr float kShrinkSeconds = 0.2f;
/// Height of the capsule of a dead enemy, metres.
constexpr float kDeadCapsule = 0.5f;
/// Effects appear this far above a dying body's feet, metres.
constexpr float kFxLift = 1.5f;
/// A tutorial thrower's head start on its attack timer, seconds.
constexpr float kTutorialHeadStart = 5.0f;

void StartEffect(engine::Transform* fx) {
  for (engine::ParticleSystem* ps : fx->gameObject()->GetComponentsInChildren<engine::ParticleSystem>()) ps->Play(false);
}

/// Whether `t` lies in the subtree of `root`.
bool Under(const engine::Transform* t, const engine::Transform* root) {
  return root && t && (t == root || t->IsChildOf(root));
}
}  // namespace

void EnemyController::NormalizeFacing() {
  // The model looks along the node's local z, which the prefab's turn of 90 degrees about y lays
  // along world +x; the sign of the z scale then faces it right or left. A level that turned an
  // enemy with a rotation instead (0 = right, 180 = left) is read that way and put back on the
  // scale, so every enemy faces the hero the same way once it sees him.
  engine::Transform* t = transform();
  const glm::quat r = t->localRotation();
  if (glm::dot(r * glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(0.0f, 1.0f, 0.0f)) < 0.99f) return;  // not upright
  glm::vec3 s = t->localScale();
  const glm::vec3 forward = r * glm::vec3(0.0f, 0.0f, s.z < 0.0f ? -1.0f : 1.0f);
  const bool left = std::abs(forward.x) > 0.5f ? forward.x < 0.0f : forward.z < 0.0f;
  t->SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
  s.z = left ? -std::abs(s.z) : std::abs(s.z);
  t->SetLocalScale(s);
}

void EnemyController::Start() {
  NormalizeFacing();
  // 1. How far the hero may go before he is lost again.
  float reach = 0.0f;
  if (engine::GameObject* see = seeCollider.Get()) {
    if (auto* box = see->GetComponent<engine::BoxCollider>())
      reach = box->size.z;
    else if (auto* sphere = see->GetComponent<engine::SphereCollider>())
      reach = sphere->radius;
  }
  distanceSee = (reach + kSeeMargin) * transform()->localScale().y;
  // 2. The marker waits hidden.
  if (engine::Animator* marker = animSpotted.Get()) marker->transform()->SetLocalScale(glm::vec3(0.0f));
  // 3. Timing by kind.
  switch (type) {
    case ENEMY_TYPE::DYNAMIC:
    case ENEMY_TYPE::BOX:
      _timeStartAttack = GameData::TimeStartAttackRange();
      _timeDistanceAttack = GameData::TimeDistanceAttackRange();
      _attackName = "attack2";
      break;
    case ENEMY_TYPE::SWORD:
      _timeStartAttack = GameData::TimeStartAttackMelee();
      _timeDistanceAttack = GameData::TimeDistanceAttackMelee();
      _attackName = "attack1";
      break;
    default:
      break;
  }
  // 4.-6.
  isAlive = true;
  rig = gameObject()->GetComponent<engine::Rigidbody>();
  if (!isTutorial) View::MapView::Instance()->AddEnemy(this);
  countDelayFail = kFailDelay;
  // 7. Onto the play plane.
  if (isChangeZ) {
    glm::vec3 p = transform()->localPosition();
    p.z = kPlaneDepth;
    transform()->SetLocalPosition(p);
  }
  // 8.-10.
  if (engine::GameObject* see = seeCollider.Get()) see->SetActive(false);
  if (isTutorial) OnStartGame();
  scaleFactor = transform()->localScale().y;
  if (engine::Animator* marker = animSpotted.Get()) marker->SetEnabled(false);
}

void EnemyController::OnStartGame() {
  if (engine::GameObject* see = seeCollider.Get()) see->SetActive(true);
  if (attackTutorial == 1) countTime = kTutorialHeadStart;
}

void EnemyController::SeePlayer(engine::Transform* playerNode) {
  if (state == 0 && playerNode) {
    if (auto* hero = playerNode->gameObject()->GetComponent<PlayerController>()) player = hero;
    state = 1;
  }
  if (engine::Animator* marker = animSpotted.Get()) {
    engine::Tween::Kill(marker->transform());
    engine::Tween::Scale(marker->transform(), glm::vec3(kMarkerScale), kMarkerSeconds);
  }
}

void EnemyController::PlayerExit() {
  state = 0;
  countTime = 0.0f;
  if (engine::Animator* marker = animSpotted.Get()) {
    engine::Tween::Kill(marker->transform());
    engine::Tween::Scale(marker->transform(), glm::vec3(0.0f), kMarkerSeconds);
  }
}

void EnemyController::Update() {
  PlayerController* level = PlayerController::Instance();
  if (!isTutorial && !(level && level->isStartGame)) return;
  const bool gameOver = PlayerController::isGameOver;
  // 1. Falls, only while unaware.
  if (state == 0 && isAlive && !gameOver) FallCheck();
  // 2. Face and attack. A dead enemy never attacks, not even an autoAttack one.
  PlayerController* hero = player.Get();
  if (hero && isAlive && ((state > 0 && !gameOver) || autoAttack)) {
    const glm::vec3 heroPos = hero->transform()->position();
    const glm::vec3 ownPos = transform()->position();
    if (glm::distance(heroPos, ownPos) > distanceSee && !autoAttack) {
      PlayerExit();
      return;
    }
    FaceTowards(heroPos.x);
    if (type == ENEMY_TYPE::SWORD || type == ENEMY_TYPE::DYNAMIC || type == ENEMY_TYPE::BOX) {
      countTime += engine::Time::DeltaTime();
      if (state == 2 && countTime >= _timeDistanceAttack) {
        Attack(true);
        countTime = 0.0f;
      } else if (state == 1 && countTime >= _timeStartAttack) {
        state = 2;
        Attack(true);
        countTime = 0.0f;
      }
    }
  }
  // 3. The grey fade after death.
  if (!isAlive && countTimeAlive > 0.0f) UpdateGrayFade();
}

void EnemyController::FaceTowards(float heroX) {
  const float s = scaleFactor;
  const glm::vec3 scale = heroX > transform()->position().x ? glm::vec3(s, s, s) : glm::vec3(s, s, -s);
  // Facing the same way as last frame leaves the model (and every bone under it) untouched.
  if (transform()->localScale() != scale) transform()->SetLocalScale(scale);
}

void EnemyController::UpdateGrayFade() {
  countTimeAlive -= engine::Time::DeltaTime();
  const float factor = [this] {
    const float t = countTimeAlive < 0.0f ? 0.0f : countTimeAlive;
    return kFadeStart + (kFadeSeconds - t) * 2.0f * (1.0f - kFadeStart);
  }();
  if (enemyMar) enemyMar->SetFloat("_GrayFactor", factor);
  if (weaponMar) weaponMar->SetFloat("_GrayFactor", factor);
}

void EnemyController::FallCheck() {
  if (countDelayFail > 0.0f) countDelayFail -= engine::Time::DeltaTime();
  if (isFail) {
    const glm::vec3 origin = transform()->position() + glm::vec3(0.0f, kFloorProbeLift, 0.0f);
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(origin, {0.0f, -1.0f, 0.0f}, hit, kFloorProbe + kFloorProbeLift,
                                 engine::LayerMask::GetMask({"Default"})) &&
        hit.collider->gameObject()->CompareTag("Ground")) {
      isFail = false;
      if (EnemyAnimationController* a = animController.Get()) a->PlayAnimStandUp();
      countDelayFail = kFailDelay;
    }
    if (isFail) return;
  }
  if (countDelayFail > 0.0f) return;
  engine::Rigidbody* body = rig.Get();
  if (body && body->velocity().y < kFailVelocity) {
    isFail = true;
    if (EnemyAnimationController* a = animController.Get()) a->PlayAnimFail();
  }
}

void EnemyController::Attack(bool isTrigger) {
  if (EnemyAnimationController* a = animController.Get()) a->PlayerAnimAttack(_attackName, isTrigger);
}

void EnemyController::DestroyBarriel() { isHasBarriel = false; }

engine::GameObject* EnemyController::Barriel() const {
  if (!isHasBarriel) return nullptr;
  for (EnemyBarriel* barrel : gameObject()->GetComponentsInChildren<EnemyBarriel>())
    if (barrel->enemy.Get() == this) return barrel->gameObject();
  return nullptr;
}

PlayerController* EnemyController::KillHero() const {
  if (PlayerController* seen = player.Get()) return seen;
  return PlayerController::Instance();
}

void EnemyController::OnHit(glm::vec3 direction, bool isPlayer) {
  // 1.-2. A dead enemy ignores blows; a barrel takes the first one.
  if (!isAlive) return;
  if (isHasBarriel) {
    if (isPlayer) {
      if (PlayerController* hero = PlayerController::Instance()) hero->OnShieldBack();
    }
    DestroyBarriel();
    return;
  }
  // 3.-4. Dead from this moment; the kill reactions.
  isAlive = false;
  PlayerController* hero = KillHero();
  if (!isTutorial) {
    VibrationController::VibrateShort();
    CameraShake::Instance()->shakeDuration = GameData::TimeCameraShake();
    if (hero) hero->ShowPerform();
  }
  // 5. Limp and out of the fight.
  auto* ragdoll = gameObject()->GetComponentInChildren<RagdollView>();
  if (engine::Rigidbody* body = rig.Get()) {
    body->useGravity = true;
    // With a ragdoll the limp body does the falling: the enemy's own body stays where it
    // died and stops colliding, so the limbs never fight the capsule they start inside.
    if (ragdoll) {
      body->isKinematic = true;
      body->detectCollisions = false;
    }
  }
  if (engine::GameObject* see = seeCollider.Get()) see->SetActive(false);
  engine::Tween::Kill(gameObject());
  if (engine::Animator* marker = animSpotted.Get()) marker->gameObject()->SetActive(false);
  gameObject()->SetLayer(engine::Physics::NameToLayer("EnemyDie"));
  // 6.-7. Thrown by the blow (to the right for a blow without direction).
  const bool undirected = glm::dot(direction, direction) < 1e-10f;
  timeHide = undirected ? kHideUndirected : kHideDirected;
  if (undirected) {
    if (engine::Rigidbody* body = rig.Get()) body->SetVelocity(glm::vec3(0.0f));
    if (ragdoll) ragdoll->ActiveRagdoll(1.0f, 1.0f);
    ShowBloodEffects(transform()->localScale().z);
  } else {
    OnDie();
    if (engine::Rigidbody* body = rig.Get()) body->SetVelocity(glm::vec3(0.0f));
    if (ragdoll) ragdoll->ActiveRagdoll(direction.x, 1.0f);
    ShowBloodEffects(direction.x);
  }
  // 8.-9. The grey fade on fresh death materials.
  countTimeAlive = kFadeSeconds;
  ApplyDeathMaterials();
  // 10.-11.
  if (hero) hero->PreCheckEnd();
  StartRoutine(HideAfterDeath());
}

void EnemyController::ApplyDeathMaterials() {
  const std::string path = "Material/EnemyDie" + std::to_string(enemyType);
  auto loaded = engine::Materials::Load(path);
  if (!loaded) {
    engine::Log::Error(name() + ": no death material: " + loaded.error());
    return;
  }
  const engine::SharedMaterial& asset = *loaded;
  engine::Transform* weaponRoot = weapon.Get();
  engine::Transform* markerRoot = animSpotted ? animSpotted->transform() : nullptr;
  // The body: the renderer the level names and every other part of the model with it, so the
  // whole figure greys together. The weapon gets its own copy.
  if (engine::Renderer* body = mesh.Get()) {
    enemyMar = std::make_shared<engine::Material>(*asset);
    enemyMar->SetFloat("_GrayFactor", kFadeStart);
    body->SetSharedMaterial(enemyMar);
    engine::Transform* model = animController ? animController->transform() : nullptr;
    if (model) {
      for (engine::Renderer* part : model->gameObject()->GetComponentsInChildren<engine::Renderer>(true)) {
        if (dynamic_cast<engine::ParticleSystem*>(part)) continue;
        if (Under(part->transform(), weaponRoot) || Under(part->transform(), markerRoot)) continue;
        part->SetSharedMaterial(enemyMar);
      }
    }
  }
  if (weaponRoot) {
    std::vector<engine::Renderer*> parts = weaponRoot->gameObject()->GetComponentsInChildren<engine::Renderer>(true);
    std::erase_if(parts, [](engine::Renderer* r) { return dynamic_cast<engine::ParticleSystem*>(r) != nullptr; });
    if (!parts.empty()) {
      weaponMar = std::make_shared<engine::Material>(*asset);
      weaponMar->SetFloat("_GrayFactor", kFadeStart);
      for (engine::Renderer* part : parts) part->SetSharedMaterial(weaponMar);
    }
  }
}

engine::Routine EnemyController::HideAfterDeath() {
  co_await engine::Wait(timeHide);
  engine::Transform* model = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
  if (model && model->childCount() > 1) engine::Tween::Scale(model->GetChild(1), glm::vec3(0.0f), kShrinkSeconds);
  co_await engine::Wait(timeHide);
  if (!isTutorial) {
    if (PlayerController* hero = KillHero()) hero->CheckEnd();
  }
  gameObject()->SetActive(false);
}

void EnemyController::ShowBloodEffects(float side) {
  if (!View::MapView::Instance()->isTutorial) {
    FxComboView::Instance()->OnCombo();
    UI::UIManager::Instance()->KillEnemy();
  }
  ControlPool* pool = ControlPool::Instance();
  const glm::vec3 at = transform()->position() + glm::vec3(0.0f, kFxLift, 0.0f);
  if (engine::Transform* blood = pool->CreatePoolByType(transform(), POOL_TYPE::FX_BLOOD)) {
    blood->SetParent(nullptr);
    blood->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    blood->SetLocalScale(side > 0.0f ? glm::vec3(1.0f) : glm::vec3(-1.0f, 1.0f, 1.0f));
    blood->SetPosition(at);
    StartEffect(blood);
  }
  if (engine::Transform* hit = pool->CreatePoolByType(transform(), POOL_TYPE::FX_HIT)) {
    hit->SetParent(nullptr);
    hit->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    hit->SetLocalScale(glm::vec3(1.0f));
    hit->SetPosition(at);
    StartEffect(hit);
  }
}

void EnemyController::HitPlayer(engine::Transform* playerNode) {
  if (!isAlive) return;
  state = 0;
  if (!playerNode) return;
  if (auto* hero = playerNode->gameObject()->GetComponent<PlayerController>()) hero->OnHit(transform()->position(), false);
}

void EnemyController::OnDie() {
  if (EnemyAnimationController* a = animController.Get()) a->PlayAnimDie();
  if (auto* capsule = gameObject()->GetComponent<engine::CapsuleCollider>()) capsule->height = kDeadCapsule;
}

void EnemyController::Test() { engine::Time::SetTimeScale(1.0f); }

}  // namespace Lumora::Controller
