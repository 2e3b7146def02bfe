// PlayerAnimationConrtoller: sits on the root of each skin model (the first child of the
// hero's node) and turns the hero's requests into states of the model's state machine
// (content/Anim/Hero.json). It poses the aim, shows the aim arrow, fires and retracts the two
// web lines (RopeBridge), drops the web splat where a web lands and plays the hit flash.
//
//   anim->Init();                          // once the model is under the hero
//   anim->PlayAnimSee(1);                  // trigger "see1", aim pose "Aim_Ground"
//   anim->StartRecord(zRotate);            // the aim pose at zRotate / 360 (mirrored facing left)
//   anim->SetRopeEndPoint(hit, IDLE_STATE::GROUND);   // OnRopeGoEnd runs when the web arrives
//   anim->PlayAnimSwing(1);                // trigger "swing1" through the trigger queue
//
// Triggers that must not be lost go through a queue: one fires at once, each fired trigger
// holds the state machine for at least 0.25 real seconds, and at most one waits (a newer
// request replaces the waiting one). While the finger is up a watchdog re-sets the rest
// trigger every 0.5 s when the clip playing does not match it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/routine/Behaviour.h"
#include "engine/tween/Tween.h"
#include "game/hero/HeroTypes.h"
#include "game/hero/RopeBridge.h"

namespace Lumora::Controller {

class PlayerController;

class PlayerAnimationConrtoller : public engine::Behaviour {
 public:
  // ---- set on the model asset ---------------------------------------------------------------
  /// The model's main state machine.
  engine::Ref<engine::Animator> anim;
  /// The aim pivot; the hero turns it so its up axis points along the aim.
  engine::Ref<engine::Transform> direction;
  /// A point on the pivot's up axis: pivot -> up is the aim direction.
  engine::Ref<engine::Transform> up;
  /// The aim arrow; its first child is the visible arrow, pointing up at rotation 0.
  engine::Ref<engine::Transform> arrow;
  /// The hit-flash overlay; the first child of its node carries the skin's mesh.
  engine::Ref<engine::Animator> animHit;
  /// The skin's mesh, whose material a PvP defeat replaces.
  engine::Ref<engine::MeshRenderer> meshRenderer;
  /// The web lines of the left and the right hand.
  engine::Ref<RopeBridge> ropeL, ropeR;

  /// Runs when a fired web line reaches its end point (the hero's move starts then).
  std::function<void()> OnRopeGoEnd;

  engine::Transform* Direction() const { return direction.Get(); }
  engine::Transform* Up() const { return up.Get(); }

  // ---- set-up -------------------------------------------------------------------------------
  /// Detaches both lines' end points (they move in world space), hides both lines, takes the
  /// hero from the parent node and plays the first pose "Aim_Ground_Idle".
  void Init();

  // ---- requests -----------------------------------------------------------------------------
  /// Rest on a surface: 1 ground, 2 wall, 3 ceiling; 4 in mid-air only hides the arrow and
  /// the lines; 0 only ends the aim pose. On a wall `skipBounce` rests without the bounce.
  void PlayAnimIdle(int state, bool skipBounce);
  /// The swing of a flight by aim class (1 horizontal .. 4 down); `showRope` shows the left
  /// hand's line for 1..3 and the right hand's for 4.
  void PlayAnimSwing(int state, bool showRope = true);
  /// The strike 1..3: rebinds the state machine, plays "Attack_0<state>", the hero's body
  /// takes the matching attack shape.
  void PlayAnimAttack(int state);
  /// The aim from a surface (1 ground, 2 wall, 3 ceiling) or mid-air (4); shows the arrow.
  void PlayAnimSee(int state);
  void PlayAnimDie();
  /// Cross-fades to the fall over 0.2 s.
  void PlayAnimFailing();
  /// The surface walk: along the ground, along the ceiling, up or down a wall.
  void PlayMoveLine(DIRECTION dir);
  /// Queues a trigger (see the header comment).
  void PlayAnim(const std::string& triggerName);
  /// Poses the aim at `value` degrees (counter-clockwise from up) and turns the arrow along it.
  void StartRecord(float value);
  void ActiveArrow(bool isActive);
  /// Ends the aim pose without other changes.
  void StopControl();

