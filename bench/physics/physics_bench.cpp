// One physics step (sync, Bullet, write-back, contact reports) with 200 boxes on a floor:
// spread out and awake, stacked in towers and awake, and all asleep.
// Stack notes: about 1 ms per step for 200 awake bodies, 0.08 ms when they sleep. The frame
// budget for game and physics together is 0.5 ms.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace engine;

constexpr float kStep = 0.02f;

enum class Layout { SPREAD, TOWERS };

/// A floor and 200 boxes at rest on it (or on each other).
struct Pile {
  explicit Pile(Layout layout) {
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {200, 1, 20};
    for (int i = 0; i < 200; ++i) {
      GameObject* box = GameObject::Create("Box" + std::to_string(i));
      const float column = layout == Layout::SPREAD ? static_cast<float>(i) : static_cast<float>(i / 10);
      const float row = layout == Layout::SPREAD ? 0.0f : static_cast<float>(i % 10);
      box->transform()->SetPosition({column * 1.5f - 100.0f, 0.5f + row * 1.001f, 0});
      box->AddComponent<BoxCollider>();
      auto* body = box->AddComponent<Rigidbody>();
      body->constraints = RigidbodyConstraints::FREEZE_POSITION_Z | RigidbodyConstraints::FREEZE_ROTATION_X |
                          RigidbodyConstraints::FREEZE_ROTATION_Y;
      bodies.push_back(body);
    }
    world = &runtime.Get<PhysicsWorld>();
    for (int i = 0; i < 25; ++i) world->FixedStep(kStep);  // settle
  }
  void WakeAll() {
    for (Rigidbody* b : bodies) b->WakeUp();
  }

  Runtime runtime;
  PhysicsWorld* world = nullptr;
  std::vector<Rigidbody*> bodies;
};

void Awake(benchmark::State& state, Layout layout) {
  Pile pile(layout);
  for (auto _ : state) {
    state.PauseTiming();
    pile.WakeAll();
    state.ResumeTiming();
    pile.world->FixedStep(kStep);
  }
  state.counters["awake"] = pile.world->AwakeBodyCount();
}

void BM_FixedStep200AwakeSpread(benchmark::State& state) { Awake(state, Layout::SPREAD); }
void BM_FixedStep200AwakeTowers(benchmark::State& state) { Awake(state, Layout::TOWERS); }

void BM_FixedStep200Asleep(benchmark::State& state) {
  Pile pile(Layout::TOWERS);
  for (int i = 0; i < 2000 && pile.world->AwakeBodyCount() > 0; ++i) pile.world->FixedStep(kStep);
  if (pile.world->AwakeBodyCount() > 0) state.SkipWithError("the boxes never fell asleep");
  for (auto _ : state) pile.world->FixedStep(kStep);
  state.counters["awake"] = pile.world->AwakeBodyCount();
}

BENCHMARK(BM_FixedStep200AwakeSpread)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FixedStep200AwakeTowers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FixedStep200Asleep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
