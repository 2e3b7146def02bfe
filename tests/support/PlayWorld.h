// A whole game on the shipped content with some files laid over it (fixture levels, the
// fixture hero model while the shipped one is missing), a fresh data dir, started in the
// game scene. Helpers step frames on the 60 Hz clock and touch the screen the way a finger
// does, through the engine's input queue.
//
//   Lay("Levels/Level 1.json", room);        // before StartGame
//   StartGame({{"LRX_PLAY_LEVEL", 1}});
//   Press("HomeScreen.ClickStartGame");
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Startup.h"
#include "engine/core/Find.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiAutomation.h"
#include "game/core/Config.h"
#include "game/core/LoadingScreen.h"
#include "game/core/ModeFlags.h"
#include "game/core/TransitionScreen.h"
#include "game/hero/PlayerController.h"
#include "game/sdk/AdMobBanner.h"
#include "game/sdk/FirebaseManager.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/SDKManager.h"

namespace playtest {

class PlayWorld : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    scratch = std::filesystem::temp_directory_path() /
              ("lumora-play-" + std::string(info->test_suite_name()) + "-" + info->name());
    std::filesystem::remove_all(scratch);
    dataDir = scratch / "data";
    Lumora::ModeFlags::Reset();
    Lumora::TransitionScreen::isZoomIn = false;
    Lumora::LoadingScreen::isLoading = false;
    Lumora::CONFIG::IS_HACK_ADS = false;
    Lumora::Controller::PlayerController::isGameOver = false;
    engine::Log::SetConsoleLevel(engine::LogLevel::ERROR);
    logToken_ = engine::Log::AddListener([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::ERROR) errors.emplace_back(line);
    });
  }

  void TearDown() override {
    runtime_.reset();
    game_.reset();
    engine::Log::RemoveListener(logToken_);
    std::filesystem::remove_all(scratch);
  }

  /// Lays `file` (a path under content/) over the shipped content for the next StartGame.
  void Lay(const std::string& file, const nlohmann::json& content) { laid_[file] = content.dump(1); }
  void LayFixture(const std::string& file, const std::filesystem::path& fixture) {
    std::ifstream in(fixture);
    laid_[file] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  static nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
  }

  /// Starts the game in the game scene with these store keys written before.
  void StartGame(const std::vector<std::pair<std::string, int32_t>>& keys = {}, uint64_t seed = 1) {
    runtime_.reset();
    game_.reset();
    TessaroSDK::FirebaseManager::Reset();
    TessaroSDK::SDKManager::Reset();
    TessaroSDK::MediationManager::Reset();
    TessaroSDK::AdMobBanner::Reset();
    std::filesystem::create_directories(dataDir);
    {
      auto store = engine::SettingsStore::Open(dataDir / "settings.db");
      for (const auto& [key, value] : keys) store->SetInt(key, value);
    }
    runtime_ = std::make_unique<engine::Runtime>(engine::RuntimeConfig{seed});
    game_ = std::make_unique<app::Game>();
    ASSERT_EQ(game_->Start(*runtime_, app::StartupOptions{BuildContent(), dataDir, "GamePlay"}), "");
    Frames(2);
  }

  void Frames(int n) { runtime_->RunFrames(n, kFrame); }
  void Seconds(double s) { runtime_->RunFor(s, kFrame); }
  engine::Runtime& runtime() { return *runtime_; }

  /// A touch at reference pixels (1080x1920, origin bottom-left), one frame each.
  void Touch(engine::PointerEvent::Type type, glm::vec2 reference) {
    const glm::vec2 screen{reference.x * engine::Screen::Width() / 1080.0f,
                           reference.y * engine::Screen::Height() / 1920.0f};
    runtime_->input().Queue({type, screen});
    Frames(1);
  }
  void Down(glm::vec2 p) { Touch(engine::PointerEvent::Type::DOWN, p); }
  void Up(glm::vec2 p) { Touch(engine::PointerEvent::Type::UP, p); }
  bool Press(const std::string& handler) {
    const bool pressed = engine::ui::Press(handler);
    Frames(1);
    return pressed;
  }

  std::filesystem::path scratch;
  std::filesystem::path dataDir;
  std::vector<std::string> errors;

 private:
  // Links to every shipped file, the laid files written in their place, and the fixture hero
  // model where the content has none yet.
  std::filesystem::path BuildContent() {
    namespace fs = std::filesystem;
    const fs::path from = LUMORA_CONTENT_DIR;
    const fs::path to = scratch / "content";
    fs::remove_all(to);
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
      const fs::path rel = fs::relative(entry.path(), from);
      if (entry.is_directory()) {
        fs::create_directories(to / rel);
      } else if (!laid_.contains(rel.generic_string())) {
        fs::create_directories((to / rel).parent_path());
        fs::create_symlink(fs::absolute(entry.path()), to / rel);
      }
    }
    const std::string model = "Player/Player_1.json";
    if (!fs::exists(to / model) && !laid_.contains(model))
      LayFixture(model, fs::path(LUMORA_TEST_FIXTURES) / "hero" / model);
    for (const auto& [rel, text] : laid_) {
      fs::create_directories((to / rel).parent_path());
      fs::remove(to / rel);
      std::ofstream(to / rel) << text;
    }
    return to;
  }

  std::map<std::string, std::string> laid_;
  std::unique_ptr<engine::Runtime> runtime_;
  std::unique_ptr<app::Game> game_;
  int logToken_ = 0;
};

}  // namespace playtest
