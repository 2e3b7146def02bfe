// How routines end: by handle, StopAll, with their owner, from inside, on a throw.
#include <stdexcept>
#include <string>

#include "RoutineWorld.h"

using namespace engine;
using namespace routine_test;

namespace {

// The guard is a local of the coroutine, so its trace line appears whenever the frame is
// destroyed, whether the wait ended or the routine was stopped in it. `resumed` grows only past
// the wait, which tells the two endings apart.
Routine Guarded(Trace* trace, int* resumed, float seconds = 1.0f) {
  Guard guard(*trace, "guard");
  co_await Wait(seconds);
  ++*resumed;
}

TEST_F(RoutineWorld, StopByHandleDestroysTheFrameAtOnceAndStaleHandlesDoNothing) {
  Behaviour* owner = MakeOwner();
  Behaviour* other = MakeOwner("Other");
  int resumed = 0;
  const RoutineHandle h = owner->StartRoutine(Guarded(&trace, &resumed));
  ASSERT_TRUE(h);
  EXPECT_TRUE(owner->IsRunning(h));
  other->StopRoutine(h);
  EXPECT_TRUE(owner->IsRunning(h)) << "a component stops only its own routines";
  owner->StopRoutine(h);
  EXPECT_EQ(trace, (Trace{"guard destroyed"}));
  EXPECT_FALSE(owner->IsRunning(h));
  // Runs past the 1 s wait, so a routine that was still scheduled would show up in `resumed`.
  runtime.RunFor(2.0);
  EXPECT_EQ(resumed, 0);

  // The next routine takes the freed slot; the old handle must not reach it.
  const RoutineHandle next = owner->StartRoutine(Guarded(&trace, &resumed, 0.5f));
  // This has to be fatal: in another slot the old handle would miss the new routine by its index
  // alone, and the checks below would prove nothing about generations.
  ASSERT_EQ(next.index, h.index) << "the slot is reused, so the generation check is what protects it";
  owner->StopRoutine(h);
  EXPECT_TRUE(owner->IsRunning(next));
  runtime.RunFor(1.0);
  // The single count comes from the second routine, whose 0.5 s wait ends within this second.
  EXPECT_EQ(resumed, 1);
  EXPECT_FALSE(owner->IsRunning(next)) << "a finished routine's handle is stale";
  EXPECT_EQ(Running(), 0u);
}

TEST_F(RoutineWorld, StopAllRoutinesStopsEveryRoutineOfThatOwnerOnly) {
  Behaviour* owner = MakeOwner();
  Behaviour* other = MakeOwner("Other");
  int resumed = 0;
  owner->StartRoutine(Guarded(&trace, &resumed));
  owner->StartRoutine(Guarded(&trace, &resumed));
  other->StartRoutine(Guarded(&trace, &resumed));
  owner->StopAllRoutines();
  // Checked before another frame runs, so both frames must be destroyed inside the StopAllRoutines
  // call.
  EXPECT_EQ(trace, (Trace{"guard destroyed", "guard destroyed"}));
  EXPECT_EQ(owner->RunningRoutineCount(), 0);
  runtime.RunFor(1.5);
  // The one resume is the other owner's routine, whose 1 s wait ends within the 1.5 s.
  EXPECT_EQ(resumed, 1);
}

enum class Switch { DISABLE_COMPONENT, DEACTIVATE_OBJECT, DEACTIVATE_PARENT };

// The enumerator's value is the index into `names`, so both lists must keep the same order.
// GoogleTest needs the names to be unique and free of spaces.
std::string SwitchName(const ::testing::TestParamInfo<Switch>& param) {
  static const char* const names[] = {"DisableComponent", "DeactivateObject", "DeactivateParent"};
  return names[static_cast<int>(param.param)];
}

class OwnerSwitchedOff : public RoutineWorld, public ::testing::WithParamInterface<Switch> {};

TEST_P(OwnerSwitchedOff, RoutinesStopForGoodAndNewOnesRunAfterReenabling) {
  GameObject* parent = GameObject::Create("Parent");
  Behaviour* owner = MakeOwner();
  // Gives DEACTIVATE_PARENT something to act on: there the owner's own object is not touched, and
  // the routine must stop because of its ancestor.
  owner->transform()->SetParent(parent->transform());
  int resumed = 0;
  owner->StartRoutine(Guarded(&trace, &resumed));
  // Half of the 1 s wait has passed, so the routine is stopped in the middle of it.
  runtime.RunFor(0.5);

  auto set = [&](bool on) {
    switch (GetParam()) {
      case Switch::DISABLE_COMPONENT: owner->SetEnabled(on); break;
      case Switch::DEACTIVATE_OBJECT: owner->gameObject()->SetActive(on); break;
      case Switch::DEACTIVATE_PARENT: parent->SetActive(on); break;
    }
  };
  set(false);
  // No frame has run since the switch, so the routine's frame must be destroyed within the call
  // that turned the owner off.
  EXPECT_EQ(trace, (Trace{"guard destroyed"}));
  set(true);
  runtime.RunFor(2.0);
  EXPECT_EQ(resumed, 0) << "a stopped routine never resumes";
  EXPECT_EQ(Running(), 0u);

  owner->StartRoutine(Guarded(&trace, &resumed));
  runtime.RunFor(1.5);
  EXPECT_EQ(resumed, 1);
}

INSTANTIATE_TEST_SUITE_P(Routine, OwnerSwitchedOff,
                         ::testing::Values(Switch::DISABLE_COMPONENT, Switch::DEACTIVATE_OBJECT,
                                           Switch::DEACTIVATE_PARENT),
                         SwitchName);

// Ten seconds outlast the time run by the tests that use it, so the routine is still waiting when
// its owner or runtime goes away.
Routine Inner(Trace* trace) {
  Guard guard(*trace, "inner guard");
  co_await Wait(10.0f);
}

Routine Outer(Trace* trace) {
  Guard guard(*trace, "outer guard");
  co_await Inner(trace);
}

TEST_F(RoutineWorld, DestroyedOwnerDestroysTheWholeChainInnermostFirstAtTheEndOfTheFrame) {
  Behaviour* owner = MakeOwner();
  owner->StartRoutine(Outer(&trace));
  runtime.RunFor(0.5);
  // The destruction is deferred: both guards are still alive after this call, and the frame run
  // below carries it out.
  Destroy(owner->gameObject());
  EXPECT_TRUE(trace.empty()) << "the owner lives until the end of the frame";
  runtime.Frame(1.0 / 60);
  // Outer is suspended on Inner, so two coroutine frames exist. The child's goes first, while the
  // parent that awaits it is still there.
  EXPECT_EQ(trace, (Trace{"inner guard destroyed", "outer guard destroyed"}));
  EXPECT_EQ(Running(), 0u);
}

TEST_F(RoutineWorld, ASwitchedOffOwnerStopsWhatItRunsWhateverRanInItsSlotBefore) {
  // The scheduler counts routines by their owner's object slot to pass over components that
  // own none: the count must follow routines that finished, were stopped or died with an owner
  // whose slot a new owner took.
  enum class Before { NOTHING, A_FINISHED_ROUTINE, A_STOPPED_ROUTINE, A_DESTROYED_OWNER };
  for (const Before before : {Before::NOTHING, Before::A_FINISHED_ROUTINE, Before::A_STOPPED_ROUTINE,
                              Before::A_DESTROYED_OWNER}) {
    SCOPED_TRACE(static_cast<int>(before));
    trace.clear();
    Behaviour* owner = MakeOwner();
    int resumed = 0;
    switch (before) {
      case Before::NOTHING: break;
      case Before::A_FINISHED_ROUTINE:
        // The 0.1 s wait ends within the 0.5 s run, so this routine leaves the count by finishing.
        owner->StartRoutine(Guarded(&trace, &resumed, 0.1f));
        runtime.RunFor(0.5);
        ASSERT_EQ(resumed, 1);
        break;
      case Before::A_STOPPED_ROUTINE: owner->StopRoutine(owner->StartRoutine(Guarded(&trace, &resumed))); break;
      case Before::A_DESTROYED_OWNER: {
        // Read while the owner still exists, because the component is gone after the frame that
        // follows Destroy.
        const uint32_t slot = owner->Id().index;
        owner->StartRoutine(Guarded(&trace, &resumed));
        Destroy(owner->gameObject());
        runtime.Frame(1.0 / 60);
        ASSERT_EQ(trace, (Trace{"guard destroyed"}));
        // New owners until one takes the freed slot (the slots are reused).
        GameObject* holder = GameObject::Create("Holder");
        owner = holder->AddComponent<Behaviour>();
        // Tries up to nine components, the one above included, and stops at the first that lands
        // in the old slot. The extra ones share the holder object and are destroyed with it.
        for (int tries = 0; tries < 8 && owner->Id().index != slot; ++tries) owner = holder->AddComponent<Behaviour>();
        ASSERT_EQ(owner->Id().index, slot);
        break;
      }
    }
    // Drops the guard lines left by the setup, so the check below sees just the routine started
    // next.
    trace.clear();
    owner->StartRoutine(Guarded(&trace, &resumed));
    owner->SetEnabled(false);
    // If the count for this slot had dropped too low, the owner would be passed over as having no
    // routines, and the guard would still be alive here.
    EXPECT_EQ(trace, (Trace{"guard destroyed"}));
    EXPECT_EQ(Running(), 0u);
    Destroy(owner->gameObject());
    runtime.Frame(1.0 / 60);
  }
}

TEST_F(RoutineWorld, StartingOnAnInactiveOwnerRunsNothingAndWarns) {
  Behaviour* owner = MakeOwner();
  owner->gameObject()->SetActive(false);
  LogCapture log;
  int resumed = 0;
  // With zero waits, both this routine and the Invoke below would be due soon after reactivation
  // if they had been queued instead of refused.
  const RoutineHandle h = owner->StartRoutine(Guarded(&trace, &resumed, 0.0f));
  EXPECT_FALSE(h);
  EXPECT_FALSE(owner->Invoke(0.0f, [&] { ++resumed; }));
  EXPECT_TRUE(log.Has("\"Owner\"")) << "the warning names the owner";
  // One warning comes from StartRoutine and one from Invoke.
  EXPECT_EQ(log.lines.size(), 2u);
  // The guard is the routine's first local, so even a body that began and was then destroyed would
  // have left a line.
  EXPECT_TRUE(trace.empty()) << "the routine is dropped before its first line";
  owner->gameObject()->SetActive(true);
  runtime.RunFor(0.5);
  EXPECT_EQ(resumed, 0);
}

// ---- stopping from inside ---------------------------------------------------------------

enum class StopHow {
  STOP_HANDLE,
  STOP_ALL,
  DISABLE_OWNER,
  DEACTIVATE_OBJECT,
  DESTROY_OBJECT,
  DESTROY_IMMEDIATE,
  STOP_IN_CONDITION,
  STOP_IN_LATER_CONDITION,
  START_THEN_STOP_SIBLING,
  THROW,
};

class SelfStopper : public Behaviour {
 public:
  // Handle of the outermost routine, StoppingParent. It is assigned when StartRoutine returns, so
  // the routine must not read it before its first suspension.
  RoutineHandle self;
  RoutineHandle sibling;
};

Routine Sibling(Trace* trace) {
  Guard guard(*trace, "sibling guard");
  co_await NextFrame();
}

// Free functions, not members: after DESTROY_IMMEDIATE the owner is gone and the routine
// must not touch it again.
Routine StoppingChild(SelfStopper* owner, StopHow how, Trace* trace, int* ranOn) {
  Guard guard(*trace, "inner guard");
  // Gives control back to StartRoutine, so that `owner->self` is set by the time the switch reads
  // it. It also makes the stop happen while the scheduler is resuming this routine.
  co_await Wait(0.1f);
  switch (how) {
    // Stops the whole chain through the parent's handle while the child is the code that is
    // executing. The call returns here, so the frames must outlive it and the body runs on to its
    // next co_await.
    case StopHow::STOP_HANDLE: owner->StopRoutine(owner->self); break;
    case StopHow::STOP_ALL: owner->StopAllRoutines(); break;
    case StopHow::DISABLE_OWNER: owner->SetEnabled(false); break;
    case StopHow::DEACTIVATE_OBJECT: owner->gameObject()->SetActive(false); break;
    case StopHow::DESTROY_OBJECT: Destroy(owner->gameObject()); break;
    case StopHow::DESTROY_IMMEDIATE: DestroyImmediate(owner->gameObject()); break;
    case StopHow::STOP_IN_CONDITION:
      // The condition stops its own routine and then reports that it holds. The stop must win over
      // the true result.
      co_await WaitUntil([owner] {
        owner->StopRoutine(owner->self);
        return true;
      });
      break;
    case StopHow::STOP_IN_LATER_CONDITION:
      // The counter lives in the closure, hence `mutable`. The first two polls only return false,
      // so the stop comes from a later poll, when the routine is already suspended on this
      // condition.
      co_await WaitUntil([owner, polls = 0]() mutable {
        if (++polls == 3) owner->StopRoutine(owner->self);
        return false;
      });
      break;
    case StopHow::START_THEN_STOP_SIBLING:
      // Sibling runs up to its NextFrame inside this call, so its guard exists when
      // StopAllRoutines ends it.
      owner->sibling = owner->StartRoutine(Sibling(trace));
      owner->StopAllRoutines();
      break;
    case StopHow::THROW: throw std::runtime_error("boom");
  }
  // Stopped routines that get this far suspend here for good; the increment below would reveal a
  // wrong resume.
  co_await NextFrame();
  ++*ranOn;
}

Routine StoppingParent(SelfStopper* owner, StopHow how, Trace* trace, int* ranOn) {
  Guard guard(*trace, "outer guard");
  co_await StoppingChild(owner, how, trace, ranOn);
  // Shares the child's counter, so a parent resumed after its child was stopped or threw is caught
  // too.
  ++*ranOn;
}

// Indexed by the enumerator's value, so a new StopHow needs its name at the same position here.
std::string StopHowName(const ::testing::TestParamInfo<StopHow>& param) {
  static const char* const names[] = {
      "StopHandle",      "StopAll",         "DisableOwner",         "DeactivateObject",     "DestroyObject",
      "DestroyImmediate", "StopInCondition", "StopInLaterCondition", "StartThenStopSibling", "Throw"};
  return names[static_cast<int>(param.param)];
}

class StopFromInside : public RoutineWorld, public ::testing::WithParamInterface<StopHow> {};

TEST_P(StopFromInside, NeverResumesAndDestroysItsFramesSafely) {
  auto* owner = GameObject::Create("Stopper")->AddComponent<SelfStopper>();
  LogCapture log;
  int ranOn = 0;
  owner->self = owner->StartRoutine(StoppingParent(owner, GetParam(), &trace, &ranOn));
  runtime.RunFor(1.0);
  EXPECT_EQ(ranOn, 0);
  // The sibling is suspended and can be destroyed at once, while the stopping chain is still
  // executing. That puts its guard before the other two.
  const Trace expected = GetParam() == StopHow::START_THEN_STOP_SIBLING
                             ? Trace{"sibling guard destroyed", "inner guard destroyed", "outer guard destroyed"}
                             : Trace{"inner guard destroyed", "outer guard destroyed"};
  EXPECT_EQ(trace, expected);
  EXPECT_EQ(Running(), 0u);
  if (GetParam() == StopHow::THROW) {
    EXPECT_TRUE(log.Has("boom")) << "the exception is reported, not thrown on";
  }
}

INSTANTIATE_TEST_SUITE_P(Routine, StopFromInside,
                         ::testing::Values(StopHow::STOP_HANDLE, StopHow::STOP_ALL, StopHow::DISABLE_OWNER,
                                           StopHow::DEACTIVATE_OBJECT, StopHow::DESTROY_OBJECT,
                                           StopHow::DESTROY_IMMEDIATE, StopHow::STOP_IN_CONDITION,
                                           StopHow::STOP_IN_LATER_CONDITION, StopHow::START_THEN_STOP_SIBLING,
                                           StopHow::THROW),
                         StopHowName);

// Takes a pointer to the handle because the victim is started after this routine. The handle is
// read once the first wait is over, when the test has filled it in.
Routine StopOther(Behaviour* other, RoutineHandle* victim, Trace* trace) {
  co_await Wait(0.1f);
  other->StopRoutine(*victim);
  trace->push_back("stopped the other");
  co_await Wait(0.1f);
  trace->push_back("still running");
}

TEST_F(RoutineWorld, ARoutineCanStopAnotherOneWaitingInTheSamePass) {
  Behaviour* a = MakeOwner("A");
  Behaviour* b = MakeOwner("B");
  int resumed = 0;
  RoutineHandle victim;
  a->StartRoutine(StopOther(b, &victim, &trace));
  victim = b->StartRoutine(Guarded(&trace, &resumed, 0.1f));  // due in the same pass, after the stopper
  runtime.RunFor(0.5);
  // The victim's guard comes before "stopped the other", so its frame was destroyed inside
  // StopRoutine. The last line shows that the stopper itself kept its place in the scheduler.
  EXPECT_EQ(trace, (Trace{"guard destroyed", "stopped the other", "still running"}));
  EXPECT_EQ(resumed, 0);
}

TEST_F(RoutineWorld, RuntimeTeardownDestroysWaitingRoutines) {
  int resumed = 0;
  {
    // A second runtime that ends with this block. `trace` and `resumed` live outside it, so the
    // guards can still write while it is torn down.
    Runtime inner;
    inner.Frame(1.0 / 60);
    auto* owner = GameObject::Create("Owner")->AddComponent<Behaviour>();
    owner->StartRoutine(Outer(&trace));
    owner->StartRoutine(Guarded(&trace, &resumed));
  }
  EXPECT_EQ(trace, (Trace{"inner guard destroyed", "outer guard destroyed", "guard destroyed"}));
  EXPECT_EQ(resumed, 0);
}

}  // namespace
