// Tween: animate a transform or any value over time, with an ease, a delay and callbacks.
//
//   engine::Tween::Move(transform(), {0, 2, 0}, 0.3f)         // world position, 0.3 s
//       .Ease(engine::Ease::LINEAR)                           // default OUT_QUAD
//       .Delay(0.1f)
//       .Unscaled()                                           // real time: runs at time scale 0
//       .OnComplete([this] { Land(); });
//   engine::Tween::Value(0.0f, 1.0f, 0.5f, [](float v) { ... });
//   engine::Tween::To(image, 0.0f, 1.0f, 0.4f, [image](float v) { image->SetFill(v); });
//   engine::Tween::Kill(gameObject());                        // every tween on it, silently
//
// Timing follows the routines' rule: a tween made at time T (in its own time base, scaled or
// real) starts when T + delay is reached and ends in the first tween phase (after the
// routines, before LateUpdate) whose time is at least T + delay + duration x loops. A tween
// made during Update shows its start value in that same frame's tween phase.
//
// Start values of Move/MoveLocal/Scale/Rotate/RotateLocal/Jump are read from the transform
// when the delay ends, so a delayed tween starts from wherever the object is by then.
//
// Lifetime: a tween with a target (every transform tween, and Tween::To) ends silently — no
// callbacks — once its target is destroyed. Tweens keep running while their object is
// inactive. Tween::Value has no target: keep its handle, or use To() to tie it to an owner.
// OnComplete runs exactly once, after the final value is applied; it may start new tweens
// on the same target. Killing (any tween, from anywhere, including its own callbacks) is safe.
#pragma once

#include <cstdint>
#include <functional>

#include <glm/vec3.hpp>

#include "engine/tween/Ease.h"

namespace engine {

class Object;
class Transform;

enum class LoopType {
  RESTART,  // each loop plays from the start value again
  YOYO,     // every second loop plays backwards
};

/// How a tween plays; every tween starts from these defaults.
struct TweenSettings {
  engine::Ease ease = engine::Ease::OUT_QUAD;
  float delay = 0.0f;     // seconds in the tween's time base, before it starts
  bool unscaled = false;  // real time instead of scaled time
  int loops = 1;          // plays; -1 repeats until killed
  LoopType loopType = LoopType::RESTART;
};

/// Names one tween and sets it up fluently. Generation-checked: once the tween ended or was
/// killed, every call on its handle does nothing.
class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}

  TweenHandle& Ease(engine::Ease ease);
  /// Seconds before the tween starts; honoured until it has started.
  TweenHandle& Delay(float seconds);
  /// Runs on real time (keeps going at time scale 0); honoured until it has started.
  TweenHandle& Unscaled(bool unscaled = true);
  /// Plays `count` times (-1: until killed); OnComplete runs after the last.
  TweenHandle& SetLoops(int count, LoopType type = LoopType::RESTART);
  /// Called every tween phase after the value was applied.
  TweenHandle& OnUpdate(std::function<void()> callback);
  TweenHandle& OnComplete(std::function<void()> callback);

  /// Stops the tween where it is, or with `complete` jumps to its end value and runs OnComplete.
  void Kill(bool complete = false);
  /// Waiting for its delay or playing.
  bool IsActive() const;

  /// True when a tween was made under this handle (it may have ended since).
  explicit operator bool() const { return index_ != 0; }
  uint32_t index() const { return index_; }
  uint32_t generation() const { return generation_; }

 private:
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

class Tween {
 public:
  /// World position.
  static TweenHandle Move(Transform* transform, const glm::vec3& to, float duration);
  static TweenHandle MoveLocal(Transform* transform, const glm::vec3& to, float duration);
  /// Local scale.
  static TweenHandle Scale(Transform* transform, const glm::vec3& to, float duration);
  /// World Euler angles in degrees, interpolated as numbers from the current angles (each
  /// in [0, 360)): 0 -> 720 spins two full turns, 350 -> 10 turns back 340 degrees.
  static TweenHandle Rotate(Transform* transform, const glm::vec3& eulerTo, float duration);
  static TweenHandle RotateLocal(Transform* transform, const glm::vec3& eulerTo, float duration);
  /// World position along `count` arcs of `height` metres above the straight line (world +y);
  /// the ease drives the progress along the whole path.
  static TweenHandle Jump(Transform* transform, const glm::vec3& to, float height, int count, float duration);

  /// A value with no target: runs until it completes or its handle kills it.
  static TweenHandle Value(float from, float to, float duration, std::function<void(float)> setter);
  static TweenHandle Value(const glm::vec3& from, const glm::vec3& to, float duration,
                           std::function<void(const glm::vec3&)> setter);
  /// A value tied to `target` (a GameObject or Component): it ends silently when the target
  /// is destroyed and Kill(target) reaches it. The UI builds fades and fills on this.
  static TweenHandle To(Object* target, float from, float to, float duration, std::function<void(float)> setter);
  static TweenHandle To(Object* target, const glm::vec3& from, const glm::vec3& to, float duration,
                        std::function<void(const glm::vec3&)> setter);

  /// Kills every tween whose target is `target`. For a GameObject that includes the tweens
  /// on its transform and its components (not on its children). With `complete` each jumps
  /// to its end value and runs OnComplete. Returns how many were killed.
  static int Kill(Object* target, bool complete = false);
  /// Whether Kill(target) would reach an active tween.
  static bool IsTweening(Object* target);
};

}  // namespace engine
