/*
 * Keeps every tween as a record in a reusable slot and advances the active ones once per frame.
 * Start fills a slot and appends an index and generation pair to order_; Tick steps those pairs in
 * order, drops the stale ones and then frees retired slots. Setters and callbacks may start or
 * kill tweens in the middle of all this, so ending a tween only marks its record and bumps its
 * generation, and the record is emptied later in Release. References to records are held across
 * callbacks, so records_ must not move its elements when it grows.
 */
#include "engine/tween/TweenEngine.h"

#include "engine/core/SlotTable.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Absorbs the rounding of summed float frame times (see Routine.h for the same rule).
constexpr double kTimeTolerance = 1e-5;

bool IsTransformKind(TweenKind kind) {
  return kind != TweenKind::FLOAT && kind != TweenKind::VEC3;
}

// One parabola per jump: 0 at each landing, 1 at each apex.
float JumpArc(float progress, int count) {
  // With count = 2, progress 0.25 gives x = 0.5 and height 1, the first apex; progress 0.5 gives x
  // = 1, f = 0 and height 0, the landing between the jumps.
  const float x = progress * static_cast<float>(count);
  const float f = x - std::floor(x);
  return 4.0f * f * (1.0f - f);
}

}  // namespace

TweenEngine::TweenEngine(Runtime& runtime) : time_(runtime.time()) {
  records_.emplace_back();  // slot 0 stays unused: index 0 is the invalid handle
}

TweenEngine::~TweenEngine() = default;

TweenHandle TweenEngine::Start(TweenDef def) {
  // The cast of a null target is null too, so this covers both cases. It is also what permits the
  // plain static_casts to Transform later on.
  if (IsTransformKind(def.kind) && !dynamic_cast<Transform*>(def.target)) {
    Log::Error("a transform tween needs a Transform to move; none was given");
    return {};
  }
  if ((def.kind == TweenKind::FLOAT && !def.setFloat) || (def.kind == TweenKind::VEC3 && !def.setVec3)) {
    Log::Error("a value tween needs a setter; none was given");
    return {};
  }
  // Written as a negated comparison so that NaN is caught along with negatives.
  if (!(def.duration >= 0.0f)) {
    Log::Warning("a tween got a negative or NaN duration; it ends at once");
    def.duration = 0.0f;
  }
  if (def.kind == TweenKind::JUMP && def.jumpCount < 1) {
    Log::Warning("a jump tween needs at least one jump; making one");
    def.jumpCount = 1;
  }

  detail::TweenRecord& r = TakeSlot(records_, freeSlots_);
  const uint32_t index = r.index;
  const uint32_t generation = r.generation;
  r.state = detail::TweenRecord::State::ACTIVE;
  if (def.target) {
    // Ids are stored for later lookups, so a destroyed target is noticed instead of being reached
    // through an old pointer. targetObject is the owning GameObject, which lets a kill on that
    // object reach tweens on its components.
    r.target = def.target->Id();
    if (auto* go = dynamic_cast<GameObject*>(def.target))
      r.targetObject = go->Id();
    else if (auto* c = dynamic_cast<Component*>(def.target); c && c->gameObject())
      r.targetObject = c->gameObject()->Id();
  }
  r.def = std::move(def);
  // Both clocks are stamped because Unscaled() can still pick the other one until the tween
  // starts.
  r.createdScaled = time_.time;
  r.createdUnscaled = time_.unscaledTime;
  order_.push_back({index, generation});
  ++active_;
  return {index, generation};
}

void TweenEngine::Tick() {
  // Once per frame even if the subsystem list shifted under the runtime's loop.
  if (time_.frameCount == lastTickFrame_) return;
  lastTickFrame_ = time_.frameCount;
  stepping_ = true;
  // Tweens made during the pass (by callbacks) wait for the next one.
  const size_t count = order_.size();
  for (size_t i = 0; i < count; ++i) {
    // A copy, not a reference: a callback that starts a tween appends to order_, which may move
    // its entries.
    const Entry e = order_[i];
    detail::TweenRecord& r = records_[e.index];
    if (r.state == detail::TweenRecord::State::ACTIVE && r.generation == e.generation) Step(r);
  }
  stepping_ = false;
  // Entries are removed only after the pass, since the loop above, or a Kill called from a
  // callback, may be walking order_ by index. The generation test also drops an old entry whose
  // slot already serves a newer tween.
  std::erase_if(order_, [this](const Entry& e) {
    const detail::TweenRecord& r = records_[e.index];
    return r.state != detail::TweenRecord::State::ACTIVE || r.generation != e.generation;
  });
  // Last, because the destructors it triggers may start tweens and so append to order_, which must
  // not happen during the erase.
  Release();
}

