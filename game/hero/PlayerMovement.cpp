// The hero's moves: what a release does (walk along the surface he stands on, or fly to
// another), the web line's arrival, landing on surfaces by contact, falling and the hero's
// hold on the global time scale.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/core/GameData.h"
#include "game/core/LevelItems.h"
#include "game/hero/PlayerController.h"
#include "game/hero/ReferenceENV.h"
#include "game/services/SoundManager.h"

namespace Lumora::Controller {

namespace {
/// Seconds before a flight's end that the landing pose starts.
constexpr float kEarlyLandingPose = 0.15f;
/// Flights of a slow-moving hero take this many times as long.
constexpr float kSlowMoveFactor = 2.5f;
/// Units per second the hero drifts down once the in-air slow motion ran out.
constexpr float kDriftDown = 4.0f;
}  // namespace

// Move tweens are keyed to the transform, so a new touch or flight has to clear that key or the
// old tween would go on setting the position.
void PlayerController::StopMoveTweens() {
  engine::Tween::Kill(gameObject()->transform());
  engine::Tween::Kill(gameObject());
}

// During a stun the wanted layer is only noted in cacheLayer and the object's own layer is left
// alone. Update scans for foes only on "PlayerMove", so this switch also turns that scan on and
// off.
void PlayerController::SetMoveLayer(bool moving) {
  if (!isChangeLayer) return;
  cacheLayer = moving ? "PlayerMove" : "Player";
  if (!isOnHit) gameObject()->SetLayer(engine::Physics::NameToLayer(cacheLayer));
}

void PlayerController::PlayMoveLine(DIRECTION dir) {
  if (engine::Rigidbody* body = rig.Get()) body->SetVelocity(glm::vec3(0.0f));
  if (PlayerAnimationConrtoller* anim = animController.Get()) anim->PlayMoveLine(dir);
}

// Chooses a strike, a walk or a flight, but starts none of them: the choice is stored in
// moveAction and runs from OnRopeGoEnd when the web line arrives. The animation controller must
// exist, which OnInputUp checks before calling.
void PlayerController::FireWeb() {
  PlayerAnimationConrtoller* anim = animController.Get();
  engine::Transform* node = gameObject()->transform();
  const glm::vec3 here = node->position();
  // An enemy or crate under the aim takes precedence over a rock or switch.
  if (itemTarget && !enemyTarget && (itemTarget->CompareTag("Rock") || itemTarget->CompareTag("Switch"))) {
    // The hero stays where he is; the web strikes the rock or flips the switch.
    const bool rock = itemTarget->CompareTag("Rock");
    // Held as a Ref of its own, because a new aim may change itemTarget before the web arrives and
    // the object may be gone by then.
    engine::Ref<engine::GameObject> item = itemTarget;
    moveAction = [this, rock, item] {
      if (PlayerAnimationConrtoller* a = animController.Get()) a->OffRope();
      // Judged on arrival, not at release, since the hero's state can change while the web is on
      // its way.
      const bool onSurface = actionState == ACTION_STATE::IDLE || actionState == ACTION_STATE::SEE;
      if (engine::GameObject* target = item.Get()) {
        if (rock) {
          engine::Transform* holder = target->transform()->parent();
          if (auto* cracking = holder ? holder->gameObject()->GetComponent<View::LevelRock>() : nullptr)
            cracking->OnHit();
        } else if (auto* gate = target->GetComponent<View::LevelSwitch>()) {
          gate->ChangeState();
        }
      }
      // A rock strike ends in the rest pose even if isFail is set, and EndMove then clears it. A
      // switch strike during a fall lets the fall go on.
      if (rock ? onSurface : onSurface && !isFail)
        EndMove(false, true);
      else
        Failing();
    };
    if (!isBot) SoundManager::Instance()->Play("WebSwing");
    anim->SetRopeEndPoint(hitPoint, idleState, false);
    return;
  }
  checkSpecial = false;
  float moveTime = 0.0f;
  const bool onSurface = actionState == ACTION_STATE::IDLE || actionState == ACTION_STATE::SEE;
  // Aiming at the surface he already rests on gives a walk. From the air even that same surface is
  // reached by a flight.
  if (targetObject.Get() == lastTarget.Get() && onSurface) {
    if (idleState == IDLE_STATE::GROUND || idleState == IDLE_STATE::CELING) {
      moveTime =
          std::min(std::abs(targetPoint.x - here.x) / GameData::SpeedMoveOnPlane(), GameData::TimeMaxCharacterMove());
      actionState = ACTION_STATE::IDLE;
      checkSpecial = true;
      RotatePlayer();
      if (enemyTarget) {
        anim->PlayAnimSwing(1);
      } else {
        anim->PlayAnimIdle(0, false);
        const bool ceiling = idleState == IDLE_STATE::CELING;
        if (ceiling && trail) trail->transform()->SetLocalPosition({0.0f, 0.83f, 0.0f});
        PlayMoveLine(ceiling ? DIRECTION::HORIZONTAL_TOP : DIRECTION::HORIZONTAL_BOTTOM);
        if (trail) trail->SetActive(false);
        // Without an enemy the time worked out from the distance is dropped for a fixed one, so a
        // longer walk is a faster one: 6 units along the ground in 0.3 s is 20 units per second.
        moveTime = ceiling ? 1.0f : 0.3f;
      }
      const float dx = targetPoint.x - here.x;
      direction = std::abs(dx) < 1e-5f ? glm::vec3(0.0f) : glm::vec3(dx > 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f);
      moveAction = [this, moveTime] {
        isFail = false;
        if (enemyTarget)
          if (PlayerAnimationConrtoller* a = animController.Get()) a->RopePullBack(moveTime, targetPoint, enemyTarget.Get());
        SetMoveLayer(true);
        isMove = true;
        if (endPvp) return;
        // Only x changes, so he keeps his present height along the floor or ceiling.
        glm::vec3 to = gameObject()->transform()->position();
        to.x = targetPoint.x;
        engine::Tween::Move(gameObject()->transform(), to, moveTime).Ease(engine::Ease::LINEAR).OnComplete([this] {
          if (isGameOver) return;
          if (trail) trail->SetActive(true);
          PlayAnimIdle(false);
          SetMoveLayer(false);
          isMove = false;
        });
      };
    } else if (idleState == IDLE_STATE::WALL) {
      moveTime =
          std::min(std::abs(targetPoint.y - here.y) / GameData::SpeedMoveOnPlane(), GameData::TimeMaxCharacterMove());
      actionState = ACTION_STATE::IDLE;
      checkSpecial = true;
      RotatePlayer();
      if (enemyTarget) {
        anim->PlayAnimSwing(1);
      } else {
        anim->PlayAnimIdle(0, false);
        if (targetPoint.y > here.y) {
          PlayMoveLine(DIRECTION::UP);
          // A climb lasts at least 0.7 s: a computed 0.4 becomes 0.7, while 0.9 stays. The way
          // down is a fixed 0.3 s.
          moveTime = std::max(moveTime, 0.7f);
        } else {
          PlayMoveLine(DIRECTION::DOWN);
          moveTime = 0.3f;
        }
      }
      const float dy = targetPoint.y - here.y;
      direction = std::abs(dy) < 1e-5f ? glm::vec3(0.0f) : glm::vec3(0.0f, dy > 0.0f ? 1.0f : -1.0f, 0.0f);
      moveAction = [this, moveTime] {
        isFail = false;
        if (PlayerAnimationConrtoller* a = animController.Get()) {
          a->OffRope();
          a->OffActionRope();
        }
        SetMoveLayer(true);
        isMove = true;
        if (PlayerAnimationConrtoller* a = animController.Get()) a->RopePullBack(moveTime, targetPoint, enemyTarget.Get());
        if (endPvp) return;
        glm::vec3 to = gameObject()->transform()->position();
        to.y = targetPoint.y;
        engine::Tween::Move(gameObject()->transform(), to, moveTime).Ease(engine::Ease::LINEAR).OnComplete([this] {
          if (trail) trail->SetActive(true);
          if (isGameOver) return;
          PlayAnimIdle(true);
          SetMoveLayer(false);
          isMove = false;
        });
      };
    }
  }
  // Has to come before the state is set to FLY below, because PlayAnimIdle can put actionState
  // back to IDLE.
  if (!enemyTarget && !checkSpecial) PlayAnimIdle(false);
  if (checkSpecial) {
    if (enemyTarget) PlayAnimAttack();
  } else {
    actionState = ACTION_STATE::FLY;
    const glm::vec3 toTarget = targetPoint - here;
    const float distance = glm::length(toTarget);
    moveTime = distance / GameData::MoveSpeed();
    StopMoveTweens();
    // Until EndMove sets this again, PlayAnimIdle poses him for nextState instead of the surface
    // he is leaving.
    checkCollision = false;
    direction = distance > 1e-5f ? toTarget / distance : glm::vec3(0.0f);
    // The cap makes far targets faster, not later. With a speed of 20 and a cap of 1 s, 30 units
    // would need 1.5 s but are covered in 1 s.
    moveTime = std::min(moveTime, GameData::TimeMaxCharacterMove());
    moveAction = [this, moveTime] {
      RotatePlayer();
      SetMoveLayer(true);
      isMove = true;
      if (PlayerAnimationConrtoller* a = animController.Get()) a->RopePullBack(moveTime, targetPoint, enemyTarget.Get());
      if (nextState == IDLE_STATE::CELING || nextState == IDLE_STATE::GROUND) {
        const int pose = nextState == IDLE_STATE::CELING ? 3 : 1;
        // The handle is kept so that a touch or release can cancel the pose. For a moveTime of 0.6
        // s it starts after 0.45 s.
        quickAnimCoroutine = Invoke(moveTime - kEarlyLandingPose, [this, pose] {
          if (PlayerAnimationConrtoller* a = animController.Get()) a->PlayAnimIdle(pose, false);
        });
      }
      isFail = false;
      // In AIR, UpdateMotion no longer zeroes the velocity every frame as it does on the ground or
      // ceiling.
      idleState = IDLE_STATE::AIR;
      const float flightTime = isSlowMove ? moveTime * kSlowMoveFactor : moveTime;
      if (!endPvp) {
        if (trail) trail->SetActive(true);
        engine::Tween::Move(gameObject()->transform(), targetPoint, flightTime)
            .Ease(engine::Ease::LINEAR)
            .OnComplete([this] {
              if (isGameOver) return;
              SetMoveLayer(false);
              isMove = false;
              // Set before EndMove, which picks the rest pose from idleState and does nothing at
              // all in TURN_BACK.
              idleState = nextState;
              EndMove(true, true);
              // Only ground landings are remembered; a wall or ceiling leaves the earlier place in
              // force.
              if (idleState == IDLE_STATE::GROUND) {
                cachePos = gameObject()->transform()->position();
                cacheLastTarget = targetObject;
                cacheIdle = idleState;
              }
            });
      }
      if (isAttack) {
        PlayAnimAttack();
      } else if (!(nextState == IDLE_STATE::CELING && moveTime < 0.25f)) {
        if (PlayerAnimationConrtoller* a = animController.Get()) a->PlayAnimSwing(static_cast<int>(rotState));
      }
    };
  }
  if (!isBot) SoundManager::Instance()->Play("WebSwing");
  // Comes last, so that moveAction is already in place when the line reports its arrival.
  anim->SetRopeEndPoint(hitPoint, idleState);
}

// The action is moved out and the member cleared before the call, so a second arrival finds
// nothing to run and the action may itself store a new one.
void PlayerController::OnRopeGoEnd() {
  std::function<void()> action = std::move(moveAction);
  moveAction = nullptr;
  if (action) action();
}

void PlayerController::EndMove(bool isRotate, bool setLast) {
  if (idleState == IDLE_STATE::TURN_BACK) return;
  checkCollision = true;
  if (engine::Rigidbody* body = rig.Get()) {
    body->SetVelocity(glm::vec3(0.0f));
    body->useGravity = false;
  }
  SetMoveLayer(false);
  isMove = false;
  // After a rock or switch strike he has not changed surface, so lastTarget stays.
  if (setLast && targetObject && !itemTarget) lastTarget = targetObject;
  PlayAnimIdle(false);
  if (isRotate) RotatePlayer();
  // Cleared only after PlayAnimIdle, which needs isFail to bring a falling hero out of SEE_AIR;
  // cleared earlier, he would keep the hanging pose.
  isFail = false;
}

void PlayerController::PlayAnimIdle(bool skipBounce) {
  engine::Rigidbody* body = rig.Get();
  if (body) body->SetVelocity(glm::vec3(0.0f));
  PlayerAnimationConrtoller* anim = animController.Get();
  if (!isFail && actionState == ACTION_STATE::SEE_AIR) {
    if (anim) anim->PlayAnimIdle(4, skipBounce);
    return;
  }
  actionState = ACTION_STATE::IDLE;
  if (anim) anim->PlayAnimIdle(static_cast<int>(checkCollision ? idleState : nextState), skipBounce);
  // Stops the body a second time, clearing speed gained in the 0.1 s since.
  Invoke(0.1f, [this] {
    if (engine::Rigidbody* b = rig.Get()) b->SetVelocity(glm::vec3(0.0f));
  });
}

// Setting isFail keeps UpdateMotion from stopping the body and lets LandingCheck accept ground
// that was never aimed at. VelocityFail is used as it is, sign included.
void PlayerController::Failing() {
  if (trail) trail->SetActive(false);
  isFail = true;
  if (engine::Rigidbody* body = rig.Get()) body->SetVelocity({0.0f, GameData::VelocityFail(), 0.0f});
  idleState = IDLE_STATE::AIR;
  if (PlayerAnimationConrtoller* anim = animController.Get()) anim->PlayAnimFailing();
}

void PlayerController::UpdateMotion() {
  engine::Rigidbody* body = rig.Get();
  if (!body) return;
  if ((idleState == IDLE_STATE::GROUND || idleState == IDLE_STATE::CELING) && countTimeSlowmotion <= 0.0f && !isFail)
    body->SetVelocity(glm::vec3(0.0f));
  if (body->velocity().z > 0.0f) body->SetVelocity(glm::vec3(0.0f));
  if (countTimeSlowmotion > 0.0f) {
    const float scale = engine::Time::TimeScale();
    // DeltaTime is already slowed, so dividing by the scale gives real seconds: 0.004 at scale 0.2
    // is 0.02. A scale of zero would divide by zero, hence the other clock.
    countTimeSlowmotion -= scale > 0.0f ? engine::Time::DeltaTime() / scale : engine::Time::UnscaledDeltaTime();
    // Reached once per slow motion, as the countdown is skipped from then on. With gravity off the
    // drift stays even; the time scale is not restored here.
    if (countTimeSlowmotion <= 0.0f) {
      body->SetVelocity({0.0f, -kDriftDown, 0.0f});
      body->useGravity = false;
    }
  }
}

void PlayerController::LandingCheck(const engine::Collision& collision) {
  engine::GameObject* surface = collision.gameObject;
  if (!surface) return;
  if (isGameOver || isOnHit) {
    // Replayed by EndOnHit when the stun ends.
    cacheENV = collision;
    cacheENVObject_ = surface;
    return;
  }
  cacheENV.reset();
  cacheENVObject_.Reset();
  // Read now because the branches below overwrite idleState.
  const bool knockedBack = idleState == IDLE_STATE::TURN_BACK;
  if (surface != targetObject.Get() && !isFail && !knockedBack) return;
  // Contacts are passed over while the finger is down; OnCollisionStay brings them again after the
  // release.
  if (isInputDown) return;
  engine::Transform* node = gameObject()->transform();
  // Accepts a surface once, so repeated stay contacts do not land him again. It records lastTarget
  // itself, which is why the EndMove calls below pass false for setLast.
  auto claim = [&] {
    if (surface == lastTarget.Get()) return false;
    lastTarget = surface;
    if (!checkSpecial) targetObject.Reset();
    return true;
  };
  auto snap = [&] {
    if (PlayerCheck* probe = playerCheck.Get()) {
      probe->OnCheckLimit(node->position());
      node->SetPosition(probe->gameObject()->transform()->position());
    }
  };
  if (surface->CompareTag("Ground")) {
    if (!claim()) return;
    if (nextState == IDLE_STATE::GROUND || knockedBack || isFail) {
      idleState = IDLE_STATE::GROUND;
      snap();
      EndMove(true, false);
      cachePos = node->position();
      cacheIdle = IDLE_STATE::GROUND;
      cacheLastTarget = surface;
    }
  } else if (surface->CompareTag("Wall")) {
    if (!claim()) return;
    if (nextState == IDLE_STATE::WALL || knockedBack) {
      const ReferenceENV* env = surface->GetComponent<ReferenceENV>();
      const bool right = env && env->envType == ENV_TYPE::WALL_RIGHT;
      const float facing = right ? 1.0f : -1.0f;
      node->SetLocalScale({1.0f, 1.0f, facing});
      // Any angle on the proper side of 180 would do: RotatePlayer, run by EndMove, turns him
      // right for 200 and left for 100, matching the facing just set.
      zRotate = right ? 200.0f : 100.0f;
      if (engine::Image* bar = imgHp.Get()) {
        if (engine::Transform* holder = bar->gameObject()->transform()->parent())
          holder->SetLocalScale({0.01f * facing, 0.01f, 0.01f});
      }
      if (PlayerCheck* probe = playerCheck.Get()) probe->SetPositionPlayerOnWall(*node);
      EndMove(true, false);
    }
  } else if (surface->CompareTag("Celing")) {
    if (!claim()) return;
    if (nextState == IDLE_STATE::CELING || knockedBack) {
      idleState = IDLE_STATE::CELING;
      snap();
      engine::Log::Line("2222222");
      EndMove(true, false);
    }
  }
}

}  // namespace Lumora::Controller
