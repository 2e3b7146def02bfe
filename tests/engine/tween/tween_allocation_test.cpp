// Playing tweens must not allocate: an idle frame full of tweens costs no heap traffic
// beyond what the runtime itself does.
#include "TweenWorld.h"
#include "tests/support/CountingAllocator.h"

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
