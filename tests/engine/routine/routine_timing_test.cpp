// When routines resume: scaled and real time, frame phases, conditions, nesting, Invoke.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "RoutineWorld.h"

using namespace engine;
using namespace routine_test;

namespace {

// Writes just after the wait is over, so a result still at the caller's -1 means that the routine
// has not resumed.
Routine WaitThenRecord(float seconds, bool realtime, int64_t* resumedFrame) {
  if (realtime)
    co_await WaitRealtime(seconds);
  else
    co_await Wait(seconds);
  *resumedFrame = Time::FrameCount();
}

// One row of the timing table. The expected count is roughly seconds / (frameSeconds * timeScale),
// with the time scale left out for real-time waits.
struct TimingCase {
  const char* name;
  float seconds;
  bool realtime;
  float timeScale;
  double frameSeconds;
  int framesUntilResume;  // -1: never
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class WaitTiming : public RoutineWorld, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(WaitTiming, ResumesInTheFirstRoutinePhaseAtOrPastTheTarget) {
  const TimingCase& c = GetParam();
  Behaviour* owner = MakeOwner();
  // Runs before the time scale changes, so the start frame is an ordinary one and the scale
  // applies from the next frame on.
  runtime.Frame(c.frameSeconds);
  Time::SetTimeScale(c.timeScale);
  const int64_t startFrame = Time::FrameCount();
  int64_t resumed = -1;
  owner->StartRoutine(WaitThenRecord(c.seconds, c.realtime, &resumed));
  EXPECT_EQ(resumed, -1) << "a wait never ends inside StartRoutine";
  // Well beyond the longest expected wait of 120 frames, so a case of -1 is told apart from one
  // that is merely late.
  runtime.RunFrames(400, c.frameSeconds);
  if (c.framesUntilResume < 0) {
    EXPECT_EQ(resumed, -1);
  } else {
    EXPECT_EQ(resumed - startFrame, c.framesUntilResume);
  }
}

// At half speed a 1/60 s frame adds 1/120 s, so one second takes 120 frames. In the fifty-hertz
// case 0.1f is slightly more than 0.1 as a double, so a strict comparison after five frames of
// 0.02 s could miss the target and give 6; the expected 5 demands some tolerance.
INSTANTIATE_TEST_SUITE_P(
    Routine, WaitTiming,
    ::testing::Values(TimingCase{"OneSecond", 1.0f, false, 1.0f, 1.0 / 60, 60},
                      TimingCase{"SlowMotionHalf", 1.0f, false, 0.5f, 1.0 / 60, 120},
                      TimingCase{"DoubleSpeed", 1.0f, false, 2.0f, 1.0 / 60, 30},
                      TimingCase{"FrozenTimeNeverEnds", 1.0f, false, 0.0f, 1.0 / 60, -1},
                      TimingCase{"ZeroWaitEndsNextPhaseEvenFrozen", 0.0f, false, 0.0f, 1.0 / 60, 1},
                      TimingCase{"NegativeWaitCountsAsZero", -3.0f, false, 1.0f, 1.0 / 60, 1},
                      TimingCase{"RoundingOfFiftyHertzFrames", 0.1f, false, 1.0f, 0.02, 5},
                      TimingCase{"RealtimeIgnoresFrozenTime", 0.5f, true, 0.0f, 1.0 / 60, 30},
                      TimingCase{"RealtimeIgnoresSlowMotion", 0.5f, true, 0.5f, 1.0 / 60, 30}),
    [](const ::testing::TestParamInfo<TimingCase>& param) { return std::string(param.param.name); });

// ---- frame phases -----------------------------------------------------------------------

class Victim : public Component {
 public:
  // Must be set before the object is destroyed, since OnDestroy writes through it unchecked.
  Trace* trace = nullptr;
  void OnDestroy() override { trace->push_back(At("victim OnDestroy")); }
};

// Logs its callbacks and a routine's steps into one trace, so their order within a frame can be
// compared. The test must set both pointers before the first frame, because Start and Update use
// them without a check.
class PhaseRecorder : public Behaviour {
 public:
  Trace* trace = nullptr;
  GameObject* victim = nullptr;

  void Start() override {
    trace->push_back(At("Start"));
    // The body runs at once up to its first wait, so "routine starts" is logged before the first
    // Update.
    StartRoutine(Phases());
  }
  void Update() override {
    trace->push_back(At("Update"));
    // Destroy is deferred, so the victim's OnDestroy shows where in frame 2 the destruction
    // happens relative to the end-of-frame routines.
    if (Time::FrameCount() == 2) Destroy(victim);
  }
  void LateUpdate() override { trace->push_back(At("LateUpdate")); }

