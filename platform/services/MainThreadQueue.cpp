/*
 * Carries tasks from any thread to the main thread and runs them once they are due. Post puts a
 * task in incoming_ under the lock. Tick moves it to waiting_, fixes its due time and runs what
 * has fallen due, with the lock released by then so that a task may itself call Post.
 */
#include "platform/services/MainThreadQueue.h"

#include <algorithm>
#include <iterator>

namespace services {

MainThreadQueue::MainThreadQueue(engine::Runtime& runtime) : runtime_(runtime) {}

void MainThreadQueue::Post(std::function<void()> task, double delaySeconds) {
  if (!task) return;
  std::lock_guard lock(mutex_);
  incoming_.push_back(Task{std::move(task), std::max(0.0, delaySeconds), 0.0, nextOrder_++});
}

size_t MainThreadQueue::PendingCount() const {
  std::lock_guard lock(mutex_);
  return incoming_.size() + waiting_.size();
}

void MainThreadQueue::Tick() {
  const double now = runtime_.time().unscaledTime;
  {
    std::lock_guard lock(mutex_);
    for (Task& t : incoming_) {
      // The delay counts from this tick, not from Post: a 2 s task first seen at 10.0 is due at
      // 12.0, and with the tolerance a tick at 11.999995 already runs it.
      t.due = now + t.delay;
      waiting_.push_back(std::move(t));
    }
    incoming_.clear();
  }
  // A tolerance like the routines': summed frame times round.
  constexpr double kTolerance = 1e-5;
  due_.clear();
  auto split = std::stable_partition(waiting_.begin(), waiting_.end(),
                                     [now](const Task& t) { return t.due > now + kTolerance; });
  std::move(split, waiting_.end(), std::back_inserter(due_));
  waiting_.erase(split, waiting_.end());
  std::sort(due_.begin(), due_.end(), [](const Task& a, const Task& b) { return a.order < b.order; });
  // A task that posts another only adds to incoming_, which waits for the next tick.
  for (Task& t : due_) t.run();
  due_.clear();
}

void PostToMainThread(std::function<void()> task, double delaySeconds) {
  if (engine::Runtime* runtime = engine::Runtime::TryCurrent()) {
    runtime->Get<MainThreadQueue>().Post(std::move(task), delaySeconds);
    return;
  }
  // With no queue to wait in, the delay is ignored.
  if (task) task();
}

}  // namespace services
