// TweenEngine: the subsystem that steps every tween once per frame (Runtime order TWEENS,
// after the routines, before LateUpdate). Game code uses the Tween makers (Tween.h); this
// is for engine modules that start tweens of their own and for diagnostics:
//
//   engine::Runtime::Current().Get<engine::TweenEngine>().ActiveCount();
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tween.h"

namespace engine {

enum class TweenKind : uint8_t {
  MOVE,          // world position of `target` (a Transform)
  MOVE_LOCAL,    // local position
  SCALE,         // local scale
  ROTATE,        // world Euler angles, degrees
  ROTATE_LOCAL,  // local Euler angles, degrees
  JUMP,          // world position along arcs
  FLOAT,         // from.x -> to.x through setFloat
  VEC3,          // from -> to through setVec3
};

/// Everything one tween needs; the Tween makers fill it in.
struct TweenDef {
  TweenKind kind = TweenKind::FLOAT;
  Object* target = nullptr;  // the tween ends silently with it; required by transform kinds
  glm::vec3 from{0.0f};      // ignored by transform kinds: they read the transform at start
  glm::vec3 to{0.0f};
  float duration = 0.0f;     // seconds per loop in the tween's time base
  float jumpHeight = 0.0f;   // metres (JUMP)
  int jumpCount = 1;         // arcs (JUMP)
  std::function<void(float)> setFloat;
  std::function<void(const glm::vec3&)> setVec3;
  TweenSettings settings;
};

namespace detail {

struct TweenRecord {
  enum class State : uint8_t { FREE, ACTIVE, DEAD };
  TweenDef def;
  uint32_t index = 0;
  uint32_t generation = 1;
  State state = State::FREE;
  bool started = false;        // the delay is over and the start value was taken
  ObjectId target;
  ObjectId targetObject;       // the target's GameObject, for Kill(gameObject)
  double createdScaled = 0.0;  // seconds: when the tween was made, in both time bases
  double createdUnscaled = 0.0;
  std::function<void()> onUpdate;
  std::function<void()> onComplete;
};

}  // namespace detail

class TweenEngine final : public Subsystem {
 public:
  explicit TweenEngine(Runtime& runtime);
  ~TweenEngine() override;
  TweenEngine(const TweenEngine&) = delete;
  TweenEngine& operator=(const TweenEngine&) = delete;

  SubsystemOrder Order() const override { return SubsystemOrder::TWEENS; }
  void Tick() override;

  /// Starts a tween now; it shows its first value in the next tween phase. Bad input (a
  /// transform kind without a transform, a missing setter) is logged and gives an invalid handle.
  TweenHandle Start(TweenDef def);
  /// See Tween::Kill.
  int Kill(Object* target, bool complete);
  void Kill(TweenHandle handle, bool complete);
  bool IsTweening(Object* target) const;
  bool IsActive(TweenHandle handle) const;
  /// The settings of an active tween that has not started yet (delay, time base), or of any
  /// active tween when `evenIfStarted`; null for a stale handle.
  TweenSettings* Settings(TweenHandle handle, bool evenIfStarted);
  void SetOnUpdate(TweenHandle handle, std::function<void()> callback);
  void SetOnComplete(TweenHandle handle, std::function<void()> callback);

  /// Tweens waiting or playing (diagnostics, benchmarks).
  size_t ActiveCount() const { return active_; }

 private:
  struct Entry {
    uint32_t index;
    uint32_t generation;
  };

  detail::TweenRecord* Lookup(TweenHandle handle);
  const detail::TweenRecord* Lookup(TweenHandle handle) const;
  void Step(detail::TweenRecord& r);
  bool TargetAlive(const detail::TweenRecord& r) const;
  bool Matches(const detail::TweenRecord& r, ObjectId id, bool isGameObject) const;
  void TakeStartValue(detail::TweenRecord& r);
  void Apply(detail::TweenRecord& r, float eased);
  float FinalProgress(const detail::TweenRecord& r) const;
  void Retire(detail::TweenRecord& r);
  /// Stops a tween; with `complete` applies its end and runs OnComplete.
  void Finish(detail::TweenRecord& r, bool complete);
  void Release();

  TimeState& time_;
  std::deque<detail::TweenRecord> records_;  // a deque: a running callback's record never moves
  std::vector<uint32_t> freeSlots_;
  std::vector<uint32_t> retired_;  // dead records whose callbacks are released after the pass
  std::vector<Entry> order_;       // active tweens in start order
  size_t active_ = 0;
  bool stepping_ = false;
  int64_t lastTickFrame_ = -1;
};

}  // namespace engine
