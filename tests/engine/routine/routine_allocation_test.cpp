// Waiting and resuming routines must not allocate: an idle frame of a busy level should cost
// no heap traffic beyond what the runtime itself does.
#include "RoutineWorld.h"
#include "tests/support/CountingAllocator.h"

using namespace engine;
using namespace routine_test;

namespace {

// Goes through every kind of wait, every frame.
Routine EveryWaitInALoop(const bool* flag) {
  for (;;) {
    co_await NextFrame();
    co_await Wait(0.0f);
    co_await WaitRealtime(0.0f);
    co_await WaitUntil([flag] { return *flag; });
    co_await WaitWhile([flag] { return !*flag; });
    co_await EndOfFrame();
  }
}

Routine Nested(const bool* flag) { co_await EveryWaitInALoop(flag); }

Routine LongWait() { co_await Wait(1e6f); }

long AllocationsOver(Runtime& runtime, int frames) {
  allocations = 0;
  countAllocations = true;
  runtime.RunFrames(frames);
  countAllocations = false;
  return allocations;
}

TEST_F(RoutineWorld, SteadyFramesWithRunningRoutinesAllocateNothingExtra) {
  const bool flag = true;
  std::vector<Behaviour*> owners;
  for (int i = 0; i < 50; ++i) {
    Behaviour* owner = MakeOwner();
    owner->StartRoutine(EveryWaitInALoop(&flag));
    owner->StartRoutine(Nested(&flag));
    owner->StartRoutine(LongWait());
    owner->Invoke(1e6f, [] {});
    owners.push_back(owner);
  }
  runtime.RunFrames(10);
  const long withRoutines = AllocationsOver(runtime, 60);
  ASSERT_EQ(Running(), 200u);

  for (Behaviour* owner : owners) {
    owner->StopAllRoutines();
    owner->CancelInvoke();
  }
  runtime.RunFrames(10);
  const long without = AllocationsOver(runtime, 60);
  EXPECT_EQ(withRoutines, without);
}

}  // namespace
