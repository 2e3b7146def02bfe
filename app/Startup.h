// Startup: wires the engine for the game — content folder, settings store, physics layers,
// the scene loader and the build list — the same way for the window, the scenario runner,
// the tools and the whole-game tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Runtime;
class SettingsStore;
}  // namespace engine
namespace services {
class Services;
}

namespace app {

struct StartupOptions {
  std::filesystem::path contentDir;  // holds Scenes/, Levels/, physics.json ...
  std::filesystem::path dataDir;     // the player's data: settings.db, events.jsonl
  /// Scene to start with; empty: build index 0 (the boot scene), as the app does.
  std::string scene;
  /// Headless runs play sounds on the recording null backend; the window installs its own.
  bool headlessAudio = true;
  /// Whether a renderer draws the world (the window, a screenshot). Headless runs skip the
  /// work that only feeds drawing (engine::RenderRegistry::SetDrawn).
  bool drawn = false;
};

/// The default folders: content next to the source tree (set at build time), data under
/// $XDG_DATA_HOME/lumora (or ~/.local/share/lumora).
std::filesystem::path DefaultContentDir();
std::filesystem::path DefaultDataDir();

class Game {
 public:
  /// Prepares everything and loads the first scene. Returns an error message ("" on success);
  /// a damaged store is not an error (it is moved aside and the game starts fresh).
  std::string Start(engine::Runtime& runtime, const StartupOptions& options);
  Game();
  ~Game();

 private:
  std::unique_ptr<engine::SettingsStore> store_;
  std::unique_ptr<services::Services> services_;
};

}  // namespace app
