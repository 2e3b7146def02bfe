// Cost of the animator pass: rigs of 12 parts playing looping states, with parameters
// changing so cross-fades and events keep happening. Only AnimatorSystem::Tick is timed.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

// Builds rigs that share one two-state controller and measures how long the animator system takes
// to advance them. MakeController writes the controller as JSON and parses it, and the benchmark
// then attaches it to every rig and flips Speed on a staggered schedule to force transitions.
// PartPath ties the two halves together: the clip tracks address parts by path, so the rig
// hierarchy must use the same names and nesting.
constexpr int kParts = 12;

// Paths start below the object that carries the Animator: index 0 gives "Body" and index 3 gives
// "Body/Part3".
std::string PartPath(int i) { return i == 0 ? "Body" : "Body/Part" + std::to_string(i); }

// Walk and Run key every part (position and rotation, four keys each); events on both.
std::shared_ptr<const AnimatorController> MakeController() {
  auto clip = [](float length, float amount) {
    nlohmann::json tracks = nlohmann::json::array();
    for (int i = 0; i < kParts; ++i) {
      nlohmann::json position = nlohmann::json::array(), rotation = nlohmann::json::array();
      for (int k = 0; k <= 3; ++k) {
        // Four keys spread evenly from 0 to the clip's length. Walk, with length 1.0 and amount
        // 0.1, has keys near 0, 0.33, 0.67 and 1, and its y position alternates 0, 0.1, 0, 0.1.
        const float t = length * static_cast<float>(k) / 3.0f;
        position.push_back({t, 0.0f, amount * static_cast<float>(k % 2), 0.0f});
        rotation.push_back({t, 10.0f * amount * static_cast<float>(k), 0.0f, 5.0f * static_cast<float>(i)});
      }
      tracks.push_back({{"path", PartPath(i)}, {"position", position}, {"rotation", rotation}});
    }
    return nlohmann::json{{"length", length}, {"loop", true}, {"tracks", tracks},
                          {"events", {{{"time", 0.0f}, {"function", "OnStep"}}}}};
  };
  // The two conditions meet at 0.5 but neither includes it. The benchmark sets Speed only to 0 or
  // 1, so exactly one of them holds at a time.
  const nlohmann::json json = {
      {"parameters", {{{"name", "Speed"}, {"type", "FLOAT"}}}},
      {"clips", {{"Walk", clip(1.0f, 0.1f)}, {"Run", clip(0.6f, 0.3f)}}},
      {"states",
       {{{"name", "Walk"}, {"clip", "Walk"},
         {"transitions", {{{"to", "Run"}, {"duration", 0.2f},
                           {"conditions", {{{"parameter", "Speed"}, {"mode", "GREATER"}, {"value", 0.5f}}}}}}}},
        {{"name", "Run"}, {"clip", "Run"},
         {"transitions", {{{"to", "Walk"}, {"duration", 0.2f},
                           {"conditions", {{{"parameter", "Speed"}, {"mode", "LESS"}, {"value", 0.5f}}}}}}}}}},
  };
  auto controller = AnimatorControllers::Parse(json, "Bench");
  return controller.ok() ? *controller : nullptr;
}

void BM_AnimatorPass(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::ERROR);  // "OnStep" has no handler: one warning per rig
  Runtime runtime;
  const auto controller = MakeController();
  std::vector<Animator*> animators;
  for (int r = 0; r < state.range(0); ++r) {
    GameObject* hero = GameObject::Create("Hero");
    // The names Body and Part1 to Part11, with every part directly under Body, have to match
    // PartPath or the tracks would address objects that are not there.
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetParent(hero->transform(), false);
    for (int i = 1; i < kParts; ++i)
      GameObject::Create("Part" + std::to_string(i))->transform()->SetParent(body->transform(), false);
    auto* animator = hero->AddComponent<Animator>();
    animator->controller = controller;
    animators.push_back(animator);
  }
  runtime.RunFrames(2);
  AnimatorSystem& system = runtime.Get<AnimatorSystem>();
  int64_t tick = 0;
  for (auto _ : state) {
    ++tick;
    // Each rig's target state flips every 45 ticks, shifted by 13 ticks per rig, so the
    // cross-fades do not all begin together. Rig 0 goes to 1 at tick 45 and back to 0 at tick 90;
    // rig 1 first flips at tick 32, because 32 + 13 = 45.
    for (size_t i = 0; i < animators.size(); ++i)
      animators[i]->SetFloat("Speed", ((tick + static_cast<int64_t>(i) * 13) / 45) % 2 ? 1.0f : 0.0f);
    system.Tick();
  }
  // One item is one rig in one pass, so the items-per-second figure can be compared between the 1,
  // 20 and 100 rig runs.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorPass)->Arg(1)->Arg(20)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
