// Routine: a timed routine written as a C++20 coroutine, owned by a Behaviour.
//
//   class Door : public engine::Behaviour {
//     engine::Routine Open() {
//       co_await engine::Wait(1.0f);                 // 1 s of scaled time
//       co_await engine::WaitRealtime(0.5f);         // 0.5 s of real time (runs at time scale 0)
//       co_await engine::NextFrame();
//       co_await engine::EndOfFrame();
//       co_await engine::WaitUntil([&] { return ready; });
//       co_await Slide();                            // a nested routine, waited for to its end
//     }
//     void Start() override { openRoutine = StartRoutine(Open()); }
//   };
//
// When each wait ends (all frame-exact and deterministic; routines resume in start order):
//   Wait(s)          the first routine phase (after Update) whose scaled time is at least
//                    T + s, where T is the scaled time when the wait began. A positive wait
//                    never ends while the time scale is 0. A tolerance of 10 microseconds
//                    absorbs the rounding of summed frame times.
//   WaitRealtime(s)  the same on real (unscaled) time.
//   Wait(0)          the next routine phase: this frame's when awaited before it (Start,
//                    Update), else the next frame's. Negative or NaN waits count as 0.
//   NextFrame()      the routine phase of the next frame.
//   EndOfFrame()     this frame's end: after LateUpdate, before the destroy queue; awaited
//                    during that end-of-frame pass itself, the next frame's end.
//   WaitUntil(f)     f is tested at once, then once per routine phase until it returns true
//   WaitWhile(f)     (until it returns false); when it already holds, no frame passes.
//   co_await Child() the child runs at once up to its first wait; the parent goes on in the
//                    same phase in which the child finishes.
//
// A routine runs synchronously up to its first wait when it is started. It stops when its
// owner is disabled, deactivated or destroyed, or by StopRoutine: its frames are destroyed
// (the locals' destructors run) and it never resumes. A routine that stops itself, or its
// owner, from inside runs on to its next co_await and is destroyed there.
//
// Only the waits above and Routines can be awaited inside a Routine.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "engine/routine/Coroutine.h"

namespace engine {

class RoutinePromise;

/// The return type of a routine function. Move-only; it owns its coroutine frame until it
/// is handed to StartRoutine or awaited by another routine. A Routine that is never started
/// is destroyed without running.
class [[nodiscard]] Routine {
 public:
  using promise_type = RoutinePromise;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  /// False once handed over (or default-made).
  explicit operator bool() const { return static_cast<bool>(handle_); }
  /// Gives up ownership of the frame (the scheduler takes it).
  CoroutineHandle<RoutinePromise> Release() { return std::exchange(handle_, {}); }

