// RoutineScheduler: the subsystem that resumes routines (Runtime order ROUTINES, after
// Update) and, from a second hook in the LATE phase, the EndOfFrame waits.
//
//   engine::Runtime::Current().Get<engine::RoutineScheduler>().RunningCount();   // diagnostics
//
// Game code starts and stops routines through Behaviour; the scheduler is reached directly
// only for diagnostics and by engine modules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/routine/Routine.h"

namespace engine {

class Behaviour;
class RoutineScheduler;

namespace detail {

// One started routine: the chain of frames from the started one (root) down to the
// innermost awaited child (leaf), and what the leaf waits for.
struct RoutineRecord {
  CoroutineHandle<RoutinePromise> root;
  CoroutineHandle<RoutinePromise> leaf;
  RoutineScheduler* scheduler = nullptr;
  ObjectId owner;
  uint32_t index = 0;  // its slot in the scheduler
  uint32_t generation = 1;
  bool inUse = false;
  bool isInvoke = false;
  bool busy = false;           // its code (or its wait condition) is on the stack right now
  bool stopRequested = false;  // stopped while busy: destroyed once it is off the stack
  bool finished = false;       // the root returned
  bool dying = false;          // its frames are being destroyed
  WaitKind wait = WaitKind::NONE;
  double resumeAt = 0.0;  // seconds, scaled or real time (SCALED / REALTIME)
  int64_t waitFrame = 0;  // frame count when a NEXT_FRAME wait began
  bool (*condition)(void*) = nullptr;
  void* conditionContext = nullptr;
};

}  // namespace detail

class RoutineScheduler final : public Subsystem {
 public:
  enum class Which { ROUTINES, INVOKES, ALL };

  explicit RoutineScheduler(Runtime& runtime);
  ~RoutineScheduler() override;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  SubsystemOrder Order() const override { return SubsystemOrder::ROUTINES; }
  void Tick() override;
  void OnComponentDisabled(Component& component) override;
  void OnComponentDestroyed(Component& component) override;

  /// Takes `routine` and runs it up to its first wait (Behaviour::StartRoutine checks the owner).
  RoutineHandle Start(Behaviour& owner, Routine routine, bool isInvoke = false);
  /// Stops one routine; a stale handle does nothing.
  void Stop(RoutineHandle handle);
  /// Stops the owner's routines, Invokes or both.
  void StopOwned(const Behaviour& owner, Which which);
  bool IsRunning(RoutineHandle handle) const;
  /// Whose routine `handle` is (a zero id when stale).
  ObjectId OwnerOf(RoutineHandle handle) const;
  /// Routines and Invokes alive in this runtime (diagnostics, benchmarks).
  size_t RunningCount() const { return running_; }

  /// The end-of-frame pass (EndOfFrame waits); called from the LATE phase.
  void TickEndOfFrame();
  const TimeState& time() const { return time_; }

 private:
  struct Entry {
    uint32_t index;
    uint32_t generation;
  };
  enum class Pass { ROUTINES, END_OF_FRAME };

  friend void detail::BeginWait(detail::RoutineRecord* record, detail::WaitKind kind, float seconds);
  friend bool detail::BeginCondition(detail::RoutineRecord* record, bool (*test)(void*), void* context);

  /// A routine began waiting: the pass that may resume it is not skipped.
  void NoteWait(const detail::RoutineRecord& r);
  detail::RoutineRecord* Lookup(RoutineHandle handle);
  const detail::RoutineRecord* Lookup(RoutineHandle handle) const;
  void RunPass(Pass pass);
  bool IsDue(detail::RoutineRecord& r, Pass pass);
  /// Resumes the leaf; destroys the routine if it finished or was stopped meanwhile.
  void Resume(detail::RoutineRecord& r);
  void StopRecord(detail::RoutineRecord& r);
  /// Destroys the frames (innermost first) and frees the slot.
  void Finalize(detail::RoutineRecord& r);
  void Compact();

  Runtime& runtime_;
  TimeState& time_;
  std::deque<detail::RoutineRecord> records_;  // a deque: records never move, frames point at them
  std::vector<uint32_t> freeSlots_;
  std::vector<Entry> order_;  // live routines in start order (stale entries dropped by Compact)
  // Live routines by their owner's object slot (ObjectId::index), whoever holds that slot
  // now: a slot at zero tells a component going away that it owns none.
  std::vector<uint32_t> ownedInSlot_;
  // What the waiting routines wait for, taken over all of them or more (never later than the
  // earliest due time): a pass that none of them can be due in is skipped. Brought up to date
  // by each wait that begins and by each pass that runs.
  double earliestScaled_ = 0.0;    // seconds of scaled time
  double earliestRealtime_ = 0.0;  // seconds of real time
  bool frameWaits_ = true;         // a NextFrame or a condition, due or polled every pass
  bool endOfFrameWaits_ = true;
  size_t running_ = 0;
  int passDepth_ = 0;
  int64_t lastRoutineFrame_ = -1;
  int64_t lastEndOfFrame_ = -1;
};

}  // namespace engine
