/*
 * Runs a walker's patrol as a loop of scheduled steps: Move starts a tween to one mark, its
 * completion calls Turn, and Turn flips the direction and books the next Move after a pause.
 * Seeing the hero breaks the loop by killing both tween and pause, and PlayerExit starts it again.
 * A hit ends it and hands the shield over to physics. Update watches the hero's distance and
 * facing while alive, then drives the fade after death.
 */
#include "game/enemies/ShieldEnemy.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/content/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "game/enemies/EnemyAnimationController.h"
#include "game/hero/PlayerController.h"

using Lumora::Controller::ShieldEnemy;

LUMORA_COMPONENT(Lumora::Controller::ShieldEnemy, ShieldEnemy) {
  t.Base<Lumora::Controller::EnemyController>();
  t.Field("leftLimit", &ShieldEnemy::leftLimit);
  t.Field("rightLimit", &ShieldEnemy::rightLimit);
  t.Field("shield", &ShieldEnemy::shield);
  t.Field("VELOCITY", &ShieldEnemy::VELOCITY);
  t.Field("isMoveRight", &ShieldEnemy::isMoveRight);
}

namespace Lumora::Controller {

namespace {
/// The dropped shield's push (newtons over one physics step): against the blow, and up.
constexpr float kShieldSidePush = -60.0f;
constexpr float kShieldLift = 100.0f;
}  // namespace

void ShieldEnemy::Start() {
  // A mark still parented to the walker would travel with it, and later legs would aim at a
  // shifted point.
  if (engine::Transform* l = leftLimit.Get()) l->SetParent(nullptr);
  if (engine::Transform* r = rightLimit.Get()) r->SetParent(nullptr);
  EnemyController::Start();
  Move();
  if (EnemyAnimationController* a = animController.Get()) {
    if (isMoveRight)
      a->ShieldMove();
    else
      a->ShieldMoveBack();
  }
  // The body's capsule stays solid: the hero's target rays look past trigger volumes, and a
  // walker made of triggers alone would be aimed straight through to the wall behind it. The
  // shield's volumes stay triggers, so the rays still find the body behind the shield and the
  // hero's flight bounces off the shield before his body reaches the capsule.
  if (auto* capsule = gameObject()->GetComponent<engine::CapsuleCollider>()) capsule->isTrigger = false;
  if (engine::Transform* s = shield.Get()) {
    if (auto* mesh = s->gameObject()->GetComponent<engine::MeshCollider>()) mesh->SetEnabled(true);
    if (auto* box = s->gameObject()->GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
  }
}

// Clears any pending pause and running tween first, so one leg at a time drives the walker. The
// uniform scale undoes the mirrored z that Update may have left.
void ShieldEnemy::Move() {
  StopRoutine(moveCorountine);
  moveTween_.Kill();
  transform()->SetLocalScale(glm::vec3(scaleFactor));
  engine::Transform* mark = isMoveRight ? rightLimit.Get() : leftLimit.Get();
  if (!mark) return;
  glm::vec3 to = transform()->position();
  const float distance = std::abs(mark->position().x - to.x);
  to.x = mark->position().x;
  // At 0.5 m/s a 3 m leg takes 6 s; a 0.4 m leg would take 0.8 s and is stretched to 2 s, so short
  // legs run slower than VELOCITY.
  moveTween_ = engine::Tween::Move(transform(), to, std::max(distance / VELOCITY, kMinLegSeconds))
                   .Ease(engine::Ease::LINEAR)
                   .OnComplete([this] { Turn(); });
}

void ShieldEnemy::Turn() {
  const bool wasMovingRight = isMoveRight;
  isMoveRight = !isMoveRight;
  if (EnemyAnimationController* a = animController.Get()) {
    if (wasMovingRight)
      a->ShieldMoveBack();
    else
      a->ShieldMove();
  }
  // The direction has already flipped, so the delayed Move picks the opposite mark. An inactive
  // walker books no leg.
  if (gameObject()->activeInHierarchy()) moveCorountine = Invoke(kTurnPause, [this] { Move(); });
}

void ShieldEnemy::ChangeDirectionMove() {
  if (!isAlive) return;
  // The call may come in mid-leg or during a pause; a leftover pause would start the next leg too
  // early.
  moveTween_.Kill();
  StopRoutine(moveCorountine);
  Turn();
}

void ShieldEnemy::SeePlayer(engine::Transform* playerNode) {
  EnemyController::SeePlayer(playerNode);
  moveTween_.Kill();
  StopRoutine(moveCorountine);
  if (EnemyAnimationController* a = animController.Get()) a->ShieldIdle();
}

void ShieldEnemy::PlayerExit() {
  EnemyController::PlayerExit();
  if (!isAlive) return;
  if (EnemyAnimationController* a = animController.Get()) a->ReturnSpeed();
  // isMoveRight is unchanged since the stop, so the walk resumes towards the same mark, timed from
  // the present position.
  Move();
}

void ShieldEnemy::Update() {
  if (state == 0 && isAlive) FallCheck();
  if (state > 0 && isAlive) {
    PlayerController* hero = PlayerController::Instance();
    // A missing hero counts as out of range.
    if (!hero || glm::distance(hero->transform()->position(), transform()->position()) > distanceSee) {
      PlayerExit();
      return;
    }
    countTime += engine::Time::DeltaTime();
    if (countTime >= kFaceInterval) {
      countTime = 0.0f;
      const float s = scaleFactor;
      const bool heroRight = hero->transform()->position().x > transform()->position().x;
      // Unmirrored means facing the patrol direction. Walking right at x = 8 with the hero at x =
      // 5, the two flags differ and z becomes -s.
      transform()->SetLocalScale(heroRight == isMoveRight ? glm::vec3(s, s, s) : glm::vec3(s, s, -s));
    }
  }
  // The body fades alone: a walker carries no weapon.
  if (!isAlive && countTimeAlive > 0.0f) {
    countTimeAlive -= engine::Time::DeltaTime();
    const float t = std::max(countTimeAlive, 0.0f);
    // Gray rises as the timer runs out: 0.3 at t = 0.5, 0.65 at 0.25 and 1.0 at 0. The clamp keeps
    // the last frame from passing 1.0.
    if (enemyMar) enemyMar->SetFloat("_GrayFactor", 0.3f + (0.5f - t) * 2.0f * 0.7f);
  }
}

void ShieldEnemy::OnHit(glm::vec3 direction, bool isPlayer) {
  if (!isAlive) return;
  // Cancelling comes before the base call, so a timer started there is not wiped out.
  StopAllRoutines();
  CancelInvoke();
  moveTween_.Kill();
  EnemyController::OnHit(direction, isPlayer);
  engine::Transform* s = shield.Get();
  if (!s) return;
  s->SetParent(nullptr);
  s->gameObject()->SetLayer(engine::Physics::NameToLayer("EnemyDie"));
  if (auto* box = s->gameObject()->GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
  if (auto* mesh = s->gameObject()->GetComponent<engine::MeshCollider>()) {
    mesh->isTrigger = false;
    mesh->SetEnabled(true);
  }
  auto* body = s->gameObject()->GetComponent<engine::Rigidbody>();
  if (!body) body = s->gameObject()->AddComponent<engine::Rigidbody>();
  body->isKinematic = false;
  body->useGravity = true;
  // Or-ing keeps the constraints already set and holds the falling shield at its depth.
  body->constraints = body->constraints | engine::RigidbodyConstraints::FREEZE_POSITION_Z;
  body->AddForce({direction.x * kShieldSidePush, kShieldLift, 0.0f});
}

void ShieldEnemy::OnDisable() {
  engine::Transform* s = shield.Get();
  // Once detached, the shield no longer follows the walker's active state and must be hidden
  // separately.
  if (s && !s->IsChildOf(transform())) s->gameObject()->SetActive(false);
}

}  // namespace Lumora::Controller
