// Waiting and resuming routines must not allocate: an idle frame of a busy level should cost
// no heap traffic beyond what the runtime itself does.
#include <cstdlib>
#include <new>

#include "RoutineWorld.h"

namespace {
bool countAllocations = false;
long allocations = 0;
}  // namespace

// Every plain form is replaced, so memory never crosses between ours and the library's.
void* operator new(std::size_t size) {
  if (countAllocations) ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (countAllocations) ++allocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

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
