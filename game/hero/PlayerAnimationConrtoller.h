// PlayerAnimationConrtoller: sits on the hero's skin model and owns what the hero shows while
// he aims: the aim pivot `direction` (its child `up` marks the aim), the arrow, the two web
// lines, and the animator poses.
//
//   anim->Init();                      // once the model is under the hero
//   anim->PlayAnimSee(int(idleState)); // "See1" (ground) .. "See4" (mid-air)
//   anim->StartRecord(zRotate);        // the aim pose at zRotate / 360 of the state
#pragma once

#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Behaviour.h"
#include "engine/tween/Tween.h"
#include "game/hero/HeroTypes.h"

namespace Lumora::Controller {

class PlayerAnimationConrtoller : public engine::Behaviour {
 public:
  /// The aim pivot; the hero turns it so its up axis points along the aim.
  engine::Ref<engine::Transform> direction;
  /// A point on the pivot's up axis: pivot -> up is the aim direction.
  engine::Ref<engine::Transform> up;
  /// Shown while the finger is down.
  engine::Ref<engine::GameObject> arrow;
  /// The web lines from the left and the right hand.
  engine::Ref<engine::GameObject> ropeLeft, ropeRight;
  /// The hands the web lines start from, and the lines' end points.
  engine::Ref<engine::Transform> startLeft, startRight, endLeft, endRight;
  /// The model's animator (found on the model when absent).
  engine::Ref<engine::Animator> animator;

  engine::Transform* Direction() const { return direction.Get(); }
  engine::Transform* Up() const { return up.Get(); }

  /// Takes the animator, hides the arrow and the web lines.
  void Init();
  /// Hides both web lines; OffActionRope the one in use. Both stop a line still travelling,
  /// so the move it carries never starts.
  void OffRope();
  void OffActionRope();
  /// The aiming pose for a rest state (1 ground, 2 wall, 3 ceiling, 4 mid-air).
  void PlayAnimSee(int idleState);
  void ActiveArrow(bool active);
  /// Poses the aim: the aiming state at normalised time zRotate / 360, mirrored when the
  /// hero faces left so the pose follows the finger on screen.
  void StartRecord(float zRotate);

  /// Runs when a fired web line reaches its end point (the hero's move starts then).
  std::function<void()> OnRopeGoEnd;
  /// Seconds a web line takes to travel `distance` from the hand: near or far speed, capped.
  static float RopeTravelTime(float distance);
  /// Fires the web line at `point` (world): the left hand's line from the ground, the right
  /// hand's otherwise; OnRopeGoEnd runs when it arrives.
  void SetRopeEndPoint(const glm::vec3& point, IDLE_STATE currentState);
  /// The line in use: LEFT or RIGHT.
  Lumora::Controller::Direction lineInUse() const { return line_; }
  /// The rest pose of a state (1 ground, 2 wall, 3 ceiling, 4 mid-air).
  void PlayAnimIdle(int state, bool skipBounce);
  void PlayAnimFailing();
  /// The surface-walk pose.
  void PlayMoveLine(DIRECTION dir);
  /// The swing pose of a flight by aim class (1 horizontal .. 4 down).
  void PlayAnimSwing(int rotState);
  /// The pose asked for last ("See1", "Idle3", "Swing1", "Walk0", "Fail"; "" at first).
  const std::string& poseState() const { return pose_; }
  /// The aiming state playing ("" before the first PlayAnimSee).
  const std::string& seeState() const { return seeState_; }

 private:
  void Pose(const std::string& state);

  std::string seeState_;
  std::string pose_;
  Lumora::Controller::Direction line_ = Lumora::Controller::Direction::LEFT;
  engine::TweenHandle ropeTween_;
};

}  // namespace Lumora::Controller
