// MainThreadQueue: where platform clients hand their results back to the game. A service's
// answer (a dependency check, later a fetch or an ad event) may be produced on any thread;
// it is posted here and runs on the main thread, inside a frame, so game code never locks.
//
//   services::PostToMainThread([ref] { if (ref) ref->OnReady(); });         // next tick
//   services::PostToMainThread([] { ... }, 2.0);                            // 2 s later, real time
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/Runtime.h"

namespace services {

class MainThreadQueue final : public engine::Subsystem {
 public:
  explicit MainThreadQueue(engine::Runtime& runtime);
  /// Runs after the routines of the frame, before the end-of-frame destroy queue.
  engine::SubsystemOrder Order() const override { return engine::SubsystemOrder::LATE; }
  void Tick() override;

  /// Safe from any thread. The task runs at the first tick at least `delaySeconds` of real
  /// (unscaled) time after the tick that first sees it; with no delay, at the next tick
  /// (this frame's when posted before it). Tasks that fall due together run in post order.
  void Post(std::function<void()> task, double delaySeconds = 0.0);
  /// Tasks not run yet.
  size_t PendingCount() const;

 private:
  struct Task {
    std::function<void()> run;
    double delay = 0.0;  // seconds, real time
    double due = 0.0;    // unscaled time; set when the main thread takes the task in
    uint64_t order = 0;
  };

  engine::Runtime& runtime_;
  mutable std::mutex mutex_;
  std::vector<Task> incoming_;  // guarded by mutex_
  std::vector<Task> waiting_;   // main thread only
  std::vector<Task> due_;
  uint64_t nextOrder_ = 0;      // guarded by mutex_
};

/// Posts to the running runtime's queue. Without a runtime (a tool outside the game loop)
/// the task runs at once, on the calling thread.
void PostToMainThread(std::function<void()> task, double delaySeconds = 0.0);

}  // namespace services
