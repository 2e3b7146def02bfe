// A whole level through the scenario runner: the game scene with the fixture level
// (tests/fixtures/enemies/Levels/EnemyLevel.json) in place of the one it placed.
#include <filesystem>
#include <iostream>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/EnemyScenario.h"
#include "app/GameScenario.h"
#include "app/HeroScenario.h"
#include "app/ScenarioRunner.h"
#include "app/ScreensScenario.h"
#include "app/Startup.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Find.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/core/LoadLevel.h"

namespace {

using nlohmann::json;

// Starts the full game on its GamePlay scene, swaps the placed level for the fixture and runs JSON
// scripts against it. Each "dump" step of a script comes back as one parsed line for the test to
// examine.
class EnemyLevelScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    // The running test's name is part of the path, so the tests do not share saved data.
    dataDir_ = std::filesystem::temp_directory_path() /
               ("lumora-enemy-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run may have left behind, so that the game starts without
    // saved progress.
    std::filesystem::remove_all(dataDir_);
    app::StartupOptions options{LUMORA_CONTENT_DIR, dataDir_, "GamePlay"};
    // Start reports failure as text; an empty string means success. Run, used in Play, follows the
    // same convention.
    ASSERT_EQ(game_.Start(runtime_, options), "");
    runner_ = std::make_unique<app::ScenarioRunner>(runtime_, out_);
    app::AddGameScenario(*runner_);
    app::AddHeroScenario(*runner_);
    app::AddScreensScenario(*runner_);
    app::AddEnemyScenario(*runner_);
    runner_->RunFrames(2);
    // The fixture level replaces the placed one (the old level view goes first).
    auto* loader = engine::FindObjectOfType<Lumora::LoadLevel>();
    ASSERT_NE(loader, nullptr);
    // Destroy leaves the removal to the frame that follows. That frame has to run before the
    // fixture is loaded, or both levels would be present at once.
    if (engine::GameObject* old = loader->levelRoot()) engine::Destroy(old);
    runner_->RunFrames(1);
    std::ifstream in(std::string(LUMORA_TEST_FIXTURES) + "/enemies/Levels/EnemyLevel.json");
    auto placed = engine::SceneLoader::LoadDocumentInto(*engine::SceneManager::GetActiveScene(), json::parse(in),
                                                        "tests/fixtures/enemies/Levels/EnemyLevel.json");
    ASSERT_TRUE(placed) << placed.error();
    runner_->RunFrames(2);
  }
  void TearDown() override {
    // The runner was built on runtime_ and out_, so it goes while both still exist.
    runner_.reset();
    std::filesystem::remove_all(dataDir_);
  }

  // Runs a script and parses each line written to out_ as JSON. The stream is not emptied between
  // calls, so a second call in one test would return the first call's lines again. A failed run is
  // recorded without stopping, which is why callers assert the number of lines before indexing.
  std::vector<json> Play(const json& script) {
    EXPECT_EQ(runner_->Run(script), "");
    std::vector<json> lines;
    std::istringstream in(out_.str());
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
  }

 private:
  // Members are destroyed in reverse order, so the runtime declared first outlives the game and
  // the runner that work on it.
  engine::Runtime runtime_;
  app::Game game_;
  std::ostringstream out_;
  std::unique_ptr<app::ScenarioRunner> runner_;
  std::filesystem::path dataDir_;
};

TEST_F(EnemyLevelScenario, StrikingTheLastEnemyWinsTheLevel) {
  const auto lines = Play(json::parse(R"([
    {"press": "HomeScreen.ClickStartGame"},
    {"wait": 0.5},
    {"dump": "playing"},
    {"fire_at": "Unarmed", "hold": 0.3},
    {"wait": 1.0},
    {"dump": "struck"},
    {"wait": 4.0},
    {"dump": "after"}
  ])"));
  ASSERT_EQ(lines.size(), 3u);
  for (const json& line : lines) std::cerr << line["label"] << " " << line["enemies"] << " " << line["hero"] << "\n";
  EXPECT_EQ(lines[0]["enemies_alive"], 1);
  ASSERT_EQ(lines[0]["enemies"].size(), 1u);
  EXPECT_EQ(lines[0]["enemies"][0]["type"], "NO_WEAPON");
  EXPECT_EQ(lines[0]["enemies"][0]["state"], 1) << "the hero stands in its sight";
  // The dead enemy is no longer counted but keeps its entry in the list, so index 0 is still valid
  // below.
  EXPECT_EQ(lines[1]["enemies_alive"], 0);
  EXPECT_EQ(lines[1]["enemies"][0]["isAlive"], false);
  EXPECT_EQ(lines[2]["screen"], "WIN");
  // This dump comes about 5 s after the shot, well inside the 10 s.
  EXPECT_EQ(lines[2]["enemies"][0]["active"], true) << "a directed blow leaves the body for 10 s";
}

TEST_F(EnemyLevelScenario, AHitHeroLosesTheLevelThreeSecondsLater) {
  const auto lines = Play(json::parse(R"([
    {"press": "HomeScreen.ClickStartGame"},
    {"wait": 0.5},
    {"hit_hero": true},
    {"wait": 2.8},
    {"dump": "falling"},
    {"wait": 0.4},
    {"dump": "lost"}
  ])"));
  ASSERT_EQ(lines.size(), 2u);
  // The two dumps, 2.8 s and 3.2 s after the hit, enclose the 3 s delay. The game is already over
  // in the first, but the screen has not changed yet.
  EXPECT_EQ(lines[0]["screen"], "GAME");
  EXPECT_EQ(lines[0]["hero"]["isGameOver"], true);
  EXPECT_EQ(lines[1]["screen"], "LOSE");
  EXPECT_EQ(lines[1]["enemies_alive"], 1);
}

TEST_F(EnemyLevelScenario, KillAllEnemiesStrikesEveryLiveOneWithoutDirection) {
  const auto lines = Play(json::parse(R"([
    {"press": "HomeScreen.ClickStartGame"},
    {"wait": 0.5},
    {"kill_all_enemies": true},
    {"dump": "killed"},
    {"wait": 2.0},
    {"dump": "hidden"}
  ])"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["enemies_alive"], 0);
  EXPECT_EQ(lines[0]["enemies"][0]["isAlive"], false);
  EXPECT_EQ(lines[0]["bosses"], json::array());
  // Two seconds have passed since the blow, twice the delay.
  EXPECT_EQ(lines[1]["enemies"][0]["active"], false) << "an undirected blow hides the enemy after 1 s";
}

}  // namespace