  // ---- web lines ----------------------------------------------------------------------------
  /// Hides both lines and stops the tweens on their nodes.
  void OffRope();
  /// Stops the tweens on both end points.
  void OffActionRope();
  /// Makes the line of `dir` the current one and shows it; the other is hidden.
  void ActiveRope(Lumora::Controller::Direction dir);
  /// Seconds a web line takes to travel `distance` from the hand: near or far speed, capped.
  static float RopeTravelTime(float distance);
  /// Fires the web at `point` (world): the left hand's line from the ground, the right hand's
  /// otherwise; OnRopeGoEnd runs when it arrives, then the web splat when `isCreateFxWeb`.
  /// The hero plays the "WebSwing" sound himself.
  void SetRopeEndPoint(const glm::vec3& point, IDLE_STATE currentState, bool isCreateFxWeb = true);
  /// Retracts the fired line over `time`; with a pullObject (not a shield walker) pulls it to
  /// the hero at the hero's speed times PullSpeed and marks the hero pulling.
  void RopePullBack(float time, const glm::vec3& targetPoint, engine::GameObject* pullObject);
  /// The line in use: LEFT or RIGHT.
  Lumora::Controller::Direction lineInUse() const { return line_; }

  // ---- look ---------------------------------------------------------------------------------
  /// The hit flash of the PvP mode on or off (changes closer than 0.1 s are ignored).
  void OnHit(bool enable);
  void SetSpeed(float speed);
  /// Back to normal animation speed after a slow motion (only while it is above 0).
  void UpdateSpeed();
  /// Rebinds the state machine (the rig back in its bind pose, default state).
  void ResetAnim();
  /// Swaps the hands the aim arrow is held in.
  void SetFlip(bool flip) { isFlip = flip; }
  /// The skinned mesh on the first child of animHit's node.
  engine::MeshRenderer* GetMesh() const;
  engine::MeshRenderer* GetPlayerMesh() const { return meshRenderer.Get(); }
  /// animHit's node.
  engine::GameObject* GetModel() const;

  // ---- what the model shows (tests, scenario dumps) -----------------------------------------
  /// The state asked for last ("idle1", "see2", "swing3", "attack1", "die" ... "" at first).
  const std::string& poseState() const { return currentNameAnim; }
  const std::string& lastName() const { return lastNameAnim; }
  /// The last trigger fired from the queue.
  const std::string& lastTrigger() const { return lastPlayAnimName; }
  /// The aim pose in use ("Aim_Ground" .. "Aim_Air"; "" until the first aim).
  const std::string& aimPose() const { return animationName; }
  const std::vector<std::string>& queue() const { return listCacheAnim; }
  float aimValue() const { return targetValue; }
  bool isHitFlash() const { return isOnHit; }
  /// Whether StartRecord drives the pose (until a rest, swing, walk or StopControl).
  bool isAiming() const { return aiming_; }
  RopeBridge* currentRope() const { return _currentRope.Get(); }

  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void FireFirst(bool fromTimer);
  void PointArrow();
  void SetBodyShape(COLLIDER_TYPE type);
  void ClearQueue();
  void HideRopes();
  void CreateFxWeb();
  /// Whether the clip playing on layer 0 shows what `lastNameAnim` asks for.
  bool ClipMatches(const std::string& clip) const;
  PlayerController* Hero() const;

  std::string animationName;
  float targetValue = 0.0f;
  engine::Ref<RopeBridge> _currentRope, _otherRope;
  std::string currentNameAnim = "idle1";
  std::string lastNameAnim;
  std::string lastPlayAnimName;
  bool isFlip = false;
  std::vector<std::string> listCacheAnim;
  float countTimeCheck = 0.0f;
  float countTimePlayAnim = -1000.0f;
  engine::RoutineHandle cacheCoroutine;
  engine::Ref<PlayerController> controller;
  float countTimeMove = 0.0f, totalTimeMove = 0.0f, ropeLength = 0.0f;
  float countTimeCheckAnim = 0.0f;
  bool isCheckAnim = true;
  bool isOnHit = false;
  float cacheTimeHit = -1000.0f;
  bool aiming_ = false;  // the aim pose is being driven by StartRecord
  Lumora::Controller::Direction line_ = Lumora::Controller::Direction::LEFT;
  engine::TweenHandle ropeTween_;
  engine::TweenHandle segTween_;
  std::vector<engine::Ref<engine::Transform>> detached_;  // the lines' end points, in the world
};

}  // namespace Lumora::Controller
