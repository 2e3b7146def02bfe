// The autoplay bot's speed: simulated game seconds per wall-clock second while it plays,
// headless, through the whole game. Budget: >= 1000x real time.
//   FixtureRoom: the bot's test room (three enemies at three heights, a stand-in enemy).
//   ShippedLevels: main levels 1-10 of the shipped content, those that exist.
// Until the shipped hero model exists, the fixture model stands in for it.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/Startup.h"
#include "app/autoplay/AutoplayBot.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/core/ModeFlags.h"
#include "game/sdk/AdMobBanner.h"
#include "game/sdk/FirebaseManager.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/SDKManager.h"
#include "tests/support/TestFoe.h"

namespace {

namespace fs = std::filesystem;

// Plays levels with the bot in a throwaway copy of the content tree and reports simulated time
// against wall time. Play makes the scratch folder, has Content fill it with links plus
// replacement files, then starts a fresh game in each iteration and sums the results of its
// levels. The folder is deleted only after the last game is gone.
fs::path Scratch(const char* name) {
  std::string pattern = (fs::temp_directory_path() / (std::string("lumora-autoplay-bench-") + name + "-XXXXXX")).string();
  // mkdtemp replaces the XXXXXX in place, so pattern holds the real folder name afterwards.
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

/// Links to the shipped content with `laid` files (relative path -> source file) over it.
fs::path Content(const fs::path& scratch, const std::vector<std::pair<std::string, fs::path>>& laid) {
  const fs::path from = LUMORA_CONTENT_DIR;
  const fs::path to = scratch / "content";
  // The iterator yields a folder before its contents, so each parent exists by the time a link is
  // placed in it. Folders are real and only files are links, which lets files be swapped without
  // touching the shipped content.
  for (const auto& entry : fs::recursive_directory_iterator(from)) {
    const fs::path rel = fs::relative(entry.path(), from);
    if (entry.is_directory())
      fs::create_directories(to / rel);
    else
      fs::create_symlink(fs::absolute(entry.path()), to / rel);
  }
  std::vector<std::pair<std::string, fs::path>> all = laid;
  if (!fs::exists(to / "Player/Player_1.json"))
    all.emplace_back("Player/Player_1.json", fs::path(LUMORA_TEST_FIXTURES) / "hero/Player/Player_1.json");
  for (const auto& [rel, source] : all) {
    fs::create_directories((to / rel).parent_path());
    // This removes the link, not the file it points to. Without it copy_file would fail, since by
    // default it refuses an existing destination.
    fs::remove(to / rel);
    fs::copy_file(source, to / rel);
  }
  return to;
}

void Play(benchmark::State& state, const char* name, const std::vector<std::pair<std::string, fs::path>>& laid,
          const std::vector<int>& levels) {
  engine::Log::SetConsoleLevel(engine::LogLevel::ERROR);
  const fs::path scratch = Scratch(name);
  const fs::path content = Content(scratch, laid);
  double simulated = 0.0, wall = 0.0;
  int won = 0, played = 0;
  for (auto _ : state) {
    // These resets are static calls, so they act on state that lives outside the Runtime. Together
    // with the fixed seeds they give each iteration the same starting point.
    Lumora::ModeFlags::Reset();
    TessaroSDK::FirebaseManager::Reset();
    TessaroSDK::SDKManager::Reset();
    TessaroSDK::MediationManager::Reset();
    TessaroSDK::AdMobBanner::Reset();
    auto runtime = std::make_unique<engine::Runtime>(engine::RuntimeConfig{1});
    auto game = std::make_unique<app::Game>();
    if (!game->Start(*runtime, app::StartupOptions{content, scratch / "data", "GamePlay"}).empty()) {
      state.SkipWithError("the game did not start");
      // SkipWithError only marks the run as failed; the break is what leaves the loop. The cleanup
      // below still runs.
      break;
    }
    app::autoplay::AutoplayBot bot(*runtime, {.attempts = 3, .seed = 1});
    for (const int level : levels) {
      if (!fs::exists(content / ("Levels/Level " + std::to_string(level) + ".json"))) continue;
      // Only PlayLevel is inside this clock. Building the runtime and starting the game count
      // towards the benchmark's own time but not towards sim_x_realtime.
      const auto start = std::chrono::steady_clock::now();
      const app::autoplay::LevelResult r = bot.PlayLevel(level);
      wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      simulated += r.gameSeconds;
      won += r.won ? 1 : 0;
      ++played;
    }
    runtime.reset();
    game.reset();
  }
  // For example, 120 game seconds played in 0.1 wall seconds gives 1200. The guard covers a run in
  // which no listed level exists and wall stays 0.
  state.counters["sim_x_realtime"] = wall > 0.0 ? simulated / wall : 0.0;
  // kAvgIterations divides the sums by the iteration count, so three iterations that each win one
  // level report won as 1.
  state.counters["game_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
  state.counters["won"] = benchmark::Counter(won, benchmark::Counter::kAvgIterations);
  state.counters["levels"] = benchmark::Counter(played, benchmark::Counter::kAvgIterations);
  // remove_all deletes the links themselves and does not follow them into the shipped content.
  fs::remove_all(scratch);
}

// The laid file takes the place of the shipped Level 1, so the bot meets the fixture room under
// the normal level number.
void FixtureRoom(benchmark::State& state) {
  Play(state, "fixture",
       {{"Levels/Level 1.json", fs::path(LUMORA_TEST_FIXTURES) / "autoplay/Levels/Level 1.json"}}, {1});
}
BENCHMARK(FixtureRoom)->Unit(benchmark::kMillisecond)->Iterations(3);

void ShippedLevels(benchmark::State& state) { Play(state, "shipped", {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}); }
BENCHMARK(ShippedLevels)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
