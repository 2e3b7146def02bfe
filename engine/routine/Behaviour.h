// Behaviour: a Component that can run routines (see Routine.h) and delayed calls.
//
//   class Spawner : public engine::Behaviour {
//     void Start() override {
//       wave = StartRoutine(RunWave());
//       Invoke(2.0f, [this] { OpenGate(); });           // 2 s of scaled time
//       Invoke(1.0f, [this] { ShowHint(); }, true);     // 1 s of real time
//     }
//     void OnHit() { StopRoutine(wave); }
//   };
//
// Everything started here belongs to this component: disabling it, deactivating its object
// or destroying it stops all of it for good (re-enabling does not bring it back).
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine {

class RoutineScheduler;

class Behaviour : public Component {
 public:
  Behaviour() = default;
  ~Behaviour() override;

  /// Runs `routine` now up to its first wait. On an owner that is not active and enabled
  /// (or is being destroyed) nothing runs: a warning is logged and the handle is invalid.
  RoutineHandle StartRoutine(Routine routine);
  /// Stops one routine or Invoke of this component; a stale or foreign handle does nothing.
  void StopRoutine(RoutineHandle handle);
  /// Stops every routine started with StartRoutine (not the Invokes: see CancelInvoke).
  void StopAllRoutines();
  /// Whether the routine or Invoke behind `handle` is still waiting or running.
  bool IsRunning(RoutineHandle handle) const;

  /// Calls `action` after `delaySeconds` of scaled time, or of real time when `realtime`.
  /// It is a routine underneath: same timing, same owner rules, and the handle stops it.
  RoutineHandle Invoke(float delaySeconds, std::function<void()> action, bool realtime = false);
  /// Stops every pending Invoke of this component.
  void CancelInvoke();

  /// Routines and Invokes of this component that are still alive.
  int RunningRoutineCount() const { return routineCount_; }

 private:
  friend class RoutineScheduler;
  RoutineScheduler* Scheduler() const;
  bool CanStart(const char* what) const;

  int routineCount_ = 0;  // kept by the scheduler; lets it skip owners with nothing running
};

}  // namespace engine