 private:
  friend class RoutinePromise;
  explicit Routine(CoroutineHandle<RoutinePromise> handle) : handle_(handle) {}
  CoroutineHandle<RoutinePromise> handle_;
};

/// Names one started routine (or Invoke). Generation-checked: once the routine has ended
/// or its slot was reused, the handle is stale and stopping it does nothing.
struct RoutineHandle {
  uint32_t index = 0;  // 0: never started (e.g. the owner was inactive)
  uint32_t generation = 0;
  /// True when a routine was started under this handle (it may have ended since; ask
  /// Behaviour::IsRunning for that).
  explicit operator bool() const { return index != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

// ---- waits ------------------------------------------------------------------------------

/// Seconds of scaled time (Time::DeltaTime).
struct Wait {
  explicit Wait(float secondsScaled) : seconds(secondsScaled) {}
  float seconds;
};

/// Seconds of real time: runs while the time scale is 0.
struct WaitRealtime {
  explicit WaitRealtime(float secondsReal) : seconds(secondsReal) {}
  float seconds;
};

struct NextFrame {};
struct EndOfFrame {};

/// Waits until `predicate()` returns true.
template <class F>
struct WaitUntil {
  explicit WaitUntil(F f) : predicate(std::move(f)) {}
  F predicate;
};

/// Waits while `predicate()` returns true.
template <class F>
struct WaitWhile {
  explicit WaitWhile(F f) : predicate(std::move(f)) {}
  F predicate;
};

// ---- machinery (used by the awaits above; not for game code) ----------------------------

namespace detail {

struct RoutineRecord;

enum class WaitKind : uint8_t { NONE, SCALED, REALTIME, NEXT_FRAME, END_OF_FRAME, CONDITION };

void BeginWait(RoutineRecord* record, WaitKind kind, float seconds);
/// Returns true when the routine must suspend (the condition does not hold yet, or the
/// routine was stopped and must not run on).
bool BeginCondition(RoutineRecord* record, bool (*test)(void*), void* context);
CoroutineHandle<> EnterChild(CoroutineHandle<RoutinePromise> parent, CoroutineHandle<RoutinePromise> child);
CoroutineHandle<> FinishFrame(CoroutineHandle<RoutinePromise> finished);
void ReportException(RoutineRecord* record);

struct TimedAwaiter {
  WaitKind kind;
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(CoroutineHandle<RoutinePromise> h) const noexcept;
  void await_resume() const noexcept {}
};

template <class F, bool kUntil>
struct ConditionAwaiter {
  F predicate;
  static bool Test(void* context) {
    const bool value = static_cast<bool>((*static_cast<F*>(context))());
    return kUntil ? value : !value;
  }
  bool await_ready() const noexcept { return false; }
  bool await_suspend(CoroutineHandle<RoutinePromise> h) noexcept;
  void await_resume() const noexcept {}
};

struct ChildAwaiter {
  CoroutineHandle<RoutinePromise> child;  // not owned: the running record's chain owns it
  bool await_ready() const noexcept { return !child; }
  CoroutineHandle<> await_suspend(CoroutineHandle<RoutinePromise> parent) const noexcept {
    return EnterChild(parent, child);
  }
  void await_resume() const noexcept { child.destroy(); }
};

struct FinalAwaiter {
  bool await_ready() const noexcept { return false; }
  CoroutineHandle<> await_suspend(CoroutineHandle<RoutinePromise> h) const noexcept { return FinishFrame(h); }
  void await_resume() const noexcept {}
};

template <class T>
inline constexpr bool kAlwaysFalse = false;

}  // namespace detail

class RoutinePromise {
 public:
  Routine get_return_object() noexcept { return Routine(CoroutineHandle<RoutinePromise>::from_promise(*this)); }
  // Suspended at first: StartRoutine (or the awaiting parent) runs it.
  SuspendAlways initial_suspend() const noexcept { return {}; }
  detail::FinalAwaiter final_suspend() const noexcept { return {}; }
  void return_void() const noexcept {}
  void unhandled_exception() const noexcept { detail::ReportException(record); }

  detail::TimedAwaiter await_transform(Wait w) const noexcept { return {detail::WaitKind::SCALED, w.seconds}; }
  detail::TimedAwaiter await_transform(WaitRealtime w) const noexcept {
    return {detail::WaitKind::REALTIME, w.seconds};
  }
  detail::TimedAwaiter await_transform(NextFrame) const noexcept { return {detail::WaitKind::NEXT_FRAME, 0.0f}; }
  detail::TimedAwaiter await_transform(EndOfFrame) const noexcept { return {detail::WaitKind::END_OF_FRAME, 0.0f}; }
  template <class F>
  detail::ConditionAwaiter<F, true> await_transform(WaitUntil<F> w) const {
    return {std::move(w.predicate)};
  }
  template <class F>
  detail::ConditionAwaiter<F, false> await_transform(WaitWhile<F> w) const {
    return {std::move(w.predicate)};
  }
  detail::ChildAwaiter await_transform(Routine&& child) const noexcept { return {child.Release()}; }
  template <class T>
  void await_transform(T&&) const {
    static_assert(detail::kAlwaysFalse<T>,
                  "a Routine can co_await only Wait, WaitRealtime, NextFrame, EndOfFrame, WaitUntil, "
                  "WaitWhile and other Routines (as rvalues: co_await Child())");
  }

  /// The started routine this frame belongs to (null until started or awaited).
  detail::RoutineRecord* record = nullptr;
  /// The routine that awaits this one (null for the routine that was started).
  CoroutineHandle<RoutinePromise> parent;
};

inline Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

inline Routine::~Routine() {
  if (handle_) handle_.destroy();
}

template <class F, bool kUntil>
bool detail::ConditionAwaiter<F, kUntil>::await_suspend(CoroutineHandle<RoutinePromise> h) noexcept {
  return BeginCondition(h.promise().record, &ConditionAwaiter::Test, &predicate);
}

}  // namespace engine
