#include "engine/routine/RoutineScheduler.h"

#include "engine/core/SlotTable.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/routine/Behaviour.h"

namespace engine {
namespace {

// Absorbs the rounding of summed float frame times; a 60 Hz frame is about 16 667 us, so
// this never moves a resume to another frame of any real frame rate.
constexpr double kTimeTolerance = 1e-5;

// Runs the EndOfFrame pass in the LATE phase. It finds the scheduler each frame instead of
// holding a pointer, so the two can be torn down in either order.
class EndOfFramePhase final : public Subsystem {
 public:
  explicit EndOfFramePhase(Runtime& runtime) : runtime_(runtime) {}
  SubsystemOrder Order() const override { return SubsystemOrder::LATE; }
  void Tick() override {
    if (RoutineScheduler* s = runtime_.Find<RoutineScheduler>()) s->TickEndOfFrame();
  }

 private:
  Runtime& runtime_;
};

float WaitSeconds(float seconds) {
  if (std::isnan(seconds)) {
    Log::Warning("a routine waited NaN seconds; waiting 0 instead");
    return 0.0f;
  }
  return seconds < 0.0f ? 0.0f : seconds;  // a computed delay may come out negative: no wait
}

Behaviour* OwnerBehaviour(const detail::RoutineRecord& r) {
  return static_cast<Behaviour*>(Object::Resolve(r.owner));
}

}  // namespace

// ---- awaiter hooks ----------------------------------------------------------------------

namespace detail {

void BeginWait(RoutineRecord* r, WaitKind kind, float seconds) {
  assert(r && "a Routine was resumed without being started");
  const TimeState& t = r->scheduler->time();
  r->wait = kind;
  switch (kind) {
    case WaitKind::SCALED:
      r->resumeAt = t.time + WaitSeconds(seconds);
      break;
    case WaitKind::REALTIME:
      r->resumeAt = t.unscaledTime + WaitSeconds(seconds);
      break;
    case WaitKind::NEXT_FRAME:
      r->waitFrame = t.frameCount;
      break;
    case WaitKind::END_OF_FRAME:
    case WaitKind::CONDITION:
    case WaitKind::NONE:
      break;
  }
  r->scheduler->NoteWait(*r);
}

bool BeginCondition(RoutineRecord* r, bool (*test)(void*), void* context) {
  assert(r && "a Routine was resumed without being started");
  if (r->stopRequested) return true;
  if (test(context)) return r->stopRequested;  // the test itself may have stopped the routine
  r->wait = WaitKind::CONDITION;
  r->condition = test;
  r->conditionContext = context;
  r->scheduler->NoteWait(*r);
  return true;
}

CoroutineHandle<> EnterChild(CoroutineHandle<RoutinePromise> parent, CoroutineHandle<RoutinePromise> child) {
  RoutineRecord* r = parent.promise().record;
  assert(r && "a Routine was resumed without being started");
  child.promise().record = r;
  child.promise().parent = parent;
  r->leaf = child;
  if (r->stopRequested) return NoopCoroutine();  // stopped: the child is destroyed unstarted
  return child;
}

CoroutineHandle<> FinishFrame(CoroutineHandle<RoutinePromise> finished) {
  RoutinePromise& p = finished.promise();
  RoutineRecord* r = p.record;
  if (!r) return NoopCoroutine();
  if (!p.parent) {
    r->finished = true;
    return NoopCoroutine();
  }
  if (r->stopRequested) return NoopCoroutine();
  // The parent resumes at once; its ChildAwaiter destroys this frame.
  r->leaf = p.parent;
  r->wait = WaitKind::NONE;
  return p.parent;
}

void ReportException(RoutineRecord* r) {
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  Log::Error("a routine threw and was stopped: " + what);
  if (r) r->stopRequested = true;
}

}  // namespace detail

void detail::TimedAwaiter::await_suspend(CoroutineHandle<RoutinePromise> h) const noexcept {
  BeginWait(h.promise().record, kind, seconds);
}

// ---- scheduler --------------------------------------------------------------------------

RoutineScheduler::RoutineScheduler(Runtime& runtime) : runtime_(runtime), time_(runtime.time()) {
  records_.emplace_back();  // slot 0 stays unused: index 0 is the invalid handle
  runtime_.Get<EndOfFramePhase>();
}

RoutineScheduler::~RoutineScheduler() {
  // By index: a destructor of a routine's local may start another routine.
  for (size_t i = 1; i < records_.size(); ++i) {
    detail::RoutineRecord& r = records_[i];
    if (!r.inUse || r.dying) continue;
    r.busy = false;
    Finalize(r);
  }
}

void RoutineScheduler::Tick() {
  // Once per frame even if the subsystem list shifted under the runtime's loop.
  if (time_.frameCount == lastRoutineFrame_) return;
  lastRoutineFrame_ = time_.frameCount;
  RunPass(Pass::ROUTINES);
}

void RoutineScheduler::TickEndOfFrame() {
  if (time_.frameCount == lastEndOfFrame_) return;
  lastEndOfFrame_ = time_.frameCount;
  RunPass(Pass::END_OF_FRAME);
}

void RoutineScheduler::OnComponentDisabled(Component& component) {
  // Every component that goes away comes by here; most own no routine, and their slots say so
  // without a look at their type.
  const uint32_t slot = component.Id().index;
  if (slot >= ownedInSlot_.size() || ownedInSlot_[slot] == 0) return;
  auto* owner = dynamic_cast<Behaviour*>(&component);
  if (owner && owner->routineCount_ > 0) StopOwned(*owner, Which::ALL);
}

void RoutineScheduler::OnComponentDestroyed(Component& component) { OnComponentDisabled(component); }

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine, bool isInvoke) {
  CoroutineHandle<RoutinePromise> root = routine.Release();
  if (!root) {
    Log::Warning("StartRoutine got an empty Routine (already started or moved from)");
    return {};
  }
  detail::RoutineRecord& r = TakeSlot(records_, freeSlots_);
  const uint32_t index = r.index;
  const uint32_t generation = r.generation;
  r.root = r.leaf = root;
  r.scheduler = this;
  r.owner = owner.Id();
  r.inUse = true;
  r.isInvoke = isInvoke;
  root.promise().record = &r;
  order_.push_back({index, generation});
  ++running_;
  ++owner.routineCount_;
  const uint32_t ownerSlot = r.owner.index;
  if (ownerSlot >= ownedInSlot_.size()) ownedInSlot_.resize(ownerSlot + 1, 0);
  ++ownedInSlot_[ownerSlot];
  Resume(r);
  return {index, generation};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (detail::RoutineRecord* r = Lookup(handle)) StopRecord(*r);
}

