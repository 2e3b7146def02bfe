// A steady frame of animators — states looping, cross-fades, transitions, events reaching
// handlers — must not touch the heap. Two probe subsystems run just before and just after the
// animators, so only the animator pass is counted.
#include "tests/engine/anim/AnimWorld.h"
#include "tests/support/CountingAllocator.h"

using namespace engine;
using namespace anim_test;

namespace {

// Opens the counting window when Start is true and closes it when false. The order value sits one
// step to either side of the animators', so handlers called during the animator pass are counted,
// while the Update hook that drives the parameters is not.
template <bool Start>
class CountAround final : public Subsystem {
 public:
  explicit CountAround(Runtime&) {}
  SubsystemOrder Order() const override {
    return static_cast<SubsystemOrder>(static_cast<int>(SubsystemOrder::ANIMATORS) + (Start ? -1 : 1));
  }
  void Tick() override { countAllocations = Start; }
};

class AnimatorAllocations : public AnimWorld {};

TEST_F(AnimatorAllocations, SteadyFramesAllocateNothing) {
  const auto controller = Controller("Anim/Hero", R"({
    "parameters": [{"name": "Speed", "type": "FLOAT"}, {"name": "Hit", "type": "TRIGGER"}],
    "clips": {
      "Idle": {"length": 0.5, "loop": true,
               "tracks": [{"path": "Body", "position": [[0, 0, 1, 0], [0.25, 0, 1.1, 0], [0.5, 0, 1, 0]]},
                          {"path": "Body/ArmL", "rotation": [[0, 0, 0, 0], [0.5, 0, 0, 40]]}],
               "events": [{"time": 0, "function": "OnA"}]},
      "Run": {"length": 0.3, "loop": true,
              "tracks": [{"path": "Body/ArmL", "interpolation": "STEP", "rotation": [[0, 40, 0, 0], [0.15, -40, 0, 0]]},
                         {"path": "", "scale": [[0, 1, 1, 1], [0.3, 1.1, 1.1, 1.1]]}],
              "events": [{"time": 0.1, "function": "OnB"}]},
      "Hit": {"length": 0.2, "tracks": [{"path": "Body", "rotation": [[0, 0, 0, 20]]}]}
    },
    "states": [
      {"name": "Idle", "clip": "Idle",
       "transitions": [{"to": "Run", "duration": 0.1, "conditions": [{"parameter": "Speed", "mode": "GREATER", "value": 0.5}]}]},
      {"name": "Run", "clip": "Run", "speedParameter": "Speed",
       "transitions": [{"to": "Idle", "duration": 0.1, "conditions": [{"parameter": "Speed", "mode": "LESS", "value": 0.5}]}]},
      {"name": "Hit", "clip": "Hit", "transitions": [{"to": "Idle", "hasExitTime": true, "duration": 0.05}]}
    ],
    "anyState": [{"to": "Hit", "conditions": [{"parameter": "Hit"}]}]
  })");
  std::vector<Rig> rigs;
  for (int i = 0; i < 20; ++i) {
    rigs.push_back(MakeRig(controller, "Hero" + std::to_string(i)));
    // Recording names would build strings and grow the trace inside the counted pass. With this
    // off, the probe just increments its call count.
    rigs.back().probe->recordNames = false;
  }
  // Nothing else refers to these two subsystems; asking the runtime for them is what puts them
  // into its frames.
  runtime.Get<CountAround<true>>();
  runtime.Get<CountAround<false>>();

  // Settings that change on a rhythm, so every frame window holds fades, transitions and events.
  auto* driver = GameObject::Create("Driver")->AddComponent<UpdateHook>();
  driver->update = [&rigs] {
    const int64_t frame = Time::FrameCount();
    for (size_t i = 0; i < rigs.size(); ++i) {
      // Rigs are offset by seven frames so that they do not switch together: at frame 33, rig 0
      // has phase 33 and Speed 0, while rig 1 has phase 40 and Speed 1.
      const int64_t phase = frame + static_cast<int64_t>(i) * 7;
      rigs[i].animator->SetFloat("Speed", (phase / 40) % 2 ? 1.0f : 0.0f);
      if (phase % 97 == 0) rigs[i].animator->SetTrigger("Hit");
      if (phase % 131 == 0) rigs[i].animator->CrossFade("Run", 0.2f);
    }
  };
  Step(300);  // warm up: every buffer has its size

  // The warm-up frames were counted too, so the total is cleared before the measured ones.
  allocations = 0;
  const int callsBefore = rigs[0].probe->calls;
  Step(600);
  countAllocations = false;
  EXPECT_EQ(allocations, 0);
  // Without this lower bound the test would also pass if the animators had stopped doing any work.
  EXPECT_GT(rigs[0].probe->calls, callsBefore + 20) << "events did reach their handlers meanwhile";
}

}  // namespace
