/*
 * Hands routines to the current runtime's RoutineScheduler, which owns their frames and maintains
 * routineCount_. Starting requires an active owner and a runtime; stopping and querying tolerate a
 * missing scheduler, doing nothing or answering false. Invoke wraps its action in a routine and so
 * shares this path.
 */
#include "engine/routine/Behaviour.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {
namespace {

// The parameters are taken by value because the coroutine frame must keep the action alive through
// the wait; a reference would dangle once Invoke returned. Even a delay of 0 suspends, so the
// action never runs inside Invoke itself.
Routine InvokeAfter(float delaySeconds, bool realtime, std::function<void()> action) {
  if (realtime)
    co_await WaitRealtime(delaySeconds);
  else
    co_await Wait(delaySeconds);
  action();
}

}  // namespace

Behaviour::~Behaviour() {
  // The runtime normally stopped everything when this component was disabled or destroyed;
  // this catches components deleted some other way, so no frame outlives its owner.
  if (routineCount_ > 0)
    if (RoutineScheduler* s = Scheduler()) s->StopOwned(*this, RoutineScheduler::Which::ALL);
}

RoutineScheduler* Behaviour::Scheduler() const {
  Runtime* rt = Runtime::TryCurrent();
  return rt ? rt->Find<RoutineScheduler>() : nullptr;
}

bool Behaviour::CanStart(const char* what) const {
  if (gameObject() && !IsDestroying() && IsActiveAndEnabled()) return true;
  const std::string who = gameObject() ? "\"" + name() + "\"" : "a component not on any object";
  Log::Warning(std::string(what) + " on " + who + " ignored: the component is not active and enabled");
  return false;
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  // On refusal the routine is destroyed unstarted when this call ends, so none of its body runs.
  if (!CanStart("StartRoutine")) return {};
  return Runtime::Current().Get<RoutineScheduler>().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
  RoutineScheduler* s = Scheduler();
  if (s && s->OwnerOf(handle) == Id()) s->Stop(handle);
}

void Behaviour::StopAllRoutines() {
  if (RoutineScheduler* s = Scheduler()) s->StopOwned(*this, RoutineScheduler::Which::ROUTINES);
}

bool Behaviour::IsRunning(RoutineHandle handle) const {
  const RoutineScheduler* s = Scheduler();
  // A routine told to stop while its own code is executing already counts as not running.
  return s && s->OwnerOf(handle) == Id() && s->IsRunning(handle);
}

RoutineHandle Behaviour::Invoke(float delaySeconds, std::function<void()> action, bool realtime) {
  if (!action) {
    Log::Warning("Invoke without an action ignored");
    return {};
  }
  if (!CanStart("Invoke")) return {};
  // The final true marks the record as an Invoke, so StopAllRoutines passes over it and
  // CancelInvoke finds it.
  return Runtime::Current().Get<RoutineScheduler>().Start(*this, InvokeAfter(delaySeconds, realtime, std::move(action)),
                                                          true);
}

void Behaviour::CancelInvoke() {
  if (RoutineScheduler* s = Scheduler()) s->StopOwned(*this, RoutineScheduler::Which::INVOKES);
}

}  // namespace engine