void RoutineScheduler::StopOwned(const Behaviour& owner, Which which) {
  if (owner.routineCount_ == 0) return;
  const ObjectId id = owner.Id();
  // Routines started while stopping (by a local's destructor) are left alone.
  const size_t count = order_.size();
  for (size_t i = 0; i < count; ++i) {
    const Entry e = order_[i];
    detail::RoutineRecord& r = records_[e.index];
    if (!r.inUse || r.generation != e.generation || !(r.owner == id)) continue;
    if ((which == Which::ROUTINES && r.isInvoke) || (which == Which::INVOKES && !r.isInvoke)) continue;
    StopRecord(r);
  }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  const detail::RoutineRecord* r = Lookup(handle);
  return r && !r->stopRequested;
}

ObjectId RoutineScheduler::OwnerOf(RoutineHandle handle) const {
  const detail::RoutineRecord* r = Lookup(handle);
  return r ? r->owner : ObjectId{};
}

detail::RoutineRecord* RoutineScheduler::Lookup(RoutineHandle handle) {
  return const_cast<detail::RoutineRecord*>(static_cast<const RoutineScheduler*>(this)->Lookup(handle));
}

const detail::RoutineRecord* RoutineScheduler::Lookup(RoutineHandle handle) const {
  if (handle.index == 0 || handle.index >= records_.size()) return nullptr;
  const detail::RoutineRecord& r = records_[handle.index];
  return r.inUse && r.generation == handle.generation ? &r : nullptr;
}

void RoutineScheduler::NoteWait(const detail::RoutineRecord& r) {
  using detail::WaitKind;
  switch (r.wait) {
    case WaitKind::SCALED: earliestScaled_ = std::min(earliestScaled_, r.resumeAt); break;
    case WaitKind::REALTIME: earliestRealtime_ = std::min(earliestRealtime_, r.resumeAt); break;
    case WaitKind::NEXT_FRAME:
    case WaitKind::CONDITION: frameWaits_ = true; break;
    case WaitKind::END_OF_FRAME: endOfFrameWaits_ = true; break;
    case WaitKind::NONE: break;
  }
}