void TweenEngine::Step(detail::TweenRecord& r) {
  if (!TargetAlive(r)) {
    Retire(r);  // silently: the target is gone
    return;
  }
  const TweenSettings& s = r.def.settings;
  const double now = s.unscaled ? time_.unscaledTime : time_.time;
  const double created = s.unscaled ? r.createdUnscaled : r.createdScaled;
  // A negative or NaN delay counts as none: max keeps its first argument when the comparison
  // fails.
  const double elapsed = now - created - static_cast<double>(std::max(0.0f, s.delay));
  if (elapsed + kTimeTolerance < 0.0) return;
  if (!r.started) TakeStartValue(r);

  const double duration = r.def.duration;
  bool finished;
  float progress;
  // Finishes on the first step even when set to loop forever, and keeps a zero duration out of the
  // divisions below.
  if (duration <= 0.0) {
    finished = true;
    progress = FinalProgress(r);
  } else if (s.loops > 0 && elapsed + kTimeTolerance >= duration * s.loops) {
    finished = true;
    progress = FinalProgress(r);
  } else {
    finished = false;
    // The tolerance can let a tween start with elapsed slightly below zero, which would otherwise
    // floor to loop -1. For a duration of 0.5 and 0.7 played, loop is 1 and progress 0.4; a yoyo
    // turns that into 0.6.
    const double played = std::max(0.0, elapsed);
    const double loop = std::floor(played / duration);
    progress = static_cast<float>((played - loop * duration) / duration);
    if (s.loopType == LoopType::YOYO && std::fmod(loop, 2.0) == 1.0) progress = 1.0f - progress;
  }

  // Retire bumps the generation, so a changed number after a callback means the tween was killed
  // inside it and must not be touched further.
  const uint32_t generation = r.generation;
  Apply(r, ApplyEase(s.ease, progress));
  if (r.generation != generation) return;  // killed by its own setter
  if (r.onUpdate) r.onUpdate();
  if (r.generation != generation || !finished) return;
  // The setter or onUpdate may have destroyed the target, in which case onComplete must not run.
  if (!TargetAlive(r)) {
    Retire(r);
    return;
  }
  // Retired before the callback, so a kill made inside onComplete no longer finds this tween and
  // cannot complete it twice. The callback itself stays in the record until Release.
  Retire(r);
  if (r.onComplete) r.onComplete();
}

bool TweenEngine::TargetAlive(const detail::TweenRecord& r) const {
  // A tween without a target counts as alive for as long as it plays.
  return !r.target || Object::Resolve(r.target) != nullptr;
}

bool TweenEngine::Matches(const detail::TweenRecord& r, ObjectId id, bool isGameObject) const {
  return r.target == id || (isGameObject && r.targetObject == id);
}

void TweenEngine::TakeStartValue(detail::TweenRecord& r) {
  // From here on Settings refuses changes to the delay and time base.
  r.started = true;
  if (!IsTransformKind(r.def.kind)) return;
  // Not checked for null: callers must have found the target alive first.
  auto* t = static_cast<Transform*>(Object::Resolve(r.target));
  switch (r.def.kind) {
    case TweenKind::MOVE:
    case TweenKind::JUMP: r.def.from = t->position(); break;
    case TweenKind::MOVE_LOCAL: r.def.from = t->localPosition(); break;
    case TweenKind::SCALE: r.def.from = t->localScale(); break;
    case TweenKind::ROTATE: r.def.from = t->eulerAngles(); break;
    case TweenKind::ROTATE_LOCAL: r.def.from = t->localEulerAngles(); break;
    case TweenKind::FLOAT:
    case TweenKind::VEC3: break;
  }
}

void TweenEngine::Apply(detail::TweenRecord& r, float eased) {
  const TweenDef& d = r.def;
  // from*(1-e) + to*e lands exactly on `to` at e = 1.
  const glm::vec3 value = d.from * (1.0f - eased) + d.to * eased;
  if (!IsTransformKind(d.kind)) {
    if (d.kind == TweenKind::FLOAT)
      d.setFloat(value.x);
    else
      d.setVec3(value);
    return;
  }
  auto* t = static_cast<Transform*>(Object::Resolve(r.target));
  switch (d.kind) {
    case TweenKind::MOVE: t->SetPosition(value); break;
    case TweenKind::MOVE_LOCAL: t->SetLocalPosition(value); break;
    case TweenKind::SCALE: t->SetLocalScale(value); break;
    case TweenKind::ROTATE: t->SetEulerAngles(value); break;
    case TweenKind::ROTATE_LOCAL: t->SetLocalEulerAngles(value); break;
    case TweenKind::JUMP:
      // The arc follows eased progress, so the ease shapes height and travel together. At 1 the
      // arc is 0 and the jump lands on its target; an overshooting ease still gets a height
      // between 0 and 1, as only the fraction is used.
      t->SetPosition(value + glm::vec3(0.0f, d.jumpHeight * JumpArc(eased, d.jumpCount), 0.0f));
      break;
    case TweenKind::FLOAT:
    case TweenKind::VEC3: break;
  }
}

float TweenEngine::FinalProgress(const detail::TweenRecord& r) const {
  const TweenSettings& s = r.def.settings;
  // A yoyo with an even number of plays ends where it began.
  return s.loopType == LoopType::YOYO && s.loops > 0 && s.loops % 2 == 0 ? 0.0f : 1.0f;
}

