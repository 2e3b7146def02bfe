// Playing tweens must not allocate: an idle frame full of tweens costs no heap traffic
// beyond what the runtime itself does.
#include <cstdlib>
#include <new>

#include "TweenWorld.h"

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
using namespace tween_test;

namespace {

long AllocationsOver(Runtime& runtime, int frames) {
  allocations = 0;
  countAllocations = true;
  runtime.RunFrames(frames);
  countAllocations = false;
  return allocations;
}

TEST_F(TweenWorld, SteadyFramesWithPlayingTweensAllocateNothingExtra) {
  std::vector<Transform*> targets;
  float sink = 0.0f;
  for (int i = 0; i < 50; ++i) {
    Transform* t = MakeTransform();
    Tween::Move(t, {1, 0, 0}, 100.0f).SetLoops(-1, LoopType::YOYO);
    Tween::Rotate(t, {0, 720, 0}, 100.0f).Unscaled();
    Tween::Jump(t, {0, 0, 5}, 1.0f, 3, 100.0f).OnUpdate([&sink] { sink += 1.0f; });
    Tween::To(t->gameObject(), 0.0f, 1.0f, 100.0f, [&sink](float v) { sink += v; }).Delay(0.5f);
    targets.push_back(t);
  }
  Frames(40);  // past the delays
  const long playing = AllocationsOver(runtime, 60);
  ASSERT_EQ(Active(), 200u);

  for (Transform* t : targets) Tween::Kill(t->gameObject());
  Frames(10);
  const long idle = AllocationsOver(runtime, 60);
  EXPECT_EQ(playing, idle);
}

}  // namespace
