/*
 * Drives the hero's animator, aim arrow, body shape and two web lines on request. Rest, swing and
 * aim triggers pass through a short queue that holds each for 0.25 s, while strikes, falls and the
 * live aim pose enter their states directly. lastNameAnim holds the last remembered request: it
 * filters repeats and tells the watchdog in Update which rest clip to expect. SetRopeEndPoint
 * shoots a line with a tween while Update grows its rest distance, and RopePullBack ends that
 * growth and reels the line in. Init frees the lines' end points from the model and OnDestroy
 * removes them.
 */
#include "game/hero/PlayerAnimationConrtoller.h"

#include <algorithm>
#include <array>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/content/Reflect.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "game/core/GameData.h"
#include "game/core/LevelFoe.h"
#include "game/core/LevelItems.h"
#include "game/hero/PlayerController.h"
#include "game/services/pools/ControlPool.h"

LUMORA_COMPONENT(Lumora::Controller::PlayerAnimationConrtoller, PlayerAnimationConrtoller) {
  using Lumora::Controller::PlayerAnimationConrtoller;
  t.Field("anim", &PlayerAnimationConrtoller::anim);
  t.Field("direction", &PlayerAnimationConrtoller::direction);
  t.Field("up", &PlayerAnimationConrtoller::up);
  t.Field("arrow", &PlayerAnimationConrtoller::arrow);
  t.Field("animHit", &PlayerAnimationConrtoller::animHit);
  t.Field("meshRenderer", &PlayerAnimationConrtoller::meshRenderer);
  t.Field("ropeL", &PlayerAnimationConrtoller::ropeL);
  t.Field("ropeR", &PlayerAnimationConrtoller::ropeR);
}