void TweenEngine::Retire(detail::TweenRecord& r) {
  // The record keeps its callbacks until Release: one of them may be running right now.
  r.state = detail::TweenRecord::State::DEAD;
  // Wrapping around skips 0, the generation of a default-made handle.
  if (++r.generation == 0) r.generation = 1;
  --active_;
  retired_.push_back(r.index);
}

void TweenEngine::Finish(detail::TweenRecord& r, bool complete) {
  const bool alive = TargetAlive(r);
  // Retired first, so a setter or callback that kills the same tween again finds nothing. Its
  // record stays filled, which the lines below rely on.
  Retire(r);
  if (!complete || !alive) return;
  // A tween killed during its delay has no start value yet, and a yoyo with an even number of
  // plays ends on it.
  if (!r.started) TakeStartValue(r);
  Apply(r, ApplyEase(r.def.settings.ease, FinalProgress(r)));
  // Checked again because applying the final value may have destroyed the target.
  if (r.onComplete && TargetAlive(r)) r.onComplete();
}

int TweenEngine::Kill(Object* target, bool complete) {
  if (!target) return 0;
  const ObjectId id = target->Id();
  const bool isGameObject = dynamic_cast<GameObject*>(target) != nullptr;
  int killed = 0;
  // Tweens started by OnComplete callbacks below are new: they stay.
  const size_t count = order_.size();
  for (size_t i = 0; i < count; ++i) {
    const Entry e = order_[i];
    detail::TweenRecord& r = records_[e.index];
    if (r.state != detail::TweenRecord::State::ACTIVE || r.generation != e.generation) continue;
    if (!Matches(r, id, isGameObject)) continue;
    ++killed;
    Finish(r, complete);
  }
  return killed;
}

void TweenEngine::Kill(TweenHandle handle, bool complete) {
  if (detail::TweenRecord* r = Lookup(handle)) Finish(*r, complete);
}

bool TweenEngine::IsTweening(Object* target) const {
  if (!target) return false;
  const ObjectId id = target->Id();
  const bool isGameObject = dynamic_cast<GameObject*>(target) != nullptr;
  for (const Entry& e : order_) {
    const detail::TweenRecord& r = records_[e.index];
    if (r.state == detail::TweenRecord::State::ACTIVE && r.generation == e.generation && Matches(r, id, isGameObject))
      return true;
  }
  return false;
}

bool TweenEngine::IsActive(TweenHandle handle) const { return Lookup(handle) != nullptr; }

// The pointer leads into the record itself, so use it at once and do not keep it.
TweenSettings* TweenEngine::Settings(TweenHandle handle, bool evenIfStarted) {
  detail::TweenRecord* r = Lookup(handle);
  if (!r) return nullptr;
  if (r->started && !evenIfStarted) {
    Log::Warning("a tween's delay and time base can only change before it starts; ignored");
    return nullptr;
  }
  return &r->def.settings;
}

void TweenEngine::SetOnUpdate(TweenHandle handle, std::function<void()> callback) {
  if (detail::TweenRecord* r = Lookup(handle)) r->onUpdate = std::move(callback);
}

void TweenEngine::SetOnComplete(TweenHandle handle, std::function<void()> callback) {
  if (detail::TweenRecord* r = Lookup(handle)) r->onComplete = std::move(callback);
}

detail::TweenRecord* TweenEngine::Lookup(TweenHandle handle) {
  return const_cast<detail::TweenRecord*>(static_cast<const TweenEngine*>(this)->Lookup(handle));
}

const detail::TweenRecord* TweenEngine::Lookup(TweenHandle handle) const {
  // Index 0 is the empty handle. A handle from an ended tween passes this test but fails the
  // generation test below.
  if (handle.index() == 0 || handle.index() >= records_.size()) return nullptr;
  const detail::TweenRecord& r = records_[handle.index()];
  return r.state == detail::TweenRecord::State::ACTIVE && r.generation == handle.generation() ? &r : nullptr;
}

void TweenEngine::Release() {
  // By index: dropping a callback runs its captures' destructors, which may start or kill tweens.
  for (size_t i = 0; i < retired_.size(); ++i) {
    detail::TweenRecord& r = records_[retired_[i]];
    // Moved into locals that die at the end of the round, when the slot is already free and
    // cleared. A destructor that starts a tween can then reuse this very slot without its new
    // contents being wiped.
    std::function<void()> onUpdate = std::move(r.onUpdate);
    std::function<void()> onComplete = std::move(r.onComplete);
    TweenDef def = std::move(r.def);
    // A moved-from std::function has no guaranteed state, so it is emptied explicitly.
    r.onUpdate = nullptr;
    r.onComplete = nullptr;
    r.def = TweenDef{};
    r.state = detail::TweenRecord::State::FREE;
    freeSlots_.push_back(r.index);
  }
  // Cleared only now: kills made by those destructors append to retired_, and the loop, which
  // rereads the size, has handled them too.
  retired_.clear();
}

}  // namespace engine
