// lumora: the game, the scenario runner and (later) the autoplay bot and screenshot tool.
#include <iostream>

#include <CLI/CLI.hpp>

#include "app/GameScenario.h"
#include "app/ScenarioRunner.h"
#include "app/Startup.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/SettingsStore.h"

int main(int argc, char** argv) {
  CLI::App cli{"Lumora"};
  bool headless = false;
  std::string script, scene, dataDir, contentDir;
  uint64_t seed = 1;
  cli.add_flag("--headless", headless, "Run without a window on the fixed 60 Hz clock");
  cli.add_option("--script", script, "Scenario script to play (with --headless)");
  cli.add_option("--data-dir", dataDir, "Folder for the player's data (settings store, events)");
  cli.add_option("--content-dir", contentDir, "Folder of the game's content");
  cli.add_option("--seed", seed, "Seed of the game's random numbers");
  cli.add_option("--scene", scene, "Start in this scene instead of the boot scene");
  CLI11_PARSE(cli, argc, argv);

  if (!headless) {
    std::cerr << "lumora: the window is not built yet; run with --headless --script FILE (see docs/scenarios.md)\n";
    return 2;
  }
  if (script.empty()) {
    std::cerr << "lumora: --headless needs --script FILE\n";
    return 2;
  }

  auto steps = app::ScenarioRunner::LoadScript(script);
  if (!steps) {
    std::cerr << "lumora: " << steps.error() << '\n';
    return 2;
  }

  engine::Runtime runtime(engine::RuntimeConfig{seed});
  app::Game game;
  app::StartupOptions options;
  options.contentDir = contentDir.empty() ? app::DefaultContentDir() : std::filesystem::path(contentDir);
  options.dataDir = dataDir.empty() ? app::DefaultDataDir() : std::filesystem::path(dataDir);
  options.scene = scene;
  if (const std::string error = game.Start(runtime, options); !error.empty()) {
    std::cerr << "lumora: " << error << '\n';
    return 1;
  }

  app::ScenarioRunner runner(runtime, std::cout);
  app::AddGameScenario(runner);
  if (const std::string error = runner.Run(*steps); !error.empty()) {
    std::cerr << "lumora: " << script << ": " << error << '\n';
    return 2;
  }
  return 0;
}
