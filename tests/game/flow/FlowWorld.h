// A whole game for the flow tests: the real content (or a copy with files left out), a
// fresh data dir, and the game started (with the simulated platform services) in a scene of
// choice. Helpers step frames on the 60 Hz clock and reach the screen flow.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Startup.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Config.h"
#include "game/core/LoadLevel.h"
#include "game/core/LoadingScreen.h"
#include "game/core/ModeFlags.h"
#include "game/core/TransitionScreen.h"
#include "game/sdk/AdMobBanner.h"
#include "game/sdk/FirebaseManager.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/SDKManager.h"
#include "game/ui/UIManager.h"
#include "platform/services/Services.h"

namespace flowtest {

class FlowWorld : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    scratch = std::filesystem::temp_directory_path() /
              ("lumora-flow-" + std::string(info->test_suite_name()) + "-" + info->name());
    std::filesystem::remove_all(scratch);
    dataDir = scratch / "data";
    // Every static a fresh app start has.
    Lumora::ModeFlags::Reset();
    Lumora::TransitionScreen::isZoomIn = false;
    Lumora::LoadingScreen::isLoading = false;
    Lumora::CONFIG::IS_HACK_ADS = false;
    engine::Log::SetConsoleLevel(engine::LogLevel::ERROR);
    logToken_ = engine::Log::AddListener([this](engine::LogLevel level, std::string_view line) {
      log.emplace_back(line);
      if (level == engine::LogLevel::ERROR) errors.emplace_back(line);
    });
  }

  void TearDown() override {
    StopGame();
    engine::Log::RemoveListener(logToken_);
    std::filesystem::remove_all(scratch);
  }

  /// Starts the game in `scene` ("" = the boot scene, as the app does) with the shipped
  /// content, or with a copy of it that leaves out the files in `withoutFiles`.
  void StartGame(const std::string& scene, uint64_t seed = 1, const std::set<std::string>& withoutFiles = {}) {
    StopGame();
    log.clear();
    errors.clear();
    // The SDK's singletons of the previous launch are gone.
    TessaroSDK::FirebaseManager::Reset();
    TessaroSDK::SDKManager::Reset();
    TessaroSDK::MediationManager::Reset();
    TessaroSDK::AdMobBanner::Reset();
    std::filesystem::path content = LUMORA_CONTENT_DIR;
    if (!withoutFiles.empty()) content = ContentWithout(withoutFiles);
    runtime_ = std::make_unique<engine::Runtime>(engine::RuntimeConfig{seed});
    game_ = std::make_unique<app::Game>();
    ASSERT_EQ(game_->Start(*runtime_, app::StartupOptions{content, dataDir, scene}), "");
  }

  /// Ends the running game, if any (the next StartGame is a new launch of the app).
  void StopGame() {
    // The scenes go before the store they read.
    runtime_.reset();
    game_.reset();
  }

  /// Writes keys before the game starts (the store of an earlier session), on a fresh
  /// install or over what the last run left; ends a running game.
  void Preset(const std::vector<std::pair<std::string, int32_t>>& keys, bool freshInstall = true) {
    StopGame();
    if (freshInstall) std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    auto store = engine::SettingsStore::Open(dataDir / "settings.db");
    for (const auto& [key, value] : keys) store->SetInt(key, value);
  }

  void Frames(int n) { runtime_->RunFrames(n, kFrame); }
  void Seconds(double s) { runtime_->RunFor(s, kFrame); }
  engine::Runtime& runtime() { return *runtime_; }

  Lumora::UI::UIManager* ui() { return engine::FindObjectOfType<Lumora::UI::UIManager>(); }
  std::string LoadedAsset() {
    const auto* loader = engine::FindObjectOfType<Lumora::LoadLevel>();
    return loader ? loader->loadedAsset() : std::string();
  }
  std::string SceneName() { return runtime_->scenes().active()->name(); }
  bool LogHas(const std::string& text) const {
    for (const std::string& line : log)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  /// Analytics or attribution event names since the last call.
  std::vector<std::string> Analytics() { return Names(services::Services::Current().journal().DrainAnalytics()); }
  std::vector<std::string> Attribution() { return Names(services::Services::Current().journal().DrainAttribution()); }

  std::filesystem::path scratch;
  std::filesystem::path dataDir;
  std::vector<std::string> log;
  std::vector<std::string> errors;

 private:
  static std::vector<std::string> Names(const std::vector<services::RecordedEvent>& events) {
    std::vector<std::string> names;
    for (const auto& e : events) names.push_back(e.name);
    return names;
  }

  // A content folder of links to the shipped files, minus some (paths relative to content/).
  std::filesystem::path ContentWithout(const std::set<std::string>& left) {
    namespace fs = std::filesystem;
    const fs::path from = LUMORA_CONTENT_DIR;
    const fs::path to = scratch / "content";
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
      const fs::path rel = fs::relative(entry.path(), from);
      if (entry.is_directory()) {
        fs::create_directories(to / rel);
      } else if (!left.contains(rel.generic_string())) {
        fs::create_directories((to / rel).parent_path());
        fs::create_symlink(fs::absolute(entry.path()), to / rel);
      }
    }
    return to;
  }

  std::unique_ptr<engine::Runtime> runtime_;
  std::unique_ptr<app::Game> game_;
  int logToken_ = 0;
};

}  // namespace flowtest
