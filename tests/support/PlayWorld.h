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
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Find.h"
#include "engine/core/Input.h"
#include "engine/ui/UiAutomation.h"
#include "tests/support/GameLaunchWorld.h"

namespace playtest {

class PlayWorld : public gametest::GameLaunchWorld {
 protected:
  void SetUp() override {
    GameLaunchWorld::SetUp();
    UseScratch("lumora-play");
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
    StopGame();
    WriteStore(keys);
    ASSERT_NO_FATAL_FAILURE(LaunchGame(BuildContent(), "GamePlay", seed));
    Frames(2);
  }

  void Seconds(double s) { runtime().RunFor(s, kFrame); }

  /// A touch at reference pixels (1080x1920, origin bottom-left), one frame each.
  void Touch(engine::PointerEvent::Type type, glm::vec2 reference) {
    const glm::vec2 screen{reference.x * engine::Screen::Width() / 1080.0f,
                           reference.y * engine::Screen::Height() / 1920.0f};
    runtime().input().Queue({type, screen});
    Frames(1);
  }
  void Down(glm::vec2 p) { Touch(engine::PointerEvent::Type::DOWN, p); }
  void Up(glm::vec2 p) { Touch(engine::PointerEvent::Type::UP, p); }
  bool Press(const std::string& handler) {
    const bool pressed = engine::ui::Press(handler);
    Frames(1);
    return pressed;
  }

 private:
  // Links to every shipped file, the laid files written in their place, and the fixture hero
  // model where the content has none yet.
  std::filesystem::path BuildContent() {
    namespace fs = std::filesystem;
    const fs::path to = scratch / "content";
    fs::remove_all(to);
    LinkContent([this](const std::string& rel) { return laid_.contains(rel); });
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
};

}  // namespace playtest
