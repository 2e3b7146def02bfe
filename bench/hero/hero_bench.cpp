// The hero's per-frame cost in the test room (tests/fixtures/hero): his own update while he
// aims (three rays and the aim pose each frame) and while he flies, and a whole frame of
// aiming for scale.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/store/SettingsStore.h"
#include "engine/physics/Collider.h"
#include "game/core/LevelFoe.h"
#include "game/hero/PlayerController.h"

namespace {

using Lumora::Controller::ACTION_STATE;
using Lumora::Controller::PlayerController;

// Every simulated frame advances by this same step, so the frame counts below convert to time: 12
// frames are 0.2 s, 60 frames are 1 s.
constexpr double kFrame = 1.0 / 60.0;

// Holds a settings store and a runtime with the test room loaded, one per benchmark run, so no
// hero state carries over between benchmarks.
class Room {
 public:
  Room() {
    engine::Log::SetConsoleLevel(engine::LogLevel::ERROR);
    // The layer table comes from the game's content and the room from the fixtures, so the root is
    // switched between the two loads. The cache is cleared so nothing loaded under the first root
    // answers for the second.
    engine::Resources::SetContentRoot(LUMORA_CONTENT_DIR);
    (void)engine::Physics::LoadLayers("physics");
    engine::Resources::SetContentRoot(std::string(LUMORA_TEST_FIXTURES) + "/hero");
    engine::Resources::ClearCache();
    // Must be set before the room is instantiated: layer names are looked up in the table loaded
    // above.
    engine::SceneLoader::SetLayerResolver([](std::string_view n) { return engine::Physics::NameToLayer(n); });
    // Kept in memory, so runs leave no file behind, and made current before the runtime and the
    // hero exist.
    store_ = engine::SettingsStore::InMemory();
    engine::Store::SetCurrent(store_.get());
    runtime_ = std::make_unique<engine::Runtime>(engine::RuntimeConfig{1});
    (void)engine::SceneLoader::Instantiate("Rooms/TestRoom");
    runtime_->RunFrames(2, kFrame);
    hero = PlayerController::Instance();
    if (hero) hero->StartGame();
  }
  // The runtime goes first, while the store is still current; the store itself is freed after this
  // body.
  ~Room() {
    runtime_.reset();
    engine::Store::SetCurrent(nullptr);
  }
  // Runs one whole frame per event, so a press and the drag after it land in separate frames.
  void Send(engine::PointerEvent::Type type, glm::vec2 p) {
    runtime_->input().Queue({type, p});
    runtime_->Frame(kFrame);
  }
  engine::Runtime& runtime() { return *runtime_; }

  PlayerController* hero = nullptr;

 private:
  std::unique_ptr<engine::SettingsStore> store_;
  std::unique_ptr<engine::Runtime> runtime_;
};

void BM_HeroUpdateWhileAiming(benchmark::State& state) {
  Room room;
  if (!room.hero) return state.SkipWithError("no hero in the test room");
  room.Send(engine::PointerEvent::Type::DOWN, {540, 960});
  room.Send(engine::PointerEvent::Type::MOVE, {300, 1300});
  // Only Update is called here; the press and drag frames stay outside the timing.
  for (auto _ : state) room.hero->Update();
  if (room.hero->actionState != ACTION_STATE::SEE) state.SkipWithError("the hero was not aiming");
}
BENCHMARK(BM_HeroUpdateWhileAiming);

void BM_HeroUpdateWhileFlying(benchmark::State& state) {
  Room room;
  if (!room.hero) return state.SkipWithError("no hero in the test room");
  room.Send(engine::PointerEvent::Type::DOWN, {540, 960});
  room.Send(engine::PointerEvent::Type::MOVE, {100, 960});
  // Holds the drag for 0.2 s before letting go at the same point, then waits up to 1 s for
  // CheckMove.
  room.runtime().RunFrames(12, kFrame);
  room.Send(engine::PointerEvent::Type::UP, {100, 960});
  for (int i = 0; i < 60 && !room.hero->CheckMove(); ++i) room.runtime().Frame(kFrame);
  for (auto _ : state) room.hero->Update();
  if (room.hero->actionState != ACTION_STATE::FLY) state.SkipWithError("the hero was not flying");
}
BENCHMARK(BM_HeroUpdateWhileFlying);

// The flight with a live enemy within reach ahead: the about-to-hit scan finds it every frame
// (one ray per body point, the foe looked up, time slowed).
void BM_HeroUpdateWhileFlyingAtAnEnemy(benchmark::State& state) {
  Room room;
  if (!room.hero) return state.SkipWithError("no hero in the test room");
  engine::GameObject* foe = engine::GameObject::Create("Enemy");
  foe->SetTag("Enemy");
  foe->SetLayer(engine::Physics::NameToLayer("Enemy"));
  foe->transform()->SetPosition({-5.5f, 0.8f, -6.9f});
  foe->AddComponent<engine::BoxCollider>()->size = {0.8f, 1.8f, 1.0f};
  foe->AddComponent<Lumora::View::LevelFoe>();
  room.Send(engine::PointerEvent::Type::DOWN, {540, 960});
  room.Send(engine::PointerEvent::Type::MOVE, {100, 960});
  room.runtime().RunFrames(12, kFrame);
  room.Send(engine::PointerEvent::Type::UP, {100, 960});
  for (int i = 0; i < 60 && !room.hero->CheckMove(); ++i) room.runtime().Frame(kFrame);
  for (auto _ : state) room.hero->Update();
  // Checks the scan's result rather than the action state, since finding the foe is what this case
  // measures.
  if (!room.hero->enemyAboutAttack) state.SkipWithError("the scan found no enemy");
}
BENCHMARK(BM_HeroUpdateWhileFlyingAtAnEnemy);

void BM_FrameWhileAiming(benchmark::State& state) {
  Room room;
  if (!room.hero) return state.SkipWithError("no hero in the test room");
  room.Send(engine::PointerEvent::Type::DOWN, {540, 960});
  float x = 300.0f;
  for (auto _ : state) {
    // The pointer moves on every frame: x goes 307, 314 and so on to 804, then back to 300, a
    // cycle of 73 positions.
    x = x > 800.0f ? 300.0f : x + 7.0f;
    room.Send(engine::PointerEvent::Type::MOVE, {x, 1300});
  }
}
BENCHMARK(BM_FrameWhileAiming);

}  // namespace

BENCHMARK_MAIN();
