/*
 * Translates the fluent tween calls into work for the TweenEngine. Makers check their target, fill
 * a TweenDef and hand it to Start, which returns a handle; the handle holds just an index and a
 * generation, so each later call finds the engine again and lets it look up the live record. Start
 * applies no value, so settings chained after a maker are in place before the tween's first step.
 */
#include "engine/tween/Tween.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenEngine.h"

namespace engine {
namespace {

// Handles outlive the builder statement; they find the engine of the running runtime.
TweenEngine* Engine() {
  Runtime* rt = Runtime::TryCurrent();
  // Null when there is no runtime or it has no tween engine; the callers below then do nothing or
  // report nothing active.
  return rt ? rt->Find<TweenEngine>() : nullptr;
}

// Leaves def.from alone: the engine reads the start value from the transform when the delay ends.
// The last argument only names the maker in the log.
TweenHandle StartTransformTween(TweenKind kind, Transform* transform, const glm::vec3& to, float duration,
                                const char* what) {
  if (!transform) {
    Log::Error(std::string("Tween::") + what + " got no transform; nothing moves");
    return {};
  }
  TweenDef def;
  def.kind = kind;
  def.target = transform;
  def.to = to;
  def.duration = duration;
  return Runtime::Current().Get<TweenEngine>().Start(std::move(def));
}

}  // namespace

// ---- handle -----------------------------------------------------------------------------

TweenHandle& TweenHandle::Ease(engine::Ease ease) {
  // True lets the ease change in mid-play. Each step reads it afresh, so the value may jump at the
  // next tween phase.
  if (TweenEngine* e = Engine())
    if (TweenSettings* s = e->Settings(*this, true)) s->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::Delay(float seconds) {
  // False makes the engine refuse, with a warning, once the start value has been taken. A negative
  // delay is stored as given and counts as zero when stepped.
  if (TweenEngine* e = Engine())
    if (TweenSettings* s = e->Settings(*this, false)) s->delay = seconds;
  return *this;
}

TweenHandle& TweenHandle::Unscaled(bool unscaled) {
  // Switching the time base before the start loses no time, because the engine stamped both clocks
  // when the tween was made.
  if (TweenEngine* e = Engine())
    if (TweenSettings* s = e->Settings(*this, false)) s->unscaled = unscaled;
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
  if (count == 0) {
    Log::Warning("SetLoops(0): a tween plays at least once");
    count = 1;
  }
  if (TweenEngine* e = Engine())
    if (TweenSettings* s = e->Settings(*this, true)) {
      // Any negative count is stored as -1, the only endless value the engine needs to know:
      // SetLoops(-5) repeats until killed.
      s->loops = count < 0 ? -1 : count;
      s->loopType = type;
    }
  return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
  // One callback per tween: a second call replaces the first. OnComplete works the same way.
  if (TweenEngine* e = Engine()) e->SetOnUpdate(*this, std::move(callback));
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  if (TweenEngine* e = Engine()) e->SetOnComplete(*this, std::move(callback));
  return *this;
}

void TweenHandle::Kill(bool complete) {
  // The handle keeps its numbers, but the engine moves the record to a new generation, so later
  // calls through this handle or its copies find nothing.
  if (TweenEngine* e = Engine()) e->Kill(*this, complete);
}

bool TweenHandle::IsActive() const {
  const TweenEngine* e = Engine();
  return e && e->IsActive(*this);
}

// ---- makers -----------------------------------------------------------------------------

TweenHandle Tween::Move(Transform* transform, const glm::vec3& to, float duration) {
  return StartTransformTween(TweenKind::MOVE, transform, to, duration, "Move");
}

TweenHandle Tween::MoveLocal(Transform* transform, const glm::vec3& to, float duration) {
  return StartTransformTween(TweenKind::MOVE_LOCAL, transform, to, duration, "MoveLocal");
}

TweenHandle Tween::Scale(Transform* transform, const glm::vec3& to, float duration) {
  return StartTransformTween(TweenKind::SCALE, transform, to, duration, "Scale");
}

// The angles are passed on unwrapped, so a target beyond 360 degrees keeps its extra turns.
TweenHandle Tween::Rotate(Transform* transform, const glm::vec3& eulerTo, float duration) {
  return StartTransformTween(TweenKind::ROTATE, transform, eulerTo, duration, "Rotate");
}

TweenHandle Tween::RotateLocal(Transform* transform, const glm::vec3& eulerTo, float duration) {
  return StartTransformTween(TweenKind::ROTATE_LOCAL, transform, eulerTo, duration, "RotateLocal");
}

TweenHandle Tween::Jump(Transform* transform, const glm::vec3& to, float height, int count, float duration) {
  if (!transform) {
    Log::Error("Tween::Jump got no transform; nothing moves");
    return {};
  }
  // Filled here rather than in StartTransformTween because a jump carries two more fields.
  TweenDef def;
  def.kind = TweenKind::JUMP;
  def.target = transform;
  def.to = to;
  def.duration = duration;
  def.jumpHeight = height;
  // A count below 1 is raised to 1 by Start, with a warning.
  def.jumpCount = count;
  return Runtime::Current().Get<TweenEngine>().Start(std::move(def));
}

TweenHandle Tween::Value(float from, float to, float duration, std::function<void(float)> setter) {
  TweenDef def;
  def.kind = TweenKind::FLOAT;
  // Floats share the vec3 fields and the same interpolation; only x reaches the setter.
  def.from.x = from;
  def.to.x = to;
  def.duration = duration;
  def.setFloat = std::move(setter);
  return Runtime::Current().Get<TweenEngine>().Start(std::move(def));
}

TweenHandle Tween::Value(const glm::vec3& from, const glm::vec3& to, float duration,
                         std::function<void(const glm::vec3&)> setter) {
  TweenDef def;
  def.kind = TweenKind::VEC3;
  def.from = from;
  def.to = to;
  def.duration = duration;
  def.setVec3 = std::move(setter);
  return Runtime::Current().Get<TweenEngine>().Start(std::move(def));
}

TweenHandle Tween::To(Object* target, float from, float to, float duration, std::function<void(float)> setter) {
  if (!target) {
    Log::Error("Tween::To got no target; use Tween::Value for a tween tied to nothing");
    return {};
  }
  TweenDef def;
  def.kind = TweenKind::FLOAT;
  // Setting the target is the only difference from Value: it lets the engine end the tween with
  // its owner and lets Kill(target) find it.
  def.target = target;
  def.from.x = from;
  def.to.x = to;
  def.duration = duration;
  def.setFloat = std::move(setter);
  return Runtime::Current().Get<TweenEngine>().Start(std::move(def));
}

TweenHandle Tween::To(Object* target, const glm::vec3& from, const glm::vec3& to, float duration,
                      std::function<void(const glm::vec3&)> setter) {
  if (!target) {
    Log::Error("Tween::To got no target; use Tween::Value for a tween tied to nothing");
    return {};
  }
  TweenDef def;
  def.kind = TweenKind::VEC3;
  def.target = target;
  def.from = from;
  def.to = to;
  def.duration = duration;
  def.setVec3 = std::move(setter);
  return Runtime::Current().Get<TweenEngine>().Start(std::move(def));
}

int Tween::Kill(Object* target, bool complete) {
  TweenEngine* e = Engine();
  // Without an engine there is nothing to kill, so the count is 0.
  return e ? e->Kill(target, complete) : 0;
}

bool Tween::IsTweening(Object* target) {
  const TweenEngine* e = Engine();
  return e && e->IsTweening(target);
}

}  // namespace engine
