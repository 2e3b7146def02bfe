// A frame of a crowded level: the portrait shaft of bench/enemies/Arena.json holds 20 enemies of
// every kind (throwers, sword enemies, unarmed ones, barrel throwers, shield walkers) on five
// floors, four to a floor, with the shipped prefabs, models, clips and sight volumes. The hero
// floats on a layer no weapon hurts (so the fight never ends) and moves up one floor every two
// seconds: the four enemies there spot him, attack, throw and re-arm, the ones he left lose him.
// On top of the throwers' own throws, 10 more weapons from the pools are always in flight
// across the shaft, spinning and trailing: thrown ones, or (the second case) knocked-back ones,
// which also run their ahead check (three rays each, every frame).
//
// Reported per frame (Runtime::Frame, game and physics, no rendering): the mean (the
// benchmark's time), p50, p99 and the slowest frame in milliseconds, against the budget of
// 0.5 ms at p99 for the game and physics update of the heaviest level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/store/SettingsStore.h"
#include "engine/tween/Tween.h"
#include "game/core/ModeFlags.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/ThrowWeapon.h"
#include "game/hero/PlayerController.h"
#include "game/services/pools/ControlPool.h"
#include "game/ui/MapView.h"

namespace {

using Lumora::ControlPool;
using Lumora::POOL_TYPE;
using Lumora::Controller::EnemyController;
using Lumora::Controller::PlayerController;
using Lumora::Controller::ThrowWeapon;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kBudgetP99Ms = 0.5;
/// Half the width the extra weapons fly across, metres; seconds one crossing takes.
constexpr float kLane = 2.8f;
constexpr float kCrossing = 0.6f;
/// The floors' heights, metres, and the frames the hero spends on each.
constexpr float kFloors[] = {0.0f, 4.0f, 8.0f, 12.0f, 16.0f};
constexpr int kFramesPerFloor = 120;

class Arena {
 public:
  Arena() {
    engine::Log::SetConsoleLevel(engine::LogLevel::ERROR);
    engine::Resources::SetContentRoot(LUMORA_CONTENT_DIR);
    engine::Resources::ClearCache();
    (void)engine::Physics::LoadLayers("physics");
    engine::SceneLoader::SetLayerResolver([](std::string_view n) { return engine::Physics::NameToLayer(n); });
    store_ = engine::SettingsStore::InMemory();
    engine::Store::SetCurrent(store_.get());
    PlayerController::isGameOver = false;
    // The ahead check of the extra weapons finds enemies all the time; outside the main
    // game it leaves the clock alone, so every frame runs its full physics steps.
    Lumora::ModeFlags::MainMode = false;
    runtime_ = std::make_unique<engine::Runtime>(engine::RuntimeConfig{3});
    std::ifstream in(std::string(LUMORA_BENCH_DIR) + "/Arena.json");
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    auto roots = engine::SceneLoader::LoadDocumentInto(*runtime_->scenes().active(), doc, "bench/enemies/Arena.json");
    if (!roots) {
      error = roots.error();
      return;
    }
    runtime_->RunFrames(2, kFrame);
    hero = PlayerController::Instance();
    if (!hero) {
      error = "the arena has no hero";
      return;
    }
    hero->isStartGame = true;
    Lumora::View::MapView::Instance()->OnStartGame();
    runtime_->RunFrames(30, kFrame);
  }
  ~Arena() {
    runtime_.reset();
    engine::Store::SetCurrent(nullptr);
    Lumora::ModeFlags::Reset();
  }

  int EnemiesAlive() { return Lumora::View::MapView::Instance()->CountEnemyAlive(); }
  int EnemiesAware() {
    int aware = 0;
    for (const auto& foe : Lumora::View::MapView::Instance()->listEnemy)
      if (auto* enemy = dynamic_cast<EnemyController*>(foe.Get()); enemy && enemy->state > 0) ++aware;
    return aware;
  }

