#include "game/hero/PlayerAnimationConrtoller.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/content/Reflect.h"
#include "game/core/GameData.h"

LUMORA_COMPONENT(Lumora::Controller::PlayerAnimationConrtoller, PlayerAnimationConrtoller) {
  using Lumora::Controller::PlayerAnimationConrtoller;
  t.Field("direction", &PlayerAnimationConrtoller::direction);
  t.Field("up", &PlayerAnimationConrtoller::up);
  t.Field("arrow", &PlayerAnimationConrtoller::arrow);
  t.Field("ropeLeft", &PlayerAnimationConrtoller::ropeLeft);
  t.Field("ropeRight", &PlayerAnimationConrtoller::ropeRight);
  t.Field("startLeft", &PlayerAnimationConrtoller::startLeft);
  t.Field("startRight", &PlayerAnimationConrtoller::startRight);
  t.Field("endLeft", &PlayerAnimationConrtoller::endLeft);
  t.Field("endRight", &PlayerAnimationConrtoller::endRight);
  t.Field("animator", &PlayerAnimationConrtoller::animator);
}

namespace Lumora::Controller {

void PlayerAnimationConrtoller::Init() {
  if (!animator) animator = gameObject()->GetComponentInChildren<engine::Animator>();
  ActiveArrow(false);
  OffRope();
  OffActionRope();
}

void PlayerAnimationConrtoller::OffRope() {
  ropeTween_.Kill();
  if (engine::GameObject* line = ropeLeft.Get()) line->SetActive(false);
  if (engine::GameObject* line = ropeRight.Get()) line->SetActive(false);
}

void PlayerAnimationConrtoller::OffActionRope() {
  ropeTween_.Kill();
  if (engine::GameObject* line = (line_ == Direction::LEFT ? ropeLeft : ropeRight).Get()) line->SetActive(false);
}

float PlayerAnimationConrtoller::RopeTravelTime(float distance) {
  const float speed =
      distance < GameData::DistanceCheckRopeFar() ? GameData::SpeedRopeNear() : GameData::SpeedRopeFar();
  return std::min(distance / speed, GameData::TimeMaxRopeMove());
}

void PlayerAnimationConrtoller::SetRopeEndPoint(const glm::vec3& point, IDLE_STATE currentState) {
  line_ = currentState == IDLE_STATE::GROUND ? Direction::LEFT : Direction::RIGHT;
  const bool left = line_ == Direction::LEFT;
  ActiveArrow(false);
  engine::Transform* start = (left ? startLeft : startRight).Get();
  engine::Transform* end = (left ? endLeft : endRight).Get();
  engine::Transform* other = (left ? endRight : endLeft).Get();
  const glm::vec3 from = start ? start->position() : gameObject()->transform()->position();
  ropeTween_.Kill();
  if (engine::GameObject* line = (left ? ropeLeft : ropeRight).Get()) line->SetActive(true);
  if (other) other->SetPosition(point);
  auto arrive = [this] {
    if (OnRopeGoEnd) OnRopeGoEnd();
  };
  const float travel = RopeTravelTime(glm::distance(from, point));
  if (!end) {
    ropeTween_ = engine::Tween::To(gameObject(), 0.0f, 1.0f, travel, [](float) {});
    ropeTween_.OnComplete(arrive);
    return;
  }
  engine::Tween::Kill(end);
  end->SetPosition(from);
  ropeTween_ = engine::Tween::Move(end, point, travel);
  ropeTween_.OnComplete(arrive);
}

void PlayerAnimationConrtoller::Pose(const std::string& state) {
  pose_ = state;
  if (engine::Animator* a = animator.Get()) a->Play(state, -1, 0.0f);
}

void PlayerAnimationConrtoller::PlayAnimIdle(int state, bool) {
  seeState_.clear();
  ActiveArrow(false);
  Pose("Idle" + std::to_string(state));
}

void PlayerAnimationConrtoller::PlayAnimFailing() { Pose("Fail"); }

void PlayerAnimationConrtoller::PlayMoveLine(DIRECTION dir) { Pose("Walk" + std::to_string(static_cast<int>(dir))); }

void PlayerAnimationConrtoller::PlayAnimSwing(int rotState) {
  seeState_.clear();
  Pose("Swing" + std::to_string(rotState));
}

void PlayerAnimationConrtoller::PlayAnimSee(int idleState) {
  seeState_ = "See" + std::to_string(idleState);
  Pose(seeState_);
}

void PlayerAnimationConrtoller::ActiveArrow(bool active) {
  if (engine::GameObject* a = arrow.Get()) a->SetActive(active);
}

void PlayerAnimationConrtoller::StartRecord(float zRotate) {
  engine::Animator* a = animator.Get();
  if (!a || seeState_.empty()) return;
  float t = zRotate / 360.0f;
  // The hero's node is mirrored by his facing; so is the pose.
  const engine::Transform* hero = gameObject()->transform()->parent();
  if (hero && hero->localScale().z < 0.0f) t = 1.0f - t;
  a->Play(seeState_, -1, t);
}

}  // namespace Lumora::Controller