namespace Lumora::Controller {
namespace {

// A fired trigger holds the state machine this long (real seconds) before a waiting one fires.
constexpr float kQueueHold = 0.25f;
// A rest trigger fired this soon after an aim-pose update is set again after kRefireDelay.
constexpr float kRefireWindowFirst = 0.15f;
constexpr float kRefireWindowQueued = 0.25f;
constexpr float kRefireDelay = 0.22f;
// The watchdog's period (game seconds) and the hit flash's dead time (level seconds).
constexpr float kWatchdogPeriod = 0.5f;
constexpr float kHitFlashGap = 0.1f;
// A fired line's rest distance: the target's distance over this, grown over the first second.
constexpr float kRopeLengthDivisor = 36.0f;
constexpr float kRopeReeledIn = 0.01f;
constexpr float kFallFade = 0.2f;
constexpr float kWebSplatLife = 1.0f;

// Indexed by the aim state minus one, so the order has to stay ground, wall, ceiling, air.
const std::array<const char*, 4> kAimPoses = {"Aim_Ground", "Aim_Wall", "Aim_Celing", "Aim_Air"};

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

// Falls back to the parent's controller, so requests made before Init has stored it still find the
// hero. The result can be null, and callers here check it.
PlayerController* PlayerAnimationConrtoller::Hero() const {
  if (PlayerController* hero = controller.Get()) return hero;
  engine::Transform* parent = transform()->parent();
  return parent ? parent->gameObject()->GetComponent<PlayerController>() : nullptr;
}

void PlayerAnimationConrtoller::Init() {
  if (!anim) anim = gameObject()->GetComponent<engine::Animator>();
  for (RopeBridge* rope : {ropeL.Get(), ropeR.Get()}) {
    if (!rope) continue;
    // An end point below the model would be dragged along as the hero flies. Detached, it can stay
    // fixed to the point the line has hit; the list lets OnDestroy find it again.
    if (engine::Transform* end = rope->EndPoint.Get(); end && end->IsChildOf(transform())) {
      end->SetParent(nullptr, true);
      detached_.emplace_back(end);
    }
  }
  OffRope();
  controller = Hero();
  if (engine::Animator* a = anim.Get()) {
    if (a->HasState("Aim_Ground_Idle")) a->Play("Aim_Ground_Idle");
  }
}

// An end point that has been put back under the model is skipped, because it goes with the model's
// own node.
void PlayerAnimationConrtoller::OnDestroy() {
  // The lines' end points live in the world once detached: they go with the model.
  for (const engine::Ref<engine::Transform>& ref : detached_)
    if (engine::Transform* end = ref.Get(); end && !end->IsChildOf(transform())) engine::Destroy(end->gameObject());
  detached_.clear();
}

// ---- the trigger queue ------------------------------------------------------------------------

void PlayerAnimationConrtoller::PlayAnim(const std::string& triggerName) {
  // The front entry is the trigger already fired and still being held; only what stands behind it
  // waits. With A held and B waiting, adding C gives A, B, C, and the erase leaves A, C.
  listCacheAnim.push_back(triggerName);
  if (listCacheAnim.size() == 1) {
    FireFirst(false);
  } else if (listCacheAnim.size() >= 3) {
    // The newest replaces the one waiting.
    listCacheAnim.erase(listCacheAnim.begin() + 1, listCacheAnim.end() - 1);
  }
}

void PlayerAnimationConrtoller::FireFirst(bool fromTimer) {
  const std::string name = listCacheAnim.front();
  engine::Animator* a = anim.Get();
  // A trigger the state machine has not used yet could still fire later and undo the new one, so
  // the previous one is cleared first.
  if (a && !lastPlayAnimName.empty() && (fromTimer || lastPlayAnimName.size() > 2)) a->ResetTrigger(lastPlayAnimName);
  lastPlayAnimName = name;
  if (a) a->SetTrigger(name);
  SetBodyShape(COLLIDER_TYPE::NORMAL);
  // The delayed repeat reads lastPlayAnimName when it runs, so one left over from the previous
  // trigger would set the new name a second time.
  StopRoutine(cacheCoroutine);
  cacheCoroutine = {};
  countTimeCheck = 0.0f;
  // A direct aim-pose play this close would override the rest trigger: set it again shortly.
  const float window = fromTimer ? kRefireWindowQueued : kRefireWindowFirst;
  // With an aim pose at 10.0 s, a rest trigger requested directly at 10.1 s is inside the 0.15 s
  // window and is set again 0.22 s later. At 10.2 s that happens only if it came from the queue,
  // whose window is 0.25 s.
  if (Contains(name, "idle") && engine::Time::TimeSinceLevelLoad() - countTimePlayAnim < window) {
    cacheCoroutine = Invoke(kRefireDelay, [this] {
      cacheCoroutine = {};
      if (engine::Animator* animator = anim.Get(); animator && !lastPlayAnimName.empty())
        animator->SetTrigger(lastPlayAnimName);
      SetBodyShape(COLLIDER_TYPE::NORMAL);
    });
  }
}

// The held entry goes too, so the next PlayAnim finds an empty list and fires at once.
void PlayerAnimationConrtoller::ClearQueue() { listCacheAnim.clear(); }

void PlayerAnimationConrtoller::SetBodyShape(COLLIDER_TYPE type) {
  if (PlayerController* hero = Hero()) hero->SetRadiusRig(type);
}

// ---- requests ---------------------------------------------------------------------------------

void PlayerAnimationConrtoller::HideRopes() {
  for (RopeBridge* rope : {ropeL.Get(), ropeR.Get()})
    if (rope) rope->gameObject()->SetActive(false);
}

void PlayerAnimationConrtoller::PlayAnimIdle(int state, bool skipBounce) {
  // State 4 has no trigger of its own: the arrow and lines are hidden, and the queue and the
  // remembered name stay as they were.
  if (state == 4) {
    ActiveArrow(false);
    SetSpeed(1.0f);
    HideRopes();
    return;
  }
  currentNameAnim = "idle" + std::to_string(state);
  if (currentNameAnim == lastNameAnim) return;
  ActiveArrow(false);
  aiming_ = false;
  // Zero or a negative state fires nothing, but still ends the aim and hides the lines below.
  if (state > 0) {
    if (skipBounce && state == 2) currentNameAnim = "idle2_2";
    PlayAnim(currentNameAnim);
    lastNameAnim = currentNameAnim;
  }
  SetSpeed(1.0f);
  HideRopes();
}

void PlayerAnimationConrtoller::PlayAnimSwing(int state, bool showRope) {
  currentNameAnim = "swing" + std::to_string(state);
  ActiveArrow(false);
  // A repeated swing returns before HideRopes, so a line already on show stays visible.
  if (currentNameAnim == lastNameAnim) return;
  aiming_ = false;
  HideRopes();
  engine::Animator* a = anim.Get();
  if (lastNameAnim == "see2") {
    // Out of a wall aim straight into the swing: the queue would show the aim a moment longer.
    if (a) a->Play("Swing_0" + std::to_string(state), 0, 0.0f);
    SetBodyShape(COLLIDER_TYPE::NORMAL);
  } else {
    PlayAnim(currentNameAnim);
  }
  SetSpeed(1.0f);
  lastNameAnim = currentNameAnim;
  if (showRope) {
    // HideRopes has just switched both lines off, so at most this one is visible during the swing.
    RopeBridge* rope = (state >= 1 && state <= 3 ? ropeL : ropeR).Get();
    if (rope) rope->gameObject()->SetActive(true);
  }
}

void PlayerAnimationConrtoller::PlayAnimAttack(int state) {
  currentNameAnim = "attack" + std::to_string(state);
  ActiveArrow(false);
  if (currentNameAnim == lastNameAnim) return;
  lastNameAnim = currentNameAnim;
  aiming_ = false;
  // A waiting trigger could pull the animator out of the strike, so the queue is emptied before
  // the attack state is played directly.
  ClearQueue();
  if (engine::Animator* a = anim.Get()) {
    a->Rebind();
    a->Play("Attack_0" + std::to_string(state), 0, 0.0f);
  }
  // The cast relies on ATTACK_1 to ATTACK_3 having the values 1 to 3; the clamp keeps other states
  // inside that range, so 5 uses ATTACK_3.
  SetBodyShape(static_cast<COLLIDER_TYPE>(std::clamp(state, 1, 3)));
  SetSpeed(1.0f);
}

void PlayerAnimationConrtoller::PlayAnimSee(int state) {
  currentNameAnim = "see" + std::to_string(state);
  ActiveArrow(false);
  if (currentNameAnim == lastNameAnim) return;
  lastNameAnim = currentNameAnim;
  PlayAnim(currentNameAnim);
  // State 1 picks Aim_Ground and state 4 Aim_Air. The name is only stored here; StartRecord plays
  // the pose once an angle is known.
  animationName = kAimPoses[static_cast<size_t>(std::clamp(state, 1, 4) - 1)];
  targetValue = 0.0f;
  aiming_ = true;
  ActiveArrow(true);
  // The arrow sits in the hand that holds the aim: the left one on the ground.
  const bool leftHand = (state == 1) != isFlip;
  // Flipping swaps the hands: state 1 uses the left hand, or the right when flipped, and states 2
  // to 4 do the reverse. The parent node of the chosen line stands for the hand.
  RopeBridge* rope = (leftHand ? ropeL : ropeR).Get();
  engine::Transform* hand = rope ? rope->transform()->parent() : nullptr;
  if (engine::Transform* a = arrow.Get(); a && hand) {
    a->SetParent(hand, true);
    a->SetLocalPosition({0.0f, 0.0f, 0.0f});
  }
}

void PlayerAnimationConrtoller::StartRecord(float value) {
  targetValue = value;
  // At speed 0 the clip does not run on by itself: it serves as a dial, and each call picks the
  // frame for the angle.
  SetSpeed(0.0f);
  PointArrow();
  PlayerController* hero = Hero();
  const float facing = hero ? hero->Facing() : 1.0f;
  // An angle of 90 shows the pose at 0.25 of the clip when facing is positive, and at 0.75 when it
  // is not, because the mirrored model needs the opposite side of the turn.
  const float t = facing > 0.0f ? value / 360.0f : 1.0f - value / 360.0f;
  if (engine::Animator* a = anim.Get(); a && !animationName.empty()) a->Play(animationName, 0, t);
  SetBodyShape(COLLIDER_TYPE::NORMAL);
  aiming_ = true;
  // FireFirst compares against this time to decide whether a rest trigger has to be set again.
  countTimePlayAnim = engine::Time::TimeSinceLevelLoad();
}

void PlayerAnimationConrtoller::PlayAnimDie() {
  currentNameAnim = "die";
  // ClipMatches accepts any clip while this name is remembered, so the watchdog does not disturb
  // the death.
  lastNameAnim = "die";
  aiming_ = false;
  ClearQueue();
  SetSpeed(1.0f);
  // The trigger is set directly rather than queued, so death does not wait for a held trigger.
  if (engine::Animator* a = anim.Get()) a->SetTrigger("die");
}

void PlayerAnimationConrtoller::PlayAnimFailing() {
  currentNameAnim = "fail";
  ClearQueue();
  // With no remembered name the watchdog stays idle, and the next request goes through even if it
  // equals the one before the fall.
  lastNameAnim.clear();
  aiming_ = false;
  SetSpeed(1.0f);
  if (engine::Animator* a = anim.Get()) a->CrossFade("Failing_idle", kFallFade, 0);
}

void PlayerAnimationConrtoller::PlayMoveLine(DIRECTION dir) {
  ActiveArrow(false);
  HideRopes();
  ClearQueue();
  aiming_ = false;
  // Indexed by the value of DIRECTION, so the order must match that enumeration.
  static constexpr std::array<const char*, 4> kWalks = {"ground_flip", "ceiling_move", "wall_up", "wall_down"};
  currentNameAnim = kWalks[static_cast<size_t>(dir)];
  SetSpeed(1.0f);
  if (engine::Animator* a = anim.Get()) a->SetTrigger(currentNameAnim);
}

void PlayerAnimationConrtoller::ActiveArrow(bool isActive) {
  if (engine::Transform* a = arrow.Get()) a->gameObject()->SetActive(isActive);
}

void PlayerAnimationConrtoller::StopControl() { aiming_ = false; }

void PlayerAnimationConrtoller::PointArrow() {
  engine::Transform* a = arrow.Get();
  if (!a) return;
  // Facing left the hero's node mirrors the world's x, and the arrow with it: turning it the
  // other way keeps it pointing where the finger aims.
  const PlayerController* hero = Hero();
  const float facing = hero ? hero->Facing() : 1.0f;
  // With a facing of -1, an aim of 30 turns the child to -30, and the mirroring shows it as 30
  // again.
  if (a->childCount() > 0) a->GetChild(0)->SetLocalEulerAngles({0.0f, 0.0f, targetValue * facing});
  // The identity rotation is set in world space, which cancels the hand's pose; the child alone
  // carries the aim angle.
  a->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void PlayerAnimationConrtoller::LateUpdate() {
  // The hand holding the arrow has just been posed: keep the arrow on the aim in the world.
  if (engine::Transform* a = arrow.Get(); a && a->gameObject()->activeSelf()) PointArrow();
}

// ---- the watchdog, the line growth and the queue timer ----------------------------------------

bool PlayerAnimationConrtoller::ClipMatches(const std::string& clip) const {
  if (Contains(clip, "die")) return true;
  const std::string& want = lastNameAnim;
  // Only rests are watched. Swings, aims and strikes count as matching whatever clip plays, so the
  // watchdog does not interrupt them.
  if (Contains(want, "die") || Contains(want, "fail") || !Contains(want, "idle")) return true;
  // A rest may be showing its landing bounce or the idle loop, and either is accepted.
  if (want == "idle1") return clip == "Ground_Idle" || clip == "Ground_Rebounce";
  if (want == "idle2") return clip == "Wall_Idle" || clip == "Wall_Rebounce";
  if (want == "idle3") return clip == "Celing_Idle" || clip == "Celing_Rebounce";
  return false;
}

void PlayerAnimationConrtoller::Update() {
  // A press suspends the watchdog, and the release starts it again with a full 0.5 s, which gives
  // the requested trigger time to reach its clip.
  if (engine::Input::GetPointerDown()) {
    isCheckAnim = false;
    countTimeCheckAnim = 0.0f;
  }
  if (engine::Input::GetPointerUp()) {
    isCheckAnim = true;
    countTimeCheckAnim = 0.0f;
  }
  if (isCheckAnim) {
    countTimeCheckAnim += engine::Time::DeltaTime();
    if (countTimeCheckAnim >= kWatchdogPeriod) {
      countTimeCheckAnim = 0.0f;
      engine::Animator* a = anim.Get();
      // This goes around the queue, so what is held or waiting there is not changed.
      if (a && !lastNameAnim.empty() && !ClipMatches(a->GetCurrentClipName(0))) a->SetTrigger(lastNameAnim);
    }
  }
  // Growth lasts as long as the shot travels, but the factor is the elapsed seconds capped at 1. A
  // shot of 0.5 s therefore ends at about half of ropeLength.
  if (countTimeMove < totalTimeMove) {
    countTimeMove += engine::Time::DeltaTime();
    if (RopeBridge* rope = _currentRope.Get()) rope->ropeSegLen = ropeLength * std::clamp(countTimeMove, 0.0f, 1.0f);
  }
  if (!listCacheAnim.empty()) {
    const float scale = engine::Time::TimeScale();
    // Dividing by the time scale turns game time back into real time: at scale 0.2, a step of
    // 0.004 s counts as 0.02 s. At scale 0 the division is impossible, so the unscaled step is
    // used and the queue moves on even in a pause.
    countTimeCheck += scale > 0.0f ? engine::Time::DeltaTime() / scale : engine::Time::UnscaledDeltaTime();
    if (countTimeCheck >= kQueueHold) {
      countTimeCheck = 0.0f;
      // The held entry is dropped only now that its time is over. If nothing waits behind it the
      // list is empty, and the next request fires at once.
      listCacheAnim.erase(listCacheAnim.begin());
      if (!listCacheAnim.empty()) FireFirst(true);
    }
  }
}

// ---- web lines --------------------------------------------------------------------------------

void PlayerAnimationConrtoller::OffRope() {
  for (RopeBridge* rope : {ropeL.Get(), ropeR.Get()}) {
    if (!rope) continue;
    // RopePullBack ties its reel-in tween to the line's object, so this stops it from changing a
    // line that has been switched off.
    engine::Tween::Kill(rope->gameObject());
    rope->gameObject()->SetActive(false);
  }
  segTween_.Kill();
}

void PlayerAnimationConrtoller::OffActionRope() {
  // Halts both end points, whether in a shot or a pull, but leaves the lines visible or hidden as
  // they are; OffRope is the one that hides them.
  ropeTween_.Kill();
  for (RopeBridge* rope : {ropeL.Get(), ropeR.Get()})
    if (engine::Transform* end = rope ? rope->EndPoint.Get() : nullptr) engine::Tween::Kill(end);
}

void PlayerAnimationConrtoller::ActiveRope(Lumora::Controller::Direction dir) {
  line_ = dir;
  // Update, SetRopeEndPoint and RopePullBack all work on this choice, so a pull reels in the line
  // that was chosen last.
  _currentRope = dir == Direction::LEFT ? ropeL : ropeR;
  _otherRope = dir == Direction::LEFT ? ropeR : ropeL;
  if (RopeBridge* other = _otherRope.Get()) other->gameObject()->SetActive(false);
  if (RopeBridge* current = _currentRope.Get()) current->gameObject()->SetActive(true);
}

float PlayerAnimationConrtoller::RopeTravelTime(float distance) {
  const float speed =
      distance < GameData::DistanceCheckRopeFar() ? GameData::SpeedRopeNear() : GameData::SpeedRopeFar();
  // The cap makes long shots faster than their set speed: at a speed of 20 with a cap of 0.5 s, 30
  // units would need 1.5 s but take 0.5 s.
  return std::min(distance / speed, GameData::TimeMaxRopeMove());
}

void PlayerAnimationConrtoller::SetRopeEndPoint(const glm::vec3& point, IDLE_STATE currentState, bool isCreateFxWeb) {
  ActiveRope(currentState == IDLE_STATE::GROUND ? Direction::LEFT : Direction::RIGHT);
  ActiveArrow(false);
  RopeBridge* rope = _currentRope.Get();
  engine::Transform* start = rope ? rope->StartPoint.Get() : nullptr;
  engine::Transform* end = rope ? rope->EndPoint.Get() : nullptr;
  const glm::vec3 from = start ? start->position() : transform()->position();
  // The previous shot must stop before the end point goes back to the start, or its tween would
  // keep moving the point towards the old target.
  ropeTween_.Kill();
  if (end) {
    engine::Tween::Kill(end);
    end->SetPosition(from);
  }
  // The hidden line's end point is used as a marker for the target; CreateFxWeb reads the splat's
  // position from it.
  if (RopeBridge* other = _otherRope.Get())
    if (engine::Transform* otherEnd = other->EndPoint.Get()) otherEnd->SetPosition(point);
  const float distance = glm::distance(from, point);
  const float travel = RopeTravelTime(distance);
  // A target 18 units away gives 18 / 36 = 0.5, which Update approaches from zero.
  ropeLength = distance / kRopeLengthDivisor;
  countTimeMove = 0.0f;
  totalTimeMove = travel;
  if (rope) {
    rope->ropeSegLen = 0.0f;
    rope->ResetSegments();
  }
  auto arrive = [this, isCreateFxWeb] {
    if (OnRopeGoEnd) OnRopeGoEnd();
    if (isCreateFxWeb) CreateFxWeb();
  };
  // Without an end point an empty tween of the same length takes over, so OnRopeGoEnd still comes
  // after the travel time.
  if (end)
    ropeTween_ = engine::Tween::Move(end, point, travel).Ease(engine::Ease::LINEAR);
  else
    ropeTween_ = engine::Tween::To(gameObject(), 0.0f, 1.0f, travel, [](float) {});
  ropeTween_.OnComplete(arrive);
}

void PlayerAnimationConrtoller::CreateFxWeb() {
  ControlPool* pool = ControlPool::Instance();
  RopeBridge* other = _otherRope.Get();
  engine::Transform* otherEnd = other ? other->EndPoint.Get() : nullptr;
  if (!pool || !otherEnd || pool->listPool.empty()) return;
  engine::Transform* fx = pool->CreatePoolByType(transform(), POOL_TYPE::FX_WEB);
  if (!fx) return;
  // The splat is taken from the pool under the model and then detached, so it stays on the surface
  // while the hero moves on.
  fx->SetParent(nullptr, true);
  const engine::Transform* otherStart = other->StartPoint.Get();
  const float startX = otherStart ? otherStart->position().x : transform()->position().x;
  const float yaw = otherEnd->position().x > startX ? -10.0f : 10.0f;
  PlayerController* hero = Hero();
  const IDLE_STATE next = hero ? hero->GetNextState() : IDLE_STATE::GROUND;
  // The splat is turned by 90 degrees for ground and ceiling and left upright for walls and the
  // other states; without a hero it is treated as ground.
  const float roll = next == IDLE_STATE::CELING || next == IDLE_STATE::GROUND ? 90.0f : 0.0f;
  fx->SetLocalEulerAngles({0.0f, yaw, roll});
  fx->SetLocalScale({1.0f, 1.0f, 1.0f});
  fx->SetPosition(otherEnd->position());
  // The splat or the pool may be gone when the second is over, so both are looked up again inside
  // the timer.
  engine::Ref<engine::Transform> splat(fx);
  Invoke(kWebSplatLife, [splat] {
    if (engine::Transform* t = splat.Get())
      if (ControlPool* p = ControlPool::Instance()) p->Remove(t);
  });
}

void PlayerAnimationConrtoller::RopePullBack(float time, const glm::vec3& targetPoint, engine::GameObject* pullObject) {
  RopeBridge* rope = _currentRope.Get();
  const float from = rope ? rope->ropeSegLen : 0.0f;
  // The growth stops here: the retraction owns the rest distance from now on.
  totalTimeMove = countTimeMove;
  float reelTime = time;
  const auto* foe = pullObject ? pullObject->GetComponent<View::LevelFoe>() : nullptr;
  // A shielded foe is not pulled: the hero travels alone and the line reels in over his own travel
  // time.
  if (pullObject && !(foe && foe->HasShield())) {
    PlayerController* hero = Hero();
    const glm::vec3 here = transform()->position();
    const glm::vec3 there = pullObject->transform()->position();
    // The hero's travel speed; a move of no length pulls at the flight speed.
    float speed = time > 0.0f ? glm::distance(here, targetPoint) / time : 0.0f;
    if (speed <= 1e-4f) speed = GameData::MoveSpeed();
    const float pullSpeed = speed * GameData::PullSpeed();
    const float gap = glm::distance(there, here);
    // Hero and object move towards each other, so their speeds add up. With a gap of 12, a speed
    // of 4 and a pull factor of 2, the object moves at 8 and they meet after 12 / (4 + 8) = 1 s.
    reelTime = gap / (speed + pullSpeed);
    Invoke(reelTime, [this] { HideRopes(); });
    if (auto* crate = pullObject->GetComponent<View::LevelCrate>()) crate->DeActiveTutorial();
    // The object's tween covers the whole gap to where the hero stood, so in the same example it
    // takes 12 / 8 = 1.5 s, longer than the reel-in.
    const float pullTime = pullSpeed > 0.0f ? gap / pullSpeed : 0.0f;
    // Either the object or the hero may be destroyed during the pull, so the completion step
    // checks both again.
    engine::Ref<engine::GameObject> pulled(pullObject);
    engine::Ref<PlayerController> heroRef(hero);
    engine::Tween::Move(pullObject->transform(), here, pullTime).OnComplete([pulled, heroRef] {
      engine::GameObject* object = pulled.Get();
      auto* box = object ? object->GetComponent<View::LevelCrate>() : nullptr;
      if (box && box->CheckTutorial())
        if (PlayerController* h = heroRef.Get()) h->KickTheBox(object);
    });
    if (engine::Transform* end = rope ? rope->EndPoint.Get() : nullptr) engine::Tween::Move(end, here, pullTime);
    if (hero) hero->PullItem(pullTime);
  }
  if (!rope) return;
  engine::Ref<RopeBridge> reel(rope);
  // An earlier reel-in would write the same rest distance on each step and compete with the new
  // one.
  segTween_.Kill();
  segTween_ = engine::Tween::To(rope->gameObject(), from, kRopeReeledIn, reelTime, [reel](float v) {
    if (RopeBridge* r = reel.Get()) r->ropeSegLen = v;
  });
}

// ---- look -------------------------------------------------------------------------------------

void PlayerAnimationConrtoller::OnHit(bool enable) {
  const float now = engine::Time::TimeSinceLevelLoad();
  // A change within 0.1 s of the last accepted one is dropped without being stored, so the caller
  // has to ask again for it to take effect.
  if (enable == isOnHit || now - cacheTimeHit <= kHitFlashGap) return;
  isOnHit = enable;
  cacheTimeHit = now;
  if (engine::Animator* a = animHit.Get()) a->SetTrigger(enable ? "OnHit" : "OnNormal");
}

void PlayerAnimationConrtoller::SetSpeed(float speed) {
  if (engine::Animator* a = anim.Get()) a->speed = speed;
}

void PlayerAnimationConrtoller::UpdateSpeed() {
  // A speed of 0 means StartRecord has frozen the aim pose, and that pose must stay frozen.
  if (engine::Animator* a = anim.Get(); a && a->speed > 0.0f) a->speed = 1.0f;
}

void PlayerAnimationConrtoller::ResetAnim() {
  if (engine::Animator* a = anim.Get()) a->Rebind();
}

engine::GameObject* PlayerAnimationConrtoller::GetModel() const {
  // The node with the hit-flash animator counts as the model, so without that animator there is no
  // model and GetMesh returns null too.
  engine::Animator* hit = animHit.Get();
  return hit ? hit->gameObject() : nullptr;
}

engine::MeshRenderer* PlayerAnimationConrtoller::GetMesh() const {
  engine::GameObject* model = GetModel();
  if (!model || model->transform()->childCount() == 0) return nullptr;
  // Only the first child is looked at, so the node with the mesh has to stay first under the
  // model.
  return model->transform()->GetChild(0)->gameObject()->GetComponent<engine::MeshRenderer>();
}

}  // namespace Lumora::Controller
