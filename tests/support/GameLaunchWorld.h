// A whole game launched as the app does (app::Game on the headless runtime), each test in a
// scratch folder of its own with a data dir that plays the player's phone. Helpers write the
// store of an earlier session, link a copy of the shipped content, launch and stop the game and
// run scenario scripts on it.
//
//   void SetUp() override { GameLaunchWorld::SetUp(); UseScratch("lumora-mine"); }
//   WriteStore({{"LRX_LEVEL", 3}});
//   LaunchGame(LUMORA_CONTENT_DIR, "GamePlay");
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "app/ScenarioRunner.h"
#include "app/Startup.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Config.h"
#include "game/core/LoadingScreen.h"
#include "game/core/ModeFlags.h"
#include "game/core/TransitionScreen.h"
#include "game/hero/PlayerController.h"
#include "game/sdk/AdMobBanner.h"
#include "game/sdk/FirebaseManager.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/SDKManager.h"
#include "tests/support/GameTestWorld.h"

namespace gametest {

class GameLaunchWorld : public GameTestWorld {
 protected:
  void TearDown() override {
    StopGame();
    GameTestWorld::TearDown();
    if (!scratch.empty()) std::filesystem::remove_all(scratch);
  }

  /// This test's own empty folder, <temp>/<prefix>-<suite>-<test>-<process>, with `dataDir`
  /// inside it, and every static a fresh app start has. The process id keeps test runs of
  /// several build folders, which share the temp folder, out of each other's way.
  void UseScratch(const std::string& prefix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    scratch = std::filesystem::temp_directory_path() / (prefix + "-" + std::string(info->test_suite_name()) + "-" +
                                                        info->name() + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(scratch);
    dataDir = scratch / "data";
    Lumora::ModeFlags::Reset();
    Lumora::TransitionScreen::isZoomIn = false;
    Lumora::LoadingScreen::isLoading = false;
    Lumora::CONFIG::IS_HACK_ADS = false;
    Lumora::Controller::PlayerController::isGameOver = false;
  }

  /// Writes these keys into the data dir's store (creating it), as an earlier session would.
  void WriteStore(const std::vector<std::pair<std::string, int32_t>>& keys) {
    std::filesystem::create_directories(dataDir);
    auto store = engine::SettingsStore::Open(dataDir / "settings.db");
    for (const auto& [key, value] : keys) store->SetInt(key, value);
  }

  /// Fills <scratch>/content with links to every shipped file but those `skip` names (paths
  /// relative to content/, with forward slashes); files already there stay. The folder.
  std::filesystem::path LinkContent(const std::function<bool(const std::string&)>& skip) {
    namespace fs = std::filesystem;
    const fs::path from = LUMORA_CONTENT_DIR;
    const fs::path to = scratch / "content";
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
      const fs::path rel = fs::relative(entry.path(), from);
      if (entry.is_directory()) {
        fs::create_directories(to / rel);
      } else if (!skip(rel.generic_string())) {
        fs::create_directories((to / rel).parent_path());
        fs::create_symlink(fs::absolute(entry.path()), to / rel);
      }
    }
    return to;
  }

  /// A new launch of the app on `content` in `scene` ("" = the boot scene): the last game
  /// ends and the SDK's singletons of the previous launch are gone.
  void LaunchGame(const std::filesystem::path& content, const std::string& scene, uint64_t seed) {
    StopGame();
    TessaroSDK::FirebaseManager::Reset();
    TessaroSDK::SDKManager::Reset();
    TessaroSDK::MediationManager::Reset();
    TessaroSDK::AdMobBanner::Reset();
    runtime_ = std::make_unique<engine::Runtime>(engine::RuntimeConfig{seed});
    game_ = std::make_unique<app::Game>();
    ASSERT_EQ(game_->Start(*runtime_, app::StartupOptions{content, dataDir, scene}), "");
  }

  /// Ends the running game, if any (the next launch is a new start of the app).
  void StopGame() {
    // The scenes go before the store they read.
    runtime_.reset();
    game_.reset();
  }

  /// Plays `script` on the running game with the runner's own steps and those the `modules`
  /// add; the runner's error ("" when every step ran) goes to `error`. The last dump line.
  nlohmann::json LastDump(const nlohmann::json& script, std::initializer_list<void (*)(app::ScenarioRunner&)> modules,
                          std::string& error) {
    std::ostringstream out;
    app::ScenarioRunner runner(runtime(), out);
    for (auto add : modules) add(runner);
    error = runner.Run(script);
    std::istringstream lines(out.str());
    std::string line;
    nlohmann::json last;
    while (std::getline(lines, line)) last = nlohmann::json::parse(line);
    return last;
  }

  std::filesystem::path scratch;
  std::filesystem::path dataDir;

 private:
  std::unique_ptr<app::Game> game_;
};

}  // namespace gametest
