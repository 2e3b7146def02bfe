// The hero's contacts, blows, death, revive and the end of the level.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Data.h"
#include "game/core/GameData.h"
#include "game/core/HeroWorld.h"
#include "game/core/LevelFoe.h"
#include "game/core/LevelItems.h"
#include "game/hero/CameraController.h"
#include "game/hero/PlayerController.h"
#include "game/hero/RagdollView.h"
#include "game/services/SoundManager.h"
#include "game/services/VibrationController.h"

namespace Lumora::Controller {

namespace {

/// Seconds of game time.
constexpr float kShieldCoolDown = 0.3f;
constexpr float kWinCheckDelay = 1.0f;
constexpr float kWinScreenDelay = 1.75f;
constexpr float kRagdollDelay = 0.2f;
constexpr float kFailScreenDelay = 3.0f;
constexpr float kPvpFailScreenDelay = 1.0f;
constexpr float kHpBarTime = 0.4f;
constexpr float kForgetTargetAfterHit = 0.1f;
constexpr float kBotFadeTime = 0.2f;
/// Newtons, applied over one physics step.
constexpr float kKnockBack = 150.0f;
constexpr float kDeathThrow = 700.0f;
/// Upward force on a crate kicked from the end of a pull.
constexpr float kKickLift = 10.0f;
/// The PvP health bar shows hp out of this.
constexpr float kPvpHitPoints = 3.0f;
/// A defeated fighter greys from 0.3 to 1.0 over countTimeAlive's 0.5 s.
constexpr float kGreyFrom = 0.3f;
// UpdateGreyFade multiplies by 2.0, which is 1 / 0.5, so this time and that factor must change
// together.
constexpr float kGreyTime = 0.5f;

// The component may sit on the collider's own object or on a parent of it. Null in gives null out,
// so callers can pass an expired target.
View::LevelFoe* FoeOf(engine::GameObject* object) {
  if (!object) return nullptr;
  if (auto* foe = object->GetComponent<View::LevelFoe>()) return foe;
  return object->GetComponentInParent<View::LevelFoe>();
}

struct CapsuleShape {
  int axis;
  float height, radius;
  glm::vec3 centre;
};

// Strikes 1 and 2 turn the capsule from axis 1 to axis 2 and make it longer and thicker. Strike 3
// keeps the normal size and only raises the centre from 0.1 to 0.42.
CapsuleShape ShapeOf(COLLIDER_TYPE type) {
  switch (type) {
    case COLLIDER_TYPE::ATTACK_1: return {2, 2.3f, 0.58f, {0.0f, 0.1f, -0.1f}};
    case COLLIDER_TYPE::ATTACK_2: return {2, 2.3f, 0.58f, {0.2f, 0.15f, -0.1f}};
    case COLLIDER_TYPE::ATTACK_3: return {1, 1.8f, 0.34f, {0.0f, 0.42f, -0.1f}};
    case COLLIDER_TYPE::NORMAL: break;
  }
  return {1, 1.8f, 0.34f, {0.0f, 0.1f, -0.1f}};
}

/// Metres: how far from a shape a ray's hit may lie, with plenty to spare (Bullet's hit points
/// lie within a centimetre of the shape).
constexpr float kRayHitSlack = 0.5f;

/// Whether some collider on `mask` comes near enough the rays from the check points (each
/// `reach` metres along `aim`) that one of them might hit it. When none does, every ray misses:
/// a hit lies on a ray and next to its shape, so that shape comes within the sphere around all
/// the rays, widened by the slack.
bool FoeNearRays(const std::vector<engine::Ref<engine::Transform>>& checkPoints, const glm::vec3& aim, float reach,
                 int mask) {
  const float length = glm::length(aim);
  // True means "cannot rule a hit out": with no usable direction or an endless reach there is no
  // sphere to test, so the caller casts its rays.
  if (!(length > 0.0f) || !std::isfinite(reach)) return true;
  const glm::vec3 step = aim / length * std::max(reach, 0.0f);
  // The box starts inside out, so the first point replaces both corners.
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  bool any = false;
  for (const engine::Ref<engine::Transform>& point : checkPoints) {
    const engine::Transform* from = point.Get();
    if (!from) continue;
    const glm::vec3 start = from->position();
    for (const glm::vec3& end : {start, start + step}) {
      lo = glm::min(lo, end);
      hi = glm::max(hi, end);
    }
    any = true;
  }
  if (!any) return false;
  // The sphere around the box of the rays' ends holds the rays (the box does, it is convex).
  const glm::vec3 centre = (lo + hi) * 0.5f;
  // With one check point and a reach of 4, the box diagonal is 4, so the radius is 2 + 0.5 = 2.5.
  const float radius = glm::length(hi - lo) * 0.5f + kRayHitSlack;
  return !engine::Physics::OverlapSphere(centre, radius, mask).empty();
}

void PlaySound(const char* name) {
  if (SoundManager* sound = SoundManager::Instance()) sound->Play(name);
}

}  // namespace

// ---- contacts -------------------------------------------------------------------------------

void PlayerController::OnCollisionEnter(const engine::Collision& collision) {
  // A contact during the hit time or after the end is kept instead of handled, and EndOnHit
  // replays it. Only the latest one is held. The separate reference lets EndOnHit tell whether the
  // object still exists.
  if (isGameOver || isOnHit) {
    cacheENV = collision;
    cacheENVObject_ = collision.gameObject;
    return;
  }
  // Landing is handled even while isShield is set; only the blows and kicks below are held back by
  // it.
  LandingCheck(collision);
  if (isShield) return;
  engine::GameObject* other = collision.gameObject;
  if (!other) return;
  if (other->CompareTag("Enemy") || other->CompareTag("Boss")) {
    StrikeFoe(other, other->CompareTag("Enemy"));
  } else if (other->CompareTag("Box")) {
    KickCrate(other, false);
  }
}

void PlayerController::StrikeFoe(engine::GameObject* foe, bool withSound) {
  // A hero thrown back by a shield or a hit is in TURN_BACK, and touching a foe then does no
  // damage.
  if (idleState == IDLE_STATE::TURN_BACK) return;
  if (withSound && !isBot) PlaySound("Attack");
  isPull = false;
  if (View::LevelFoe* target = FoeOf(foe)) target->OnHit(direction, true);
  if (!isFail) {
    if (engine::Rigidbody* body = rig.Get()) body->SetVelocity(glm::vec3(0.0f));
  }
}

void PlayerController::OnTriggerEnter(engine::Collider& collider) {
  engine::GameObject* other = collider.gameObject();
  if (other->CompareTag("Barriel")) {
    const auto* part = other->GetComponent<View::FoePart>();
    // The barrel breaks only if its part names an owner, but the hero bounces off either way.
    if (View::LevelFoe* owner = part ? part->enemy.Get() : nullptr) owner->DestroyBarriel();
    OnShieldBack();
  } else if (other->CompareTag("Shield")) {
    // The timer of an earlier bounce would otherwise clear isShield in the middle of the new one.
    StopRoutine(setStateShileCorountine);
    ShieldBounce();
  } else if (other->CompareTag("Enemy")) {
    StrikeFoe(other, true);
  } else if (other->CompareTag("Box")) {
    KickTheBox(other);
  }
}

void PlayerController::OnTriggerStay(engine::Collider& collider) {
  // ShieldBounce sets timeCheckStay to 0.3, so resting against the shield does not bounce again
  // until that has run down.
  if (collider.gameObject()->CompareTag("Shield") && timeCheckStay <= 0.0f) {
    StopRoutine(setStateShileCorountine);
    ShieldBounce();
  }
}

void PlayerController::OnTriggerExit(engine::Collider& collider) {
  if (collider.gameObject()->CompareTag("Shield")) isShield = false;
}

void PlayerController::ShieldBounce() {
  isShield = true;
  OnShieldBack();
  timeCheckStay = kShieldCoolDown;
  PlaySound("Shield");
  // The handle is kept so that the trigger handlers can stop this timer before the next bounce.
  setStateShileCorountine = IE_Event(kShieldCoolDown, [this] { isShield = false; });
}

// Breaks off the flight: lines hidden, gravity back, move tweens stopped, then one push up and
// against the flight. Flying right gives the force (-150, 150, 0). The velocity is cleared first
// so that the old flight does not add to the push.
void PlayerController::OnShieldBack() {
  if (PlayerAnimationConrtoller* anim = animController.Get()) {
    anim->OffRope();
    anim->OffActionRope();
  }
  lastTarget.Reset();
  checkCollision = true;
  if (engine::Rigidbody* body = rig.Get()) {
    body->useGravity = true;
    body->SetVelocity(glm::vec3(0.0f));
  }
  StopMoveTweens();
  if (engine::Rigidbody* body = rig.Get())
    body->AddForce({direction.x > 0.0f ? -kKnockBack : kKnockBack, kKnockBack, 0.0f}, engine::ForceMode::FORCE);
  idleState = IDLE_STATE::TURN_BACK;
  isRotPlayer = false;
  if (PlayerAnimationConrtoller* anim = animController.Get()) anim->PlayAnimSwing(4);
}

// ---- crates --------------------------------------------------------------------------------

void PlayerController::PullItem(float timePull) {
  isPull = true;
  // Clears the flag when the pull's time is up; a strike or a kick clears it sooner.
  IE_Event(timePull, [this] { isPull = false; });
}

void PlayerController::KickTheBox(engine::GameObject* box) { KickCrate(box, true); }

// Sends a crate at the enemy found near it, or along the hero's own direction when there is none.
// byWeb is true when the crate enters the hero's trigger and false when their bodies collide.
void PlayerController::KickCrate(engine::GameObject* box, bool byWeb) {
  if (!box) return;
  isPull = false;
  if (engine::GameObject* pulled = enemyTarget.Get()) {
    // Tweens may be attached to the transform or to the object, so both are stopped; a pull still
    // running would fight the velocity set below.
    engine::Tween::Kill(pulled->transform());
    engine::Tween::Kill(pulled);
  }
  const auto* sphere = box->GetComponent<engine::SphereCollider>();
  const View::LevelFoe* enemy = HeroWorld::CheckNearEnemy(box->transform(), sphere ? sphere->radius : 0.0f);
  View::LevelCrate* crate = box->GetComponent<View::LevelCrate>();
  engine::Rigidbody* body = box->GetComponent<engine::Rigidbody>();
  if (byWeb) {
    if (crate) crate->OnKickBox();
    if (body) body->AddForce({0.0f, kKickLift, 0.0f}, engine::ForceMode::FORCE);
  } else if (crate) {
    crate->OnPull();
  }
  // A bot kicks at half speed.
  const float speed = GameData::KickSpeed() * GameData::MoveSpeed() * (isBot ? 0.5f : 1.0f);
  if (!enemy) {
    if (body) body->SetVelocity(direction * speed);
    return;
  }
  if (byWeb || isChangeLayer) box->SetLayer(engine::Physics::NameToLayer("Target"));
  // Aims one unit above the enemy's origin. With the enemy at (3, 0) and the crate at (0, 1),
  // toEnemy is (3, 0), so the crate flies straight right at full speed.
  const glm::vec3 aimAt = enemy->transform()->position() + glm::vec3(0.0f, 1.0f, 0.0f);
  const glm::vec3 toEnemy = aimAt - box->transform()->position();
  const float length = glm::length(toEnemy);
  // A crate already at the aim point has no direction to normalise and takes the hero's instead.
  if (body) body->SetVelocity(length > 1e-5f ? toEnemy / length * speed : direction * speed);
}

// ---- blows and body shapes ------------------------------------------------------------------

void PlayerController::PlayAnimAttack() {
  PlayerAnimationConrtoller* anim = animController.Get();
  if (!anim) return;
  // Splits the turn into 16 sectors counted counter-clockwise from up; k and 15 - k mirror each
  // other and share a case. At 50 degrees k is 2 and at 310 it is 13, and both pick strike 1 or 2,
  // since Range leaves out its upper bound. Straight down, sectors 7 and 8, falls to the default.
  const int k = static_cast<int>(zRotate / 22.5f);
  int state = 3;
  switch (k) {
    case 0:
    case 15: state = 2; break;
    case 1:
    case 2:
    case 13:
    case 14: state = engine::Random::Range(1, 3); break;
    case 3:
    case 4:
    case 11:
    case 12: state = engine::Random::Range(1, 4); break;
    case 5:
    case 6:
    case 9:
    case 10: state = engine::Random::Range(0, 2) == 0 ? 1 : 3; break;
    default: state = 3; break;
  }
  anim->PlayAnimAttack(state);
}

void PlayerController::SetRadiusRig(COLLIDER_TYPE type) {
  if (!gameObject()->activeInHierarchy()) return;
  // The shape is set from a routine, not within this call, so the collider list is checked again
  // when it runs. Only the first collider is reshaped.
  IE_Event(0.0f, [this, type] {
    if (colliders.empty()) return;
    engine::CapsuleCollider* capsule = colliders.front().Get();
    if (!capsule) return;
    const CapsuleShape shape = ShapeOf(type);
    capsule->direction = shape.axis;
    capsule->height = shape.height;
    capsule->radius = shape.radius;
    capsule->center = shape.centre;
  });
}

// Unit vector for zRotate, counter-clockwise from up: 0 gives (0, 1) and 90 gives (-1, 0), which
// is left.
glm::vec3 PlayerController::AimDirection() const {
  const float radians = glm::radians(zRotate);
  return {-std::sin(radians), std::cos(radians), 0.0f};
}

// Slows time when the aim meets a foe the next blow would finish, and remembers that foe. When no
// ray finds one, the tail of the method forgets it and restores the speed.
void PlayerController::ScanAboutToHit() {
  const glm::vec3 aim = AimDirection();
  const int mask = engine::LayerMask::GetMask({"Enemy", "Boss"});
  const float reach = GameData::DistanCheckAttackEnemy();
  // Nothing moves between the rays from the check points: the world syncs for the first only.
  engine::PhysicsQueryBatch still;
  // Far from every foe, all the rays miss: they are not cast.
  if (FoeNearRays(checkPoint, aim, reach, mask)) {
    for (const engine::Ref<engine::Transform>& point : checkPoint) {
      const engine::Transform* from = point.Get();
      if (!from) continue;
      engine::RaycastHit hit;
      if (!engine::Physics::Raycast(from->position(), aim, hit, reach, mask)) continue;
      engine::GameObject* object = hit.collider->gameObject();
      View::LevelFoe* foe = FoeOf(object);
      if (!foe || !foe->isAlive) continue;
      if (object->CompareTag("Enemy")) {
        // Such a foe ends the scan at once, before the reset at the end, so the time scale and the
        // remembered foe stay as they are.
        if (foe->HasBarriel() || idleState == IDLE_STATE::TURN_BACK || foe->HasShield()) return;
        ViewEnemy(foe->gameObject());
        SetTimeScale(GameData::SlowKillEnemyFactor());
        enemyAboutAttack = foe->gameObject();
        return;
      }
      // A boss gets the slow motion only for its last hit point.
      if (object->CompareTag("Boss") && foe->Hp() == 1) {
        SetTimeScale(GameData::SlowKillEnemyFactor());
        enemyAboutAttack = foe->gameObject();
        return;
      }
    }
  }
  engine::GameObject* slowed = enemyAboutAttack.Get();
  if (!enemyAboutAttack) return;
  const View::LevelFoe* foe = FoeOf(slowed);
  // A boss just killed: its kill slow motion carries on.
  if (slowed && slowed->CompareTag("Boss") && foe && !foe->isAlive) return;
  enemyAboutAttack.Reset();
  // The normal speed waits while input is held or ShowPerform's kill slow motion runs; the latter
  // restores it by its own timer.
  if (!isInputDown && !isShowPerform) SetTimeScale(1.0f);
}

// ---- kills and the end of the level ---------------------------------------------------------

void PlayerController::ShowPerform() {
  if (isBot || isWin) return;
  // Outside PvP the win is checked later by CheckEnd. In PvP it is declared here, as soon as no
  // bot is left.
  if (!HeroWorld::IsPvp()) {
    CheckEnd();
  } else if (HeroWorld::CountBot() == 0) {
    HeroWorld::StopFollow();
    if (PlayerAnimationConrtoller* anim = animController.Get()) anim->ActiveArrow(false);
    CameraController::Instance()->ShowWin(gameObject()->transform());
    isWin = true;
    IE_Event(kWinScreenDelay, [this] { ShowWinScreen(); });
  }
  isShowPerform = true;
  SetTimeScale(GameData::SlowKillEnemyFactor());
  // A second kill during the slow motion restarts it; the first timer would otherwise cut it
  // short.
  StopRoutine(performCoroutine);
  performCoroutine = IE_Event(GameData::TimeSlowmotionWhenKill(), [this] {
    SetTimeScale(1.0f);
    isShowPerform = false;
    if (PlayerAnimationConrtoller* anim = animController.Get()) anim->UpdateSpeed();
  });
}

void PlayerController::PreCheckEnd() {
  // Takes control away as soon as the last enemy is dead, ahead of CheckEnd's one-second wait.
  if (HeroWorld::CountEnemyAlive() == 0 && !isWin) canControl = false;
}

void PlayerController::CheckEnd() {
  // Enemies are counted after the delay, not at the kill. Several kills can leave several checks
  // waiting, and isWin lets only the first of them through.
  IE_Event(kWinCheckDelay, [this] {
    // A hero who died first stays dead: the level is not won behind the fail screen.
    if (HeroWorld::CountEnemyAlive() != 0 || isWin || isGameOver) return;
    if (HeroWorld::IsTutorial()) HeroWorld::HideTutorialMiniScreen();
    if (PlayerAnimationConrtoller* anim = animController.Get()) anim->ActiveArrow(false);
    CameraController::Instance()->ShowWin(gameObject()->transform());
    isWin = true;
    // The screen comes 1.0 + 1.75 = 2.75 seconds after CheckEnd was called.
    IE_Event(kWinScreenDelay, [this] { ShowWinScreen(); });
  });
}

void PlayerController::ShowWinScreen() {
  if (HeroWorld::IsTutorial())
    HeroWorld::ShowEndTutorial();
  else
    HeroWorld::ShowWinScreen();
}

// ---- death and revive -----------------------------------------------------------------------

void PlayerController::OnHit(glm::vec3 pos, bool) {
  // Once the last enemy is dead a late blow cannot turn the win into a defeat, and isGameOver
  // keeps a dead hero from dying twice.
  if (HeroWorld::CountEnemyAlive() == 0 || isGameOver || endPvp) return;
  PlaySound("DeathGrunt");
  VibrationController::VibrateShort();
  SetStateDie();
  SetTimeScale(1.0f);
  const glm::vec3 toBlow = pos - gameObject()->transform()->position();
  const float length = glm::length(toBlow);
  const glm::vec3 u = length > 1e-5f ? toBlow / length : glm::vec3(0.0f);
  // Throws the hero sideways away from the blow and upwards whichever side it came from. A blow 3
  // right and 4 below gives u = (0.6, -0.8) and the force (-420, 560).
  const glm::vec3 force{-kDeathThrow * u.x, std::abs(kDeathThrow * u.y), 0.0f};
  if (engine::Rigidbody* body = rig.Get()) body->AddForce(force, engine::ForceMode::FORCE);
  // The body flies for 0.2 seconds before the ragdoll starts with the same sideways force; the
  // body is then stopped.
  IE_Event(kRagdollDelay, [this, force] {
    if (PlayerAnimationConrtoller* anim = animController.Get()) {
      anim->ActiveArrow(false);
      anim->OffRope();
      anim->OffActionRope();
    }
    if (RagdollView* ragdoll = gameObject()->GetComponentInChildren<RagdollView>()) ragdoll->ActiveRagdoll(force.x, 1.0f);
    if (engine::Rigidbody* body = rig.Get()) body->SetVelocity(glm::vec3(0.0f));
  });
  isGameOver = true;
  IE_Event(kFailScreenDelay, [] { HeroWorld::ShowFailScreen(); });
}

// Shared by both deaths, OnHit and OnHitPvp. It zeroes the velocity, so callers add their throw
// after it.
void PlayerController::SetStateDie() {
  PlayerAnimationConrtoller* anim = animController.Get();
  if (anim) anim->ActiveArrow(false);
  StopMoveTweens();
  if (anim) {
    anim->OffRope();
    anim->OffActionRope();
  }
  if (engine::GameObject* t = trail.Get()) t->SetActive(false);
  if (engine::Rigidbody* body = rig.Get()) body->SetVelocity(glm::vec3(0.0f));
  if (anim) anim->PlayAnimDie();
}

void PlayerController::Revive() {
  gameObject()->transform()->SetPosition(cachePos);
  engine::Log::Line("33333333");
  lastTarget = cacheLastTarget;
  // Read before the reload and written back after it, so the hero rests on the cached surface
  // whatever the reload does to these fields.
  const IDLE_STATE restOn = cacheIdle;
  ReloadCharacterVer2(Data::GetSkinPlayer());
  idleState = restOn;
  PlayAnimIdle(false);
}

// ---- player versus player --------------------------------------------------------------------

void PlayerController::OnHitPvp(PlayerController* opponent) {
  // isOnHit stays set until EndOnHit, so further hits within that time cost nothing.
  if (endPvp || HeroWorld::CountBot() == 0 || isOnHit || !opponent) return;
  const int before = hp;
  hp -= 1;
  if (engine::Image* bar = imgHp.Get()) {
    // Stops the previous tween so that two do not drive the bar at once. Going from 3 to 2 points
    // moves the fill from 1.0 to about 0.67.
    hpTween_.Kill();
    hpTween_ = engine::Tween::To(bar, static_cast<float>(before) / kPvpHitPoints, static_cast<float>(hp) / kPvpHitPoints,
                                 kHpBarTime, [bar](float fill) { bar->SetFillAmount(fill); });
  }
  PlayerAnimationConrtoller* anim = animController.Get();
  const float opponentX = opponent->transform()->position().x;
  const float myX = gameObject()->transform()->position().x;
  if (hp <= 0) {
    PlaySound("Attack");
    isOnHit = true;
    // endPvp starts the fade in UpdateGreyFade and makes EndOnHit leave the defeated layer in
    // place.
    endPvp = true;
    if (engine::Image* bar = imgHp.Get()) {
      if (engine::Transform* holder = bar->gameObject()->transform()->parent()) holder->gameObject()->SetActive(false);
    }
    SetStateDie();
    RagdollView* ragdoll = gameObject()->GetComponentInChildren<RagdollView>();
    // The sign points away from the opponent: one on the left pushes the doll right.
    if (ragdoll) ragdoll->ActiveRagdoll(opponentX < myX ? 1.0f : -1.0f, 0.15f);
    gameObject()->SetLayer(engine::Physics::NameToLayer("EnemyDie"));
    if (anim) {
      anim->OffRope();
      anim->OffActionRope();
    }
    countTimeAlive = kGreyTime;
    engine::MeshRenderer* mesh = !anim ? nullptr : isBot ? anim->GetMesh() : anim->GetPlayerMesh();
    if (mesh) {
      const std::string path = "Material/PlayerDie_" + std::to_string(skinId);
      auto die = engine::Materials::Load(path);
      if (die) {
        // A copy, so that fading _GrayFactor greys this fighter alone and not the loaded material.
        playerMar = std::make_shared<engine::Material>(**die);
      } else {
        // No defeat material for this skin: grey out a copy of the skin's own.
        engine::Log::Warning("PlayerController: " + die.error() + "; greying the skin's own material");
        playerMar = std::make_shared<engine::Material>(mesh->material());
      }
      playerMar->SetFloat("_GrayFactor", kGreyFrom);
      mesh->SetSharedMaterial(playerMar);
    }
    if (isBot) {
      if (engine::Transform* check = gameObject()->transform()->Find("BotCheckCollision"))
        check->gameObject()->SetActive(false);
      // The winner runs the slow motion and the win check; a bot as winner returns from it at
      // once.
      opponent->ShowPerform();
      // The doll may be gone when the timer fires, so it is held by reference and looked up again.
      engine::Ref<RagdollView> doll(ragdoll);
      IE_Event(GameData::TimeShowBotDie(), [this, doll] {
        if (RagdollView* r = doll.Get()) r->DeActiveDoll();
        if (PlayerAnimationConrtoller* a = animController.Get()) {
          engine::Transform* model = a->transform();
          // The model leaves the fighter's node with its world pose kept, so switching that node
          // off below does not hide it. The child count guards the access to the third child.
          model->SetParent(gameObject()->transform()->parent(), true);
          if (model->childCount() > 2) engine::Tween::Scale(model->children()[2], glm::vec3(0.0f), kBotFadeTime);
        }
        // Starts only after the first wait, so the node goes off after twice TimeShowBotDie.
        IE_Event(GameData::TimeShowBotDie(), [this] { gameObject()->SetActive(false); });
      });
    } else {
      isGameOver = true;
      IE_Event(kPvpFailScreenDelay, [] { HeroWorld::ShowFailScreen(); });
    }
  } else {
    PlaySound("Hit");
    // A survivor is thrown back much as in OnShieldBack, but on the layer "PlayerBack" until
    // EndOnHit restores the cached one.
    isOnHit = true;
    OnHitAnim(true);
    if (anim) {
      anim->OffRope();
      anim->OffActionRope();
    }
    checkCollision = true;
    engine::Rigidbody* body = rig.Get();
    if (body) {
      body->useGravity = true;
      body->SetVelocity(glm::vec3(0.0f));
    }
    StopMoveTweens();
    gameObject()->SetLayer(engine::Physics::NameToLayer("PlayerBack"));
    float push = opponentX > myX ? -kKnockBack : kKnockBack;
    // On a wall the push goes against the facing, wherever the opponent stands.
    if (idleState == IDLE_STATE::WALL) push = -kKnockBack * Facing();
    if (body) body->AddForce({push, kKnockBack, 0.0f}, engine::ForceMode::FORCE);
    idleState = IDLE_STATE::TURN_BACK;
    isRotPlayer = false;
    if (anim) {
      anim->ActiveArrow(false);
      anim->PlayAnimDie();
    }
    IE_Event(kForgetTargetAfterHit, [this] { lastTarget.Reset(); });
  }
  // Runs after a defeat too: the flash must end there as well.
  IE_Event(GameData::TimeOnHit(), [this] { EndOnHit(); });
}

void PlayerController::OnHitAnim(bool onEnable) {
  if (PlayerAnimationConrtoller* anim = animController.Get()) anim->OnHit(onEnable);
}

void PlayerController::EndOnHit() {
  isOnHit = false;
  if (PlayerAnimationConrtoller* anim = animController.Get()) anim->OnHit(false);
  // A defeated fighter keeps lying on "EnemyDie".
  if (!endPvp) gameObject()->SetLayer(engine::Physics::NameToLayer(cacheLayer));
  if (!cacheENV) return;
  // Copied and cleared before LandingCheck runs, so a contact stored during that call is not
  // wiped. The contact is dropped if its object no longer exists.
  const engine::Collision stored = *cacheENV;
  const bool stillThere = cacheENVObject_ && cacheENVObject_.Get() == stored.gameObject;
  cacheENV.reset();
  cacheENVObject_.Reset();
  if (stillThere) LandingCheck(stored);
}

void PlayerController::UpdateGreyFade() {
  if (!endPvp || countTimeAlive <= 0.0f) return;
  // Stopping at exactly 0 makes the last factor 0.3 + 0.5 * 2 * 0.7 = 1.0, and the next call
  // returns early. Halfway, at 0.25, the factor is 0.65.
  countTimeAlive = std::max(0.0f, countTimeAlive - engine::Time::DeltaTime());
  if (playerMar) playerMar->SetFloat("_GrayFactor", kGreyFrom + (kGreyTime - countTimeAlive) * 2.0f * (1.0f - kGreyFrom));
}

}  // namespace Lumora::Controller
