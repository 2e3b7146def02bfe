// PlayerController: the hero. He rests on a surface, aims while the finger is down (the aim
// picks, every frame, the surface, the rock or switch and the enemy or crate under it by three
// rays) and acts when it lifts. Screens, enemies and objects reach him through Instance().
//
//   if (auto* hero = PlayerController::Instance()) hero->isStartGame = true;   // play begins
//   hero->StartGame();                                                         // the level's start signal
//
// The overridable operations are virtual so the PvP rival and the Christmas hero can derive;
// the base calls them through the vtable too.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/routine/Behaviour.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/hero/HeroTypes.h"
#include "game/hero/PlayerAnimationConrtoller.h"
#include "game/hero/PlayerCheck.h"

namespace Lumora::Controller {

class PlayerController : public engine::Behaviour {
 public:
  /// The player's hero: the last created controller that is not a bot; null when the
  /// level has none.
  static PlayerController* Instance() { return instance_.Get(); }

  /// The level is lost: the hero stops taking input. Cleared by a reload (MapView::ClickReset).
  static inline bool isGameOver = false;

  // ---- set in the level -------------------------------------------------------------------
  engine::Ref<engine::GameObject> trail;
  std::vector<engine::Ref<engine::Transform>> checkPoint;
  engine::Ref<PlayerCheck> playerCheck;
  engine::Ref<engine::GameObject> lbName;
  /// The PvP health bar (may be absent); its parent is mirrored with the hero.
  engine::Ref<engine::Image> imgHp;
  /// This controller is a computer-driven PvP rival: no touches, never the Instance, never
  /// changes the global time scale.
  bool isBot = false;
  /// Flights take 2.5 times as long.
  bool isSlowMove = false;
  /// While moving the hero is on "PlayerMove", back on "Player" on arrival.
  bool isChangeLayer = true;
  /// A marker moved to every aim hit point (may be absent).
  engine::Ref<engine::Transform> hitTrans;
  bool noBomAttack = false;
  /// PvP hit points.
  int32_t hp = 3;

  // ---- state ------------------------------------------------------------------------------
  ACTION_STATE actionState = ACTION_STATE::IDLE;
  ROTATE_STATE rotState = ROTATE_STATE::HORIZONTAL;
  /// The aim angle, degrees in [0, 360) from straight up, counter-clockwise (270 = right).
  float zRotate = 0.0f;
  /// Screen pixels: the aim origin and the touch-down point.
  glm::vec3 posClick{0.0f}, checkClick{0.0f};
  /// Where the hero will stand after the move; where the web line attaches (world).
  glm::vec3 targetPoint{0.0f}, hitPoint{0.0f};
  /// The unit direction of the current or last move.
  glm::vec3 direction{1.0f, 0.0f, 0.0f};
  engine::Ref<engine::GameObject> targetObject, lastTarget, itemTarget;
  bool isAttack = false;
  /// Seconds left of the in-air slow motion; unscaled seconds since the finger went down.
  float countTimeSlowmotion = 0.0f;
  float countTimeHover = 0.0f;
  bool isShield = false, isPull = false, isInputDown = false, isWin = false, isFail = false;
  bool isShowPerform = false, isMove = false, canControl = true, checkSpecial = false, isStart = false;
  /// Play has begun (set by the screen flow, or by the tutorial in a tutorial room).
  bool isStartGame = false;
  bool isOnHit = false, endPvp = false;
  /// The global time scale this hero set last; real seconds spent with it below 1.
  float timeScale = 1.0f;
  float countTimeCheckTimeScale = 0.0f;
  /// What runs when the fired web line reaches its end point.
  std::function<void()> moveAction;
  /// The layer to return to after a stun.
  std::string cacheLayer = "Player";
  glm::vec3 cachePos{0.0f};
  engine::Ref<engine::GameObject> cacheLastTarget;
  /// Shield re-trigger cool-down, seconds of game time.
  float timeCheckStay = 0.0f;
  /// The enemy or boss that slowed time in the about-to-hit scan.
  engine::Ref<engine::GameObject> enemyAboutAttack;
  /// A surface contact that arrived while stunned or after the level ended; replayed by EndOnHit.
  std::optional<engine::Collision> cacheENV;

  // ---- reading ----------------------------------------------------------------------------
  ACTION_STATE ActionState() const { return actionState; }
  IDLE_STATE IdleState() const { return idleState; }
  IDLE_STATE GetNextState() const { return nextState; }
  bool CheckMove() const { return isMove; }
  int32_t GetSkinId() const { return skinId; }
  bool CheckIsSlowMotion() const { return isInputDown || isShowPerform; }
  engine::GameObject* EnemyTarget() const { return enemyTarget.Get(); }
  PlayerAnimationConrtoller* AnimController() const { return animController.Get(); }
  /// +1 facing right, -1 facing left (the sign of the node's local depth scale).
  float Facing() const;

  // ---- overridable, in this order ---------------------------------------------------------
  void Start() override;
  /// Loads the model "Player/Player_<skinId>" under the hero and resets him (not his position).
  virtual void ReloadCharacterVer2(int32_t newSkinId);
  virtual void OnCreateModel(int32_t) {}
  virtual void OnInputDown();
  virtual void OnInputUp();
  void Update() override;
  virtual void ViewEnemy(engine::GameObject*) {}
  /// The rest pose: the hero stops aiming (he keeps hanging when aiming in mid-air).
  virtual void PlayAnimIdle(bool skipBounce);
  /// Back to the last safe standing place with a fresh model (the result screen's revive).
  virtual void Revive();
  /// Ends a move: body stopped, back on "Player", the rest pose; faces the aim when isRotate.
  virtual void EndMove(bool isRotate, bool setLast);
  /// A deadly blow from pos (weapons, explosions, spikes); ignored once the level is over.
  virtual void OnHit(glm::vec3 pos, bool isExplosion);
  /// The death pose: arrow, tweens, web lines and trail stopped.
  virtual void SetStateDie();
  /// A body entered one of the hero's trigger volumes (barrels, shields, enemies, crates).
  void OnTriggerEnter(engine::Collider& other) override;
  virtual void ShowWinScreen();
  /// Sets the global time scale (capped at 1) and the physics step with it; a bot never does.
  virtual void SetTimeScale(float value);
  /// A PvP hit by the rival: a hit point lost, a stun or the defeat.
  virtual void OnHitPvp(PlayerController* opponent);
  /// The hit flash on or off.
  virtual void OnHitAnim(bool onEnable);
  /// The end of a PvP stun: back on the cached layer, the stored contact replayed.
  virtual void EndOnHit();

