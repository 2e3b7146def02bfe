// lumora: the game in a window, the scenario runner, screenshots and (later) the autoplay bot.
#include <algorithm>
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/GameScenarios.h"
#include "app/ScenarioRunner.h"
#include "app/autoplay/AutoplayBot.h"
#include "app/autoplay/LevelCheck.h"
#include "app/Startup.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/SettingsStore.h"
#ifdef LUMORA_WITH_SDL
#include "platform/sdl/Platform.h"
#endif

// Picks one way to run the game from the command line: a window or screenshot unless --headless is
// given, otherwise the level check, the bot or a scenario script, tried in that order. Every mode
// uses the same Runtime, Game and StartupOptions, and the game has to start before a bot, check or
// script can drive it. The exit code tells callers what happened: 0 for success, 1 for a failed
// start, window run or level check, 2 for unusable arguments or a failing script, and 3 when the
// bot leaves a level unwon.
int main(int argc, char** argv) {
  CLI::App cli{"Lumora"};
  bool headless = false, fullscreen = false;
  std::string script, scene, dataDir, contentDir, screenshot, size = "540x960";
  uint64_t seed = 1;
  cli.add_flag("--headless", headless, "Run without a window on the fixed 60 Hz clock");
  cli.add_option("--script", script, "Scenario script to play (with --headless or --screenshot)");
  cli.add_option("--data-dir", dataDir, "Folder for the player's data (settings store, events)");
  cli.add_option("--content-dir", contentDir, "Folder of the game's content");
  cli.add_option("--seed", seed, "Seed of the game's random numbers");
  cli.add_option("--scene", scene, "Start in this scene instead of the boot scene");
  cli.add_option("--screenshot", screenshot, "Render one frame (after --script) to this PNG and exit");
  cli.add_option("--size", size, "Window or screenshot size in pixels, WxH (portrait 540x960)");
  cli.add_flag("--fullscreen", fullscreen, "Full-screen window");
  bool autoplay = false;
  std::string levels = "1-10";
  int attempts = 5;
  bool levelcheck = false;
  cli.add_flag("--levelcheck", levelcheck, "With --headless: check every level file and let the bot win each (a table)");
  cli.add_flag("--autoplay", autoplay, "With --headless: the bot plays --levels, one JSON line per level");
  cli.add_option("--levels", levels, "Levels for --autoplay: 1-10, 3, 1,4,7-9");
  // PositiveNumber rejects 0 and negative counts during parsing. The level check takes its number
  // of attempts from this option too.
  cli.add_option("--attempts", attempts, "Plays of one level before --autoplay gives it up")->check(CLI::PositiveNumber);
  CLI11_PARSE(cli, argc, argv);

  // The script is loaded before the runtime exists, so an unreadable one ends the program with
  // code 2 before any game state is built. Without --script, steps stays null and must not be run.
  nlohmann::json steps;
  if (!script.empty()) {
    auto loaded = app::ScenarioRunner::LoadScript(script);
    if (!loaded) {
      std::cerr << "lumora: " << loaded.error() << '\n';
      return 2;
    }
    steps = *loaded;
  }

  engine::Runtime runtime(engine::RuntimeConfig{seed});
  app::Game game;
  app::StartupOptions options;
  options.contentDir = contentDir.empty() ? app::DefaultContentDir() : std::filesystem::path(contentDir);
  options.dataDir = dataDir.empty() ? app::DefaultDataDir() : std::filesystem::path(dataDir);
  options.scene = scene;
  // Shared by the screenshot and headless paths. It captures steps and script by reference and
  // returns an empty string on success, otherwise the script's path followed by the runner's
  // error.
  auto runScript = [&](engine::Runtime& rt) -> std::string {
    app::ScenarioRunner runner(rt, std::cout);
    app::AddGameScenarios(runner);
    if (std::string error = runner.Run(steps); !error.empty()) return script + ": " + error;
    return {};
  };

  if (!headless) {
#ifdef LUMORA_WITH_SDL
    int width = 0, height = 0;
    // The size is parsed only on this branch, so --headless ignores whatever --size holds.
    if (!platform::ParseSize(size, width, height)) {
      std::cerr << "lumora: --size: expected WxH, for example 540x960\n";
      return 2;
    }
    std::string error;
    options.drawn = true;  // the window or the screenshot draws every particle
    if (!screenshot.empty()) {
      platform::ScreenshotOptions shot;
      shot.output = screenshot;
      shot.width = width;
      shot.height = height;
      // Starting the game is handed over as a callback, so the platform code decides when it
      // happens. A start error comes back through the same error string as a rendering error.
      auto start = [&](engine::Runtime& rt) { return game.Start(rt, options); };
      // Without a script an empty RunFunction is passed, which keeps runScript away from the null
      // steps.
      error = platform::RenderScreenshot(runtime, shot, start, script.empty() ? platform::RunFunction{} : runScript);
    } else {
      options.headlessAudio = false;  // the window plays through SDL2_mixer
      platform::WindowOptions window;
      window.width = width;
      window.height = height;
      window.fullscreen = fullscreen;
      auto start = [&](engine::Runtime& rt) { return game.Start(rt, options); };
      error = platform::RunWindowed(runtime, window, start);
    }
    if (!error.empty()) {
      std::cerr << "lumora: " << error << '\n';
      return 1;
    }
    return 0;
#else
    std::cerr << "lumora: this build has no window (configure with -DLUMORA_WITH_SDL=ON); run with --headless --script FILE\n";
    return 2;
#endif
  }
  // Tested before --autoplay, so the level check wins when both flags are given. It replaces
  // whatever --scene named with GamePlay.
  if (levelcheck) {
    options.scene = "GamePlay";
    if (const std::string error = game.Start(runtime, options); !error.empty()) {
      std::cerr << "lumora: " << error << '\n';
      return 1;
    }
    // The checker gets the resolved content folder, not the raw option, so it reads the same files
    // the game was started with even when --content-dir was left out.
    app::autoplay::LevelCheck check(runtime, options.contentDir, {.attempts = attempts, .seed = seed});
    const std::vector<app::autoplay::LevelCheckRow> rows = check.Run();
    app::autoplay::LevelCheck::PrintTable(std::cout, rows);
    const bool ok = std::all_of(rows.begin(), rows.end(), [](const auto& r) { return r.ok(); });
    std::cout << (ok ? "levelcheck: every level passes\n" : "levelcheck: some levels fail\n");
    return ok ? 0 : 1;
  }
  if (autoplay) {
    const std::vector<int> numbers = app::autoplay::ParseLevels(levels);
    if (numbers.empty()) {
      std::cerr << "lumora: --levels: expected level numbers such as 1-10, 3 or 1,4,7-9\n";
      return 2;
    }
    options.scene = "GamePlay";
    if (const std::string error = game.Start(runtime, options); !error.empty()) {
      std::cerr << "lumora: " << error << '\n';
      return 1;
    }
    app::autoplay::AutoplayBot bot(runtime, {.attempts = attempts, .seed = seed});
    bool all = true;
    for (const int level : numbers) {
      const app::autoplay::LevelResult result = bot.PlayLevel(level);
      // std::endl flushes after each level, so a program reading the output gets each JSON line as
      // soon as that level is finished.
      std::cout << result.ToLine() << std::endl;
      // A lost level does not stop the run: the remaining levels are still played and printed, and
      // the loss only shows in the exit code.
      all = all && result.won;
    }
    return all ? 0 : 3;
  }
  if (script.empty()) {
    std::cerr << "lumora: --headless needs --script FILE or --autoplay\n";
    return 2;
  }
  if (const std::string error = game.Start(runtime, options); !error.empty()) {
    std::cerr << "lumora: " << error << '\n';
    return 1;
  }
  if (const std::string error = runScript(runtime); !error.empty()) {
    std::cerr << "lumora: " << error << '\n';
    return 2;
  }
  return 0;
}