void RoutineScheduler::RunPass(Pass pass) {
  // Most frames nothing is due (Invokes waiting out their seconds): the pass would find so.
  if (pass == Pass::END_OF_FRAME ? !endOfFrameWaits_
                                 : !frameWaits_ && time_.time + kTimeTolerance < earliestScaled_ &&
                                       time_.unscaledTime + kTimeTolerance < earliestRealtime_)
    return;
  ++passDepth_;
  // The outermost pass takes stock afresh: of the routines it leaves waiting, and through
  // NoteWait of those that begin a wait meanwhile (resumed, started or nested ones).
  if (passDepth_ == 1) {
    if (pass == Pass::END_OF_FRAME) {
      endOfFrameWaits_ = false;
    } else {
      earliestScaled_ = earliestRealtime_ = std::numeric_limits<double>::infinity();
      frameWaits_ = false;
    }
  }
  // Routines started during the pass are not in it: they already ran up to their first wait.
  const size_t count = order_.size();
  for (size_t i = 0; i < count; ++i) {
    const Entry e = order_[i];
    detail::RoutineRecord& r = records_[e.index];
    if (!r.inUse || r.generation != e.generation || r.busy || r.dying) continue;
    if (IsDue(r, pass))
      Resume(r);
    else if (r.inUse && !r.dying)
      NoteWait(r);
  }
  --passDepth_;
  if (passDepth_ == 0) Compact();
}

bool RoutineScheduler::IsDue(detail::RoutineRecord& r, Pass pass) {
  using detail::WaitKind;
  if (pass == Pass::END_OF_FRAME) return r.wait == WaitKind::END_OF_FRAME;
  switch (r.wait) {
    case WaitKind::SCALED:
      return time_.time + kTimeTolerance >= r.resumeAt;
    case WaitKind::REALTIME:
      return time_.unscaledTime + kTimeTolerance >= r.resumeAt;
    case WaitKind::NEXT_FRAME:
      return time_.frameCount > r.waitFrame;
    case WaitKind::CONDITION: {
      // The condition lives in the routine's frame: keep the frame alive while it runs.
      r.busy = true;
      const bool due = r.condition(r.conditionContext);
      r.busy = false;
      if (r.stopRequested) {
        Finalize(r);
        return false;
      }
      return due;
    }
    case WaitKind::END_OF_FRAME:
    case WaitKind::NONE:
      return false;
  }
  return false;
}

void RoutineScheduler::Resume(detail::RoutineRecord& r) {
  r.busy = true;
  r.wait = detail::WaitKind::NONE;
  r.leaf.resume();
  r.busy = false;
  if (r.finished || r.stopRequested) Finalize(r);
}

void RoutineScheduler::StopRecord(detail::RoutineRecord& r) {
  if (!r.inUse || r.dying) return;
  if (r.busy) {
    r.stopRequested = true;  // its code is on the stack: destroyed when it next suspends
    return;
  }
  Finalize(r);
}

void RoutineScheduler::Finalize(detail::RoutineRecord& r) {
  r.dying = true;
  // Handles go stale before any local's destructor can look at them.
  if (++r.generation == 0) r.generation = 1;
  CoroutineHandle<RoutinePromise> frame = r.leaf;
  while (frame) {
    CoroutineHandle<RoutinePromise> parent = frame.promise().parent;
    frame.destroy();
    frame = parent;
  }
  if (Behaviour* owner = OwnerBehaviour(r)) --owner->routineCount_;
  --ownedInSlot_[r.owner.index];
  --running_;
  const uint32_t index = r.index;
  const uint32_t generation = r.generation;
  r = detail::RoutineRecord{};
  r.index = index;
  r.generation = generation;
  freeSlots_.push_back(index);
}

void RoutineScheduler::Compact() {
  std::erase_if(order_, [this](const Entry& e) {
    const detail::RoutineRecord& r = records_[e.index];
    return !r.inUse || r.generation != e.generation;
  });
}

}  // namespace engine
