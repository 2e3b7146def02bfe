/*
 * Scenario scripts are run against the real content directory, and the JSON lines they dump are
 * compared with expected state. Play builds a new runtime and game on each call, so within one
 * test only the data directory carries over from one call to the next. That directory is wiped
 * before and after each test. Script errors are either handed to the caller or fail the test.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/ScenarioRunner.h"
#include "app/Startup.h"
#include "engine/core/Runtime.h"
#include "engine/store/SettingsStore.h"

using nlohmann::json;

namespace {

// Reads the expected boot scene from the content itself, so reordering the build list does not
// break the test.
std::string FirstBuildScene() {
  std::ifstream in(std::string(LUMORA_CONTENT_DIR) + "/Scenes/BuildSettings.json");
  return json::parse(in)["scenes"][0].get<std::string>();
}

class ScenarioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test name in the path keeps tests of this fixture from sharing a store when they run at
    // the same time.
    dataDir = std::filesystem::temp_directory_path() /
              ("lumora-scenario-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left, since a leftover store would break the checks
    // for an empty one.
    std::filesystem::remove_all(dataDir);
  }
  void TearDown() override { std::filesystem::remove_all(dataDir); }

  // Starts the game in a fresh runtime and plays `script`; returns the dump lines.
  std::vector<json> Play(const json& script, std::string* error = nullptr, const std::string& scene = "") {
    // Declared before the game so that it is destroyed after it; both are gone when Play returns,
    // which makes a second call act as a restart.
    engine::Runtime runtime;
    app::Game game;
    app::StartupOptions options{LUMORA_CONTENT_DIR, dataDir, scene};
    const std::string startError = game.Start(runtime, options);
    EXPECT_EQ(startError, "");
    std::ostringstream out;
    app::ScenarioRunner runner(runtime, out);
    const std::string runError = runner.Run(script);
    // A caller that passes `error` expects a failure and checks the text itself; for the others
    // any script error fails the test.
    if (error) {
      *error = runError;
    } else {
      EXPECT_EQ(runError, "");
    }
    std::vector<json> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
  }

  std::filesystem::path dataDir;
};

TEST_F(ScenarioTest, DumpReportsClockSceneAndStore) {
  const auto lines = Play(json::parse(R"([
    {"dump": "start"},
    {"wait": 1.0},
    {"set_store": {"LRX_LEVEL": 3, "LRX_WARDROBE": "1,2"}},
    {"frames": 6},
    {"dump": "later"}
  ])"), nullptr, "Demo");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["label"], "start");
  EXPECT_EQ(lines[0]["frame"], 0);
  EXPECT_EQ(lines[0]["store"], json::object());
  EXPECT_EQ(lines[0]["scene"], "Demo");

  const json& later = lines[1];
  // One second of waiting is 60 frames at 1/60 s, and 6 more make 66, or 1.1 s. Storing values and
  // dumping take no frames.
  EXPECT_EQ(later["frame"], 66);
  EXPECT_NEAR(later["time"].get<double>(), 1.1, 1e-6);
  EXPECT_NEAR(later["unscaled_time"].get<double>(), 1.1, 1e-6);
  EXPECT_EQ(later["time_scale"], 1.0);
  EXPECT_EQ(later["store"], json::parse(R"({"LRX_LEVEL": 3, "LRX_WARDROBE": "1,2"})"));
  for (const char* key : {"label", "frame", "time", "unscaled_time", "time_scale", "scene", "store"})
    EXPECT_TRUE(later.contains(key)) << key;
}

TEST_F(ScenarioTest, StartsInTheBootSceneLikeTheApp) {
  const auto lines = Play(json::parse(R"([{"dump": "boot"}])"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["scene"], FirstBuildScene()) << "build index 0";
}

TEST_F(ScenarioTest, StoreSurvivesARestartAndReloadRebuildsTheScene) {
  Play(json::parse(R"([{"set_store": {"start_game": 1}}])"));
  // The first runtime is gone by now, so start_game can only come from the data directory.
  const auto lines = Play(json::parse(R"([{"reload": "Demo"}, {"dump": "reloaded"}])"), nullptr, "Demo");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["store"]["start_game"], 1);
  EXPECT_EQ(lines[0]["scene"], "Demo");
  // The reload step itself takes one frame, and this run's count started again from 0.
  EXPECT_EQ(lines[0]["frame"], 1);
}

TEST_F(ScenarioTest, BadStepsAreNamedByIndexAndNothingRuns) {
  struct Case {
    const char* script;
    const char* error;
  };
  // Each expected text is a fragment searched for in the error. 4294967296 is 2^32, one more than
  // the largest unsigned 32-bit value.
  const Case cases[] = {
      {R"([{"dump": "a"}, {"jump": 1}])", "step 1: unknown step \"jump\""},
      {R"([{"wait": 1, "frames": 2}])", "step 0: exactly one key of a step names its kind"},
      {R"([{"hold": 2}, {"dump": "a"}])", "step 0: unknown step \"hold\""},
      {R"([{"wait": "soon"}])", "step 0 (wait): expected a number of seconds"},
      {R"([{"frames": 1.5}])", "step 0 (frames): expected a whole number of frames"},
      {R"([{"set_store": {"LRX_MONEY": 1.5}}])", "step 0 (set_store): \"LRX_MONEY\": a stored value is"},
      {R"([{"set_store": {"LRX_MONEY": 4294967296}}])", "does not fit in 32 bits"},
      {R"([{"reload": "NoSuchScene"}])", "step 0 (reload): scene \"NoSuchScene\" failed to load"},
      {R"([{"dump": 3}])", "step 0 (dump): expected a label"},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto lines = Play(json::parse(c.script), &error, "Demo");
    EXPECT_NE(error.find(c.error), std::string::npos) << c.script << " gave: " << error;
    // In this case a valid dump precedes the bad step, so an empty output shows that the whole
    // script is checked before its first step runs.
    if (std::string(c.error).rfind("step 1: unknown", 0) == 0) {
      EXPECT_TRUE(lines.empty()) << "checked before running";
    }
  }
}

TEST_F(ScenarioTest, MalformedScriptFileNamesTheFile) {
  // SetUp only removes the directory, and Play, which hands it to the game, is not used here.
  std::filesystem::create_directories(dataDir);
  const auto file = dataDir / "broken.json";
  {
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // LoadScript reads it.
    std::ofstream(file) << "[{\"wait\": 1},";
  }
  auto script = app::ScenarioRunner::LoadScript(file.string());
  ASSERT_FALSE(script);
  EXPECT_NE(script.error().find(file.string()), std::string::npos);
  {
    // Opening truncates the earlier text. This is valid JSON, so it passes the parser and fails on
    // its root being an object.
    std::ofstream(file) << "{\"wait\": 1}";
  }
  script = app::ScenarioRunner::LoadScript(file.string());
  ASSERT_FALSE(script);
  EXPECT_NE(script.error().find("JSON array"), std::string::npos);
}

}  // namespace