  Routine Phases() {
    trace->push_back(At("routine starts"));
    // Awaited during Start, ahead of frame 1's routine phase, so it ends in that same frame.
    co_await Wait(0.0f);
    trace->push_back(At("after Wait(0)"));
    // Awaited inside the routine phase of frame 1, so it resumes in the routine phase of frame 2.
    co_await NextFrame();
    trace->push_back(At("after NextFrame"));
    co_await EndOfFrame();
    trace->push_back(At("after EndOfFrame"));
    co_await EndOfFrame();  // awaited in the end-of-frame pass: the next frame's end
    trace->push_back(At("after second EndOfFrame"));
    // Awaited at the end of frame 3, so it resumes between Update and LateUpdate of frame 4.
    co_await NextFrame();
    trace->push_back(At("after last NextFrame"));
  }
};

TEST_F(RoutineWorld, WaitsResumeAtTheirPlaceInTheFrame) {
  auto* recorder = GameObject::Create("Recorder")->AddComponent<PhaseRecorder>();
  auto* victim = GameObject::Create("Victim")->AddComponent<Victim>();
  recorder->trace = victim->trace = &trace;
  recorder->victim = victim->gameObject();

  runtime.RunFrames(4);
  // The trace fixes the order in a frame: Update, waiting routines, LateUpdate, end-of-frame
  // routines, then deferred destruction.
  EXPECT_EQ(trace, (Trace{
                       "Start@1", "routine starts@1", "Update@1", "after Wait(0)@1", "LateUpdate@1",              //
                       "Update@2", "after NextFrame@2", "LateUpdate@2", "after EndOfFrame@2", "victim OnDestroy@2",  //
                       "Update@3", "LateUpdate@3", "after second EndOfFrame@3",                                      //
                       "Update@4", "after last NextFrame@4", "LateUpdate@4",
                   }));
}

Routine WaitForFlags(Trace* trace, const bool* ready, const bool* busy) {
  co_await WaitUntil([ready] { return *ready; });
  trace->push_back(At("ready"));
  co_await WaitWhile([busy] { return *busy; });
  trace->push_back(At("not busy"));
}

TEST_F(RoutineWorld, ConditionsArePolledOncePerRoutinePhaseAndPassAtOnceWhenTheyHold) {
  Behaviour* owner = MakeOwner();
  bool ready = false, busy = false;
  runtime.Frame(1.0 / 60);
  owner->StartRoutine(WaitForFlags(&trace, &ready, &busy));
  // Frames 2 to 4 poll a condition that is still false.
  runtime.RunFrames(3);
  EXPECT_TRUE(trace.empty());
  ready = true;
  // Set together with `ready`, so in frame 5 the first wait passes and the second one holds the
  // routine.
  busy = true;
  runtime.Frame(1.0 / 60);
  EXPECT_EQ(trace, (Trace{"ready@5"}));
  busy = false;
  runtime.Frame(1.0 / 60);
  EXPECT_EQ(trace, (Trace{"ready@5", "not busy@6"}));

  trace.clear();
  owner->StartRoutine(WaitForFlags(&trace, &ready, &busy));
  // No frame has run since frame 6, so both lines carry its number: the whole routine ran inside
  // StartRoutine.
  EXPECT_EQ(trace, (Trace{"ready@6", "not busy@6"})) << "conditions that already hold cost no frame";
}

// ---- nesting ----------------------------------------------------------------------------

Routine Child(Trace* trace, float waitSeconds) {
  Guard guard(*trace, "child guard");
  trace->push_back(At("child begins"));
  // A negative value skips the wait, and the child then ends without ever suspending.
  if (waitSeconds >= 0.0f) co_await Wait(waitSeconds);
  trace->push_back(At("child ends"));
}

Routine Parent(Trace* trace) {
  Guard guard(*trace, "parent guard");
  trace->push_back(At("parent begins"));
  co_await Child(trace, -1.0f);
  trace->push_back(At("parent after instant child"));
  co_await Child(trace, 0.5f);
  trace->push_back(At("parent goes on"));
  co_await NextFrame();
  trace->push_back(At("parent ends"));
}

TEST_F(RoutineWorld, NestedRoutineIsAwaitedToItsEnd) {
  Behaviour* owner = MakeOwner();
  runtime.Frame(1.0 / 60);
  owner->StartRoutine(Parent(&trace));
  EXPECT_EQ(trace, (Trace{"parent begins@1", "child begins@1", "child ends@1", "child guard destroyed",
                          "parent after instant child@1", "child begins@1"}));
  trace.clear();
  // The 0.5 s wait began in frame 1 and takes 30 frames. These 29 end at frame 30, one short of
  // it.
  runtime.RunFrames(29);
  EXPECT_TRUE(trace.empty());
  runtime.RunFrames(2);
  // The child's frame is destroyed before the parent goes on. The parent's own NextFrame then
  // costs one more frame, 32.
  EXPECT_EQ(trace, (Trace{"child ends@31", "child guard destroyed", "parent goes on@31", "parent ends@32",
                          "parent guard destroyed"}));
  EXPECT_EQ(Running(), 0u);
}

// The co_return makes this a coroutine; without it the function would be a plain one that returns
// no Routine.
Routine Increment(int* counter) {
  ++*counter;
  co_return;
}

// The first loop runs inside StartRoutine and the second in a resume by the scheduler, so both
// ways into a routine are covered.
Routine ManyInstantChildren(int* counter, int count) {
  for (int i = 0; i < count; ++i) co_await Increment(counter);
  co_await NextFrame();
  for (int i = 0; i < count; ++i) co_await Increment(counter);
}

TEST_F(RoutineWorld, ChildrenThatEndAtOnceResumeTheirParentWithoutGrowingTheStack) {
  Behaviour* owner = MakeOwner();
  int counter = 0;
  // If finishing a child resumed its parent through a nested call, 20000 children in a row would
  // pile up that many stack frames.
  owner->StartRoutine(ManyInstantChildren(&counter, 20000));
  EXPECT_EQ(counter, 20000);
  runtime.Frame(1.0 / 60);
  EXPECT_EQ(counter, 40000);
  EXPECT_EQ(Running(), 0u);
}

// ---- Invoke -----------------------------------------------------------------------------

TEST_F(RoutineWorld, InvokeCallsAfterScaledOrRealTime) {
  Behaviour* owner = MakeOwner();
  runtime.Frame(1.0 / 60);
  int64_t scaled = -1, real = -1, frozen = -1;
  // Due after 120 unfrozen frames, counted from frame 1. One of them passes before time is frozen.
  owner->Invoke(2.0f, [&] { scaled = Time::FrameCount(); });
  runtime.Frame(1.0 / 60);
  Time::SetTimeScale(0.0f);
  owner->Invoke(1.0f, [&] { real = Time::FrameCount(); }, true);
  owner->Invoke(0.5f, [&] { frozen = Time::FrameCount(); });
  runtime.RunFrames(60);
  // Started in frame 2, plus 60 frames of real time.
  EXPECT_EQ(real, 62);
  EXPECT_EQ(frozen, -1);
  Time::SetTimeScale(1.0f);
  // Ends at frame 181. The scaled Invoke had 119 frames to go when time stopped at frame 2, so it
  // fires in the last of these.
  runtime.RunFrames(119);
  EXPECT_EQ(scaled, 1 + 120 + 60) << "the 60 frozen frames do not count";
  EXPECT_EQ(frozen, 62 + 30);
}

TEST_F(RoutineWorld, CancelInvokeAndStopAllRoutinesStopTheirOwnKindOnly) {
  Behaviour* owner = MakeOwner();
  int64_t invoked = -1, routine = -1, kept = -1;
  owner->Invoke(0.5f, [&] { invoked = 1; });
  owner->StartRoutine(WaitThenRecord(0.5f, false, &routine));
  const RoutineHandle one = owner->Invoke(0.5f, [&] { kept = 0; });
  // An Invoke's handle works with StopRoutine too, which cancels this one call before CancelInvoke
  // takes the rest.
  owner->StopRoutine(one);
  owner->CancelInvoke();
  runtime.RunFor(1.0);
  EXPECT_EQ(invoked, -1);
  EXPECT_EQ(kept, -1);
  EXPECT_NE(routine, -1) << "CancelInvoke leaves routines alone";

  owner->Invoke(0.5f, [&] { invoked = 2; });
  // `kept` is still -1 here, so it can now watch the routine that StopAllRoutines must end.
  owner->StartRoutine(WaitThenRecord(0.5f, false, &kept));
  owner->StopAllRoutines();
  runtime.RunFor(1.0);
  EXPECT_EQ(invoked, 2) << "StopAllRoutines leaves Invokes alone";
  EXPECT_EQ(kept, -1);
}

TEST_F(RoutineWorld, InvokeDiesWithItsOwner) {
  Behaviour* owner = MakeOwner();
  int calls = 0;
  owner->Invoke(0.5f, [&] { ++calls; });
  owner->Invoke(0.5f, [&] { ++calls; }, true);
  runtime.RunFor(0.25);
  owner->SetEnabled(false);
  // Switched back on before the 0.5 s are over, so a call that had merely been paused would still
  // fire in the second that follows.
  owner->SetEnabled(true);
  runtime.RunFor(1.0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Running(), 0u);
}

// Waits that begin where the scheduler's bookkeeping of what is due must catch them, while
// another routine waits far longer: frames in which nothing is due skip the routine pass.
enum class Then { START_OTHER, WAIT_AGAIN, NEXT_FRAME, END_OF_FRAME, CONDITION, REALTIME_FROZEN };

// Notes the frame without suspending. Awaiting it also puts a child that ends at once right behind
// the wait under test.
Routine Record(int64_t* resumedFrame) {
  *resumedFrame = Time::FrameCount();
  co_return;
}

Routine Short(float seconds, int64_t* resumedFrame) {
  co_await Wait(seconds);
  *resumedFrame = Time::FrameCount();
}

Routine AfterASecond(Then then, Behaviour* other, int* polls, int64_t* resumedFrame) {
  if (then == Then::REALTIME_FROZEN) {
    // The time scale is global and stays at zero after this case, so the test sets it back at the
    // start of a case.
    Time::SetTimeScale(0.0f);
    co_await WaitRealtime(1.0f);
  } else {
    co_await Wait(1.0f);
  }
  switch (then) {
    // Starts a routine on another owner from within the pass. That routine records the frame
    // itself, which is why the Record below is skipped.
    case Then::START_OTHER: other->StartRoutine(Short(0.25f, resumedFrame)); break;
    case Then::WAIT_AGAIN: co_await Wait(0.25f); break;
    case Then::NEXT_FRAME: co_await NextFrame(); break;
    case Then::END_OF_FRAME: co_await EndOfFrame(); break;
    // The first poll happens at the co_await in frame 60, the next two in frames 61 and 62, where
    // the count reaches 3.
    case Then::CONDITION: co_await WaitUntil([polls] { return ++*polls == 3; }); break;
    case Then::REALTIME_FROZEN: co_await WaitRealtime(0.25f); break;
  }
  if (then != Then::START_OTHER) co_await Record(resumedFrame);
  // Keeps this routine alive past the 120 frames, so it ends with its owner and not by itself.
  co_await Wait(100.0f);
}

TEST_F(RoutineWorld, WaitsBegunInsideAPassResumeOnTimeWhileOthersWaitLong) {
  struct Case {
    Then then;
    int framesUntilResume;
  };
  // Frames are counted from the start: 60 for the first second, then 15 more for a further 0.25 s.
  // EndOfFrame still falls in frame 60, and NextFrame in 61.
  for (const Case c : {Case{Then::START_OTHER, 75}, Case{Then::WAIT_AGAIN, 75}, Case{Then::NEXT_FRAME, 61},
                       Case{Then::END_OF_FRAME, 60}, Case{Then::CONDITION, 62}, Case{Then::REALTIME_FROZEN, 75}}) {
    SCOPED_TRACE(static_cast<int>(c.then));
    Time::SetTimeScale(1.0f);
    Behaviour* owner = MakeOwner();
    Behaviour* other = MakeOwner("Other");
    int64_t longResumed = -1, resumed = -1;
    int polls = 0;
    // Its 50 s are 3000 frames, so it stays the distant wait in the background throughout the
    // case.
    other->StartRoutine(Short(50.0f, &longResumed));
    const int64_t startFrame = Time::FrameCount();
    owner->StartRoutine(AfterASecond(c.then, other, &polls, &resumed));
    runtime.RunFrames(120);
    EXPECT_EQ(resumed - startFrame, c.framesUntilResume);
    EXPECT_EQ(longResumed, -1);
    // Clears both owners, so the next case starts with no routines left over.
    Destroy(owner->gameObject());
    Destroy(other->gameObject());
    runtime.Frame(1.0 / 60);
    EXPECT_EQ(Running(), 0u);
  }
}

}  // namespace