  /// Keeps `count` extra weapons in flight, alternating knives and axes, each thrown for one
  /// of the enemies and given back to its pool when it lands.
  void KeepWeaponsFlying(int count, bool knockedBack) {
    std::erase_if(flying_, [](const engine::Ref<engine::GameObject>& w) { return !w || !w->activeSelf(); });
    auto& enemies = Lumora::View::MapView::Instance()->listEnemy;
    while (static_cast<int>(flying_.size()) < count && !enemies.empty()) {
      const bool axe = (launched_ % 2) == 1;
      engine::Transform* node =
          ControlPool::Instance()->CreatePoolByType(static_cast<engine::Transform*>(nullptr), axe ? POOL_TYPE::AXE : POOL_TYPE::DYNAMIC);
      if (!node) return;
      auto* weapon = node->GetComponent<ThrowWeapon>();
      auto* owner = dynamic_cast<EnemyController*>(enemies[static_cast<size_t>(launched_) % enemies.size()].Get());
      const float side = (launched_ % 4) < 2 ? 1.0f : -1.0f;
      const float height = kFloors[launched_ % 5] + 1.0f + 0.3f * static_cast<float>(launched_ % 3);
      node->SetPosition({-kLane * side, height, -6.9f});
      weapon->SetEnemy(owner);
      weapon->Active(kCrossing, side);
      if (knockedBack) weapon->OnKick({side, 0.0f, 0.0f});
      engine::Ref<engine::Transform> ref(node);
      engine::Tween::Move(node, {kLane * side, height, -6.9f}, kCrossing)
          .Ease(engine::Ease::LINEAR)
          .OnComplete([ref] {
            if (engine::Transform* t = ref.Get()) ControlPool::Instance()->Remove(t);
          });
      flying_.emplace_back(node->gameObject());
      ++launched_;
    }
  }
  int Flying() const { return static_cast<int>(flying_.size()); }

  /// The hero on the floor for frame `frame` (one floor up every kFramesPerFloor frames).
  void MoveHero(int frame) {
    const int floor = (frame / kFramesPerFloor) % 5;
    hero->transform()->SetPosition({0.0f, kFloors[floor] + 0.8f, -6.9f});
  }

  engine::Runtime& runtime() { return *runtime_; }

  PlayerController* hero = nullptr;
  std::string error;

 private:
  std::unique_ptr<engine::SettingsStore> store_;
  std::unique_ptr<engine::Runtime> runtime_;
  std::vector<engine::Ref<engine::GameObject>> flying_;
  int launched_ = 0;
};

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  return v[i];
}

void BM_CrowdedLevelFrame(benchmark::State& state) {
  const int weapons = static_cast<int>(state.range(0));
  const bool knockedBack = state.range(1) != 0;
  Arena arena;
  if (!arena.error.empty()) return state.SkipWithError(arena.error.c_str());
  if (arena.EnemiesAlive() != 20) return state.SkipWithError("the arena should hold 20 live enemies");
  std::vector<double> ms;
  ms.reserve(static_cast<size_t>(state.max_iterations));
  int inFlight = 0;
  int frame = 0;
  int mostAware = 0;
  for (auto _ : state) {
    arena.MoveHero(frame++);
    arena.KeepWeaponsFlying(weapons, knockedBack);
    inFlight = std::max(inFlight, arena.Flying());
    const auto start = std::chrono::steady_clock::now();
    arena.runtime().Frame(kFrame);
    const auto end = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    if (frame % 30 == 0) mostAware = std::max(mostAware, arena.EnemiesAware());
  }
  const double p99 = Percentile(ms, 0.99);
  state.counters["p50_ms"] = Percentile(ms, 0.5);
  state.counters["p99_ms"] = p99;
  state.counters["max_ms"] = Percentile(ms, 1.0);
  state.counters["budget_p99_ms"] = kBudgetP99Ms;
  state.counters["enemies_alive"] = arena.EnemiesAlive();
  state.counters["most_aware"] = mostAware;
  state.counters["extra_weapons"] = inFlight;
  std::printf("crowded level, %d extra %s weapons: p99 %.3f ms per frame against a budget of %.1f ms (%s)\n", weapons,
              knockedBack ? "knocked-back" : "thrown", p99, kBudgetP99Ms, p99 <= kBudgetP99Ms ? "within" : "OVER");
}
BENCHMARK(BM_CrowdedLevelFrame)
    ->ArgNames({"weapons", "knocked_back"})
    ->Args({0, 0})
    ->Args({10, 0})
    ->Args({10, 1})
    ->Iterations(1800)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
