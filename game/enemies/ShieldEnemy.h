// ShieldEnemy: a walker behind a shield. It patrols between two marks (at least 2 s per leg,
// 0.3 s pause at each end), freezes while it sees the hero and turns its shield to him every
// 0.5 s. The hero bounces off the shield (tag "Shield"); a blow on its body kills it and the
// shield drops with its own physics.
//
//   walker->ChangeDirectionMove();    // a falling weight: turn round
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/enemies/EnemyController.h"

namespace Lumora::Controller {

class ShieldEnemy : public EnemyController {
 public:
  /// Seconds between facing checks while the hero is seen; the pause at each patrol end; the
  /// shortest leg.
  static constexpr float kFaceInterval = 0.5f;
  static constexpr float kTurnPause = 0.3f;
  static constexpr float kMinLegSeconds = 2.0f;

  /// level: the patrol marks (detached to world space at start).
  engine::Ref<engine::Transform> leftLimit, rightLimit;
  /// level: the shield, with a mesh volume and a box volume, tagged "Shield".
  engine::Ref<engine::Transform> shield;
  /// Patrol speed, metres per second.
  float VELOCITY = 0.5f;
  bool isMoveRight = true;
  /// The pending timed routine (the next leg after a pause).
  engine::RoutineHandle moveCorountine;

  void Start() override;
  void SeePlayer(engine::Transform* playerNode) override;
  void PlayerExit() override;
  void OnHit(glm::vec3 direction, bool isPlayer) override;
  void Update() override;
  void ChangeDirectionMove() override;
  void OnDisable() override;

  bool HasShield() const override { return true; }

  /// The next leg towards the mark of isMoveRight.
  void Move();

 private:
  /// At a mark (or turned round): the other way, and its walk.
  void Turn();

  engine::TweenHandle moveTween_;
};

}  // namespace Lumora::Controller