  // ---- the rest ---------------------------------------------------------------------------
  void Awake() override;
  void OnDestroy() override;
  /// The level's start-of-play signal: touches count from now on.
  void StartGame() { isStart = true; }
  void HideName();
  void ResetPositionOnWall();
  /// The third tutorial's demonstration: the aim sweeps from straight up toward the right
  /// over 0.3 s.
  void OnChangeRotTut3();
  /// Marks a pull in progress for timePull seconds: touches are ignored, a release only stops.
  void PullItem(float timePull);
  /// Kicks a crate: at the nearest enemy within the crate's radius (on "Target"), or along
  /// the hero's move; at half speed for a bot.
  void KickTheBox(engine::GameObject* box);
  /// Faces the hero the way he aims (left below 180 degrees, right above).
  void RotatePlayer();
  /// Starts a fall: straight down at VelocityFail until the ground.
  void Failing();
  /// The web line arrived: runs the move it carries, once.
  void OnRopeGoEnd();
  void PlayMoveLine(DIRECTION dir);
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionStay(const engine::Collision& collision) override { LandingCheck(collision); }
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // ---- combat ------------------------------------------------------------------------------
  /// Knocked back by a shield, a barrel or the PvP rival's body.
  void OnShieldBack();
  /// A kill: the kill slow motion and the end-of-level check.
  void ShowPerform();
  /// No enemy left: releases are ignored from now on.
  void PreCheckEnd();
  /// One second from now: the win when no enemy is left.
  void CheckEnd();
  /// The attack pose for the aim's sector (a move starts with an enemy or crate under the aim).
  void PlayAnimAttack();
  /// The body shape at the next frame (only while the hero is active).
  void SetRadiusRig(COLLIDER_TYPE type);

 protected:
  IDLE_STATE idleState = IDLE_STATE::GROUND;
  IDLE_STATE nextState = IDLE_STATE::GROUND;
  glm::vec2 vectorLookAt{1.0f, 0.0f};
  engine::Ref<engine::GameObject> enemyTarget;
  engine::Ref<PlayerAnimationConrtoller> animController;
  engine::Ref<engine::Rigidbody> rig;
  std::vector<engine::Ref<engine::CapsuleCollider>> colliders;
  bool checkCollision = true;
  bool isRotPlayer = true;
  IDLE_STATE cacheIdle = IDLE_STATE::GROUND;
  /// Children of the hero's node besides the model.
  int32_t numbObjectInPlayer = 4;
  int32_t skinId = 1;
  /// The grey fade of a defeated PvP fighter.
  std::shared_ptr<engine::Material> playerMar;
  float countTimeAlive = 0.0f;

  void ResetAttribute();
  /// Turns the aim pivot, classes the aim and poses it (the aim from vectorLookAt).
  void TrackAim();
  /// The three rays along the aim; false when the surface ray met something that is not a
  /// surface (the rest of the frame is skipped).
  bool SelectTarget();
  /// The release's action: a walk along the surface the hero stands on, or a flight.
  void FireWeb();
  /// Landing on the surface a contact met (ground, wall or ceiling).
  void LandingCheck(const engine::Collision& collision);
  /// "PlayerMove" while moving, "Player" at rest (when isChangeLayer).
  void SetMoveLayer(bool moving);
  /// The time-scale watchdog, the velocity rules and the in-air slow-motion countdown.
  void UpdateMotion();
  /// Runs `action` after `time` seconds of game time (slow motion stretches it).
  engine::RoutineHandle IE_Event(float time, std::function<void()> action) { return Invoke(time, std::move(action)); }
  /// The aim direction in the play plane (from zRotate).
  glm::vec3 AimDirection() const;
  /// While moving: slows time while a killable foe lies within reach along the aim.
  void ScanAboutToHit();
  /// A blow at a foe the hero's body or trigger met (tagged "Enemy" or "Boss").
  void StrikeFoe(engine::GameObject* foe, bool withSound);
  /// A crate kicked by the web's pull or the trigger (true) or pushed by the body (false).
  void KickCrate(engine::GameObject* box, bool byWeb);
  /// A shield's bounce (trigger entry and every 0.3 s while it stays).
  void ShieldBounce();
  /// The grey fade of a defeated PvP fighter.
  void UpdateGreyFade();

 private:
  engine::Routine SetUpModel(engine::GameObject* model);
  /// The current touch as the hero reads it (screen pixels, depth 0).
  static glm::vec3 TouchPosition();
  void StopMoveTweens();

  engine::RoutineHandle quickAnimCoroutine;
  engine::RoutineHandle performCoroutine;
  engine::RoutineHandle setStateShileCorountine;
  /// The object cacheENV was stored for, so a replay never reaches a destroyed one.
  engine::Ref<engine::GameObject> cacheENVObject_;
  engine::TweenHandle hpTween_;

  static inline engine::Ref<PlayerController> instance_;
};

}  // namespace Lumora::Controller
