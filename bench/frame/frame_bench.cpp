// Per-frame cost of the runtime on a busy scene: 500 objects, 200 rigid bodies (crates
// stacked on a floor, most of them asleep after settling, a few kept moving), 25 tweens and
// 25 routines running. Reports the mean and the 99th percentile of one Frame(1/60).
#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routine/Behaviour.h"
#include "engine/tween/Tween.h"

namespace {

class Pulse : public engine::Behaviour {
 public:
  int ticks = 0;
  void Start() override { StartRoutine(Run()); }
  void Update() override { ++ticks; }

 private:
  engine::Routine Run() {
    for (;;) {
      co_await engine::Wait(0.1f);
      co_await engine::NextFrame();
    }
  }
};

class Idle : public engine::Component {
 public:
  float value = 0.0f;
  void Update() override { value += 1.0f; }
};

void BuildScene() {
  using namespace engine;
  GameObject* floor = GameObject::Create("Floor");
  floor->transform()->SetPosition({0, -0.5f, 0});
  floor->transform()->SetLocalScale({200, 1, 4});
  floor->AddComponent<BoxCollider>();
  int made = 1;
  // 200 crates in 20 columns of 10: the pile settles and sleeps.
  for (int i = 0; i < 200; ++i, ++made) {
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition({(i % 20) * 2.0f - 20.0f, 0.5f + (i / 20) * 1.05f, 0});
    auto* body = crate->AddComponent<Rigidbody>();
    body->constraints = RigidbodyConstraints::FREEZE_POSITION_Z | RigidbodyConstraints::FREEZE_ROTATION;
    crate->AddComponent<BoxCollider>();
  }
  // 25 tweening bodies and 25 routines.
  for (int i = 0; i < 25; ++i, ++made) {
    GameObject* go = GameObject::Create("Tweened");
    go->transform()->SetPosition({i * 1.0f, 30.0f, 0});
    Tween::Move(go->transform(), {i * 1.0f, 35.0f, 0}, 1.5f).SetLoops(-1, LoopType::YOYO);
  }
  for (int i = 0; i < 25; ++i, ++made) GameObject::Create("Pulse")->AddComponent<Pulse>();
  // The rest: plain objects in small hierarchies, half of them with an Update.
  while (made < 500) {
    GameObject* parent = GameObject::Create("Prop");
    parent->AddComponent<Idle>();
    ++made;
    for (int c = 0; c < 3 && made < 500; ++c, ++made) {
      GameObject* child = GameObject::Create("Part");
      child->transform()->SetParent(parent->transform(), false);
      if (c == 0) child->AddComponent<Idle>();
    }
  }
}

void FrameOfBusyScene(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::ERROR);
  engine::Runtime runtime;
  BuildScene();
  runtime.RunFor(3.0);  // let the pile settle
  std::vector<double> samples;
  samples.reserve(1 << 16);
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    runtime.Frame(1.0 / 60.0);
    samples.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  std::sort(samples.begin(), samples.end());
  state.counters["p99_us"] = samples[samples.size() * 99 / 100];
  state.counters["objects"] = static_cast<double>(engine::SceneManager::GetActiveScene()->objects().size());
}
BENCHMARK(FrameOfBusyScene)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
