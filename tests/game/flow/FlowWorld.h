// A whole game for the flow tests: the real content (or a copy with files left out), a
// fresh data dir, and the game started (with the simulated platform services) in a scene of
// choice. Helpers step frames on the 60 Hz clock and reach the screen flow.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "game/core/LoadLevel.h"
#include "game/ui/UIManager.h"
#include "platform/services/Services.h"
#include "tests/support/GameLaunchWorld.h"

namespace flowtest {

class FlowWorld : public gametest::GameLaunchWorld {
 protected:
  void SetUp() override {
    GameLaunchWorld::SetUp();
    UseScratch("lumora-flow");
  }

  /// Starts the game in `scene` ("" = the boot scene, as the app does) with the shipped
  /// content, or with a copy of it that leaves out the files in `withoutFiles`.
  void StartGame(const std::string& scene, uint64_t seed = 1, const std::set<std::string>& withoutFiles = {}) {
    StopGame();
    log.clear();
    errors.clear();
    std::filesystem::path content = LUMORA_CONTENT_DIR;
    if (!withoutFiles.empty())
      content = LinkContent([&withoutFiles](const std::string& rel) { return withoutFiles.contains(rel); });
    LaunchGame(content, scene, seed);
  }

  /// Writes keys before the game starts (the store of an earlier session), on a fresh
  /// install or over what the last run left; ends a running game.
  void Preset(const std::vector<std::pair<std::string, int32_t>>& keys, bool freshInstall = true) {
    StopGame();
    if (freshInstall) std::filesystem::remove_all(dataDir);
    WriteStore(keys);
  }

  void Seconds(double s) { runtime().RunFor(s, kFrame); }

  Lumora::UI::UIManager* ui() { return engine::FindObjectOfType<Lumora::UI::UIManager>(); }
  std::string LoadedAsset() {
    const auto* loader = engine::FindObjectOfType<Lumora::LoadLevel>();
    return loader ? loader->loadedAsset() : std::string();
  }
  std::string SceneName() { return runtime().scenes().active()->name(); }
  bool LogHas(const std::string& text) const {
    for (const std::string& line : log)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  /// Analytics or attribution event names since the last call.
  std::vector<std::string> Analytics() { return Names(services::Services::Current().journal().DrainAnalytics()); }
  std::vector<std::string> Attribution() { return Names(services::Services::Current().journal().DrainAttribution()); }

  std::vector<std::string> log;

 private:
  void Heard(std::string_view line) override { log.emplace_back(line); }

  static std::vector<std::string> Names(const std::vector<services::RecordedEvent>& events) {
    std::vector<std::string> names;
    for (const auto& e : events) names.push_back(e.name);
    return names;
  }
};

}  // namespace flowtest
