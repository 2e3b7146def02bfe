// The game's skeleton scenes, headless, through the shipped content.
//   BootToInteractiveHome: from start-up (store, content, boot scene) to the first frame of
//     the game scene with the home screen up and the level placed, with the boot screen
//     released at once (the 1000-frame slow bar left out; its 0.5 s finish is 30 frames).
//     Budget: <= 300 ms.
//   GamePlayReload: the level view's reset, to the frame the next level is placed under the
//     home screen. Budget: <= 15 ms headless.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "app/Startup.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/SettingsStore.h"
#include "game/core/LoadLevel.h"
#include "game/core/LoadingScreen.h"
#include "game/core/ModeFlags.h"
#include "game/core/TransitionScreen.h"
#include "game/sdk/AdMobBanner.h"
#include "game/sdk/FirebaseManager.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/SDKManager.h"
#include "game/ui/HomeScreen.h"
#include "game/ui/MapView.h"
#include "game/ui/UIManager.h"

namespace {

namespace fs = std::filesystem;
constexpr double kFrame = 1.0 / 60.0;

fs::path FreshDataDir() {
  std::string pattern = (fs::temp_directory_path() / "lumora-flow-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

void FreshLaunch() {
  Lumora::ModeFlags::Reset();
  Lumora::TransitionScreen::isZoomIn = false;
  Lumora::LoadingScreen::isLoading = false;
  TessaroSDK::FirebaseManager::Reset();
  TessaroSDK::SDKManager::Reset();
  TessaroSDK::MediationManager::Reset();
  TessaroSDK::AdMobBanner::Reset();
}

// The home screen is up and the level is in: the player can press play.
bool InteractiveHome() {
  const auto* ui = engine::FindObjectOfType<Lumora::UI::UIManager>();
  const auto* loader = engine::FindObjectOfType<Lumora::LoadLevel>();
  return ui && loader && !loader->loadedAsset().empty() && ui->homeScreen &&
         ui->homeScreen->gameObject()->activeInHierarchy() && ui->CurrentScreen() == Lumora::UI::SCREEN_CODE::HOME;
}

// A game with its own data dir, started in the boot scene.
struct Launch {
  explicit Launch(const fs::path& data) : dataDir(data) {
    FreshLaunch();
    runtime = std::make_unique<engine::Runtime>();
    game = std::make_unique<app::Game>();
    const std::string error = game->Start(*runtime, app::StartupOptions{LUMORA_CONTENT_DIR, dataDir, ""});
    if (!error.empty()) {
      engine::Log::Error(error);
      std::abort();
    }
  }
  ~Launch() {
    runtime.reset();
    game.reset();
  }
  // Releases the boot screen after its first frame and runs to the interactive home.
  int RunToHome() {
    runtime->Frame(kFrame);
    Lumora::LoadingScreen::Instance()->LoadSceneImmediately();
    int frames = 1;
    while (!InteractiveHome() && frames < 600) {
      runtime->Frame(kFrame);
      ++frames;
    }
    return frames;
  }

  fs::path dataDir;
  std::unique_ptr<engine::Runtime> runtime;
  std::unique_ptr<app::Game> game;
};

void BM_BootToInteractiveHome(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::ERROR);
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path data = FreshDataDir();
    state.ResumeTiming();
    {
      Launch launch(data);
      frames = launch.RunToHome();
      state.PauseTiming();
      if (!InteractiveHome()) state.SkipWithError("the home screen never came up");
    }
    fs::remove_all(data);
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_BootToInteractiveHome)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GamePlayReload(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::ERROR);
  const fs::path data = FreshDataDir();
  {
    // Past the first tutorial room: level 1 loads on every reload.
    auto store = engine::SettingsStore::Open(data / "settings.db");
    store->SetInt("TUT_ROOM_1", 1);
  }
  {
    Launch launch(data);
    launch.RunToHome();
    int frames = 0;
    for (auto _ : state) {
      Lumora::View::MapView::Instance()->ClickReset();
      frames = 0;
      do {
        launch.runtime->Frame(kFrame);
        ++frames;
      } while (!InteractiveHome() && frames < 60);
    }
    state.counters["frames"] = frames;
    state.counters["objects"] = static_cast<double>(engine::Object::LiveCount());
  }
  fs::remove_all(data);
}
BENCHMARK(BM_GamePlayReload)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
