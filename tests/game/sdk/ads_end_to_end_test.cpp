// The shipped ads scenario (content/Scenarios/ads_interstitial.json) played from the boot
// scene of a fresh install, as `lumora --headless --script` plays it.
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AdsScenario.h"
#include "app/GameScenario.h"
#include "app/ScenarioRunner.h"
#include "app/ScreensScenario.h"
#include "tests/game/flow/FlowWorld.h"

namespace {

using nlohmann::json;

// Plays a JSON script against the whole game and checks the state it dumps along the way. Play
// starts the game in a scene, registers the game, ads and screens steps on a runner, runs the
// script and parses each output line as one JSON object. The tests then compare dumps by position,
// so the order of the dump steps in the script is part of what they rely on.
class AdsEndToEndTest : public flowtest::FlowWorld {
 protected:
  std::vector<json> Play(const std::string& scriptFile, const char* scene = "") {
    StartGame(scene);
    auto script = app::ScenarioRunner::LoadScript(scriptFile);
    EXPECT_TRUE(script) << script.error();
    std::ostringstream out;
    app::ScenarioRunner runner(runtime(), out);
    app::AddGameScenario(runner);
    app::AddAdsScenario(runner);
    app::AddScreensScenario(runner);
    // Run reports failure through its returned text; an empty string means that the script ran to
    // its end.
    EXPECT_EQ(runner.Run(*script), "");
    std::vector<json> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
  }
};

TEST_F(AdsEndToEndTest, ACollectedWinShowsAnInterstitialThatFreezesTheGameUntilItCloses) {
  const auto lines = Play(std::string(LUMORA_CONTENT_DIR) + "/Scenarios/ads_interstitial.json");
  // Stops the test before the indexed reads below if the script produced a different number of
  // dumps.
  ASSERT_EQ(lines.size(), 6u);
  const json& released = lines[0];
  EXPECT_EQ(released["scene"], "GamePlay") << "the start-up chain let the boot screen go";
  EXPECT_LT(released["frame"].get<int>(), 1031) << "well before the slow bar's own end";
  EXPECT_EQ(released["ads"]["initialized"], true);
  EXPECT_EQ(released["level_asset"], "Levels/Level 2");

  const json& win = lines[1];
  EXPECT_EQ(win["screen"], "WIN");
  EXPECT_EQ(win["ads"]["mrec"], true) << "the MREC shows on the result screen";

  const json& inter = lines[2];
  EXPECT_EQ(inter["ads"]["showing"], true);
  EXPECT_EQ(inter["ads"]["interstitials_shown"], 1);
  EXPECT_EQ(inter["time_scale"], 0.0);
  EXPECT_EQ(inter["ads"]["mrec"], false) << "hidden behind the loading overlay and the ad";

  const json& still = lines[3];
  // Game time is equal in the two dumps while unscaled time has grown, which tells a frozen game
  // from one that ran no frames between them.
  EXPECT_EQ(still["time"], inter["time"]) << "no game time passes under the ad";
  EXPECT_GT(still["unscaled_time"].get<double>(), inter["unscaled_time"].get<double>());
  EXPECT_EQ(still["screen"], "WIN");

  const json& closed = lines[4];
  EXPECT_EQ(closed["ads"]["showing"], false);
  EXPECT_EQ(closed["time_scale"], 1.0);
  EXPECT_EQ(closed["screen"], "HOME") << "play goes on: the next level's home screen";
  EXPECT_EQ(closed["level_asset"], "Levels/Level 3");
  EXPECT_LT(closed["ads"]["time_since_inter"].get<double>(), 2.0) << "counted from the close";
  // The message is evaluated only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// No ad has been requested in this scene, so the step has nothing to close and Run returns its
// error text.
TEST_F(AdsEndToEndTest, TheCloseAdStepEndsTheAdAndRefusesWhenNothingIsUp) {
  StartGame("GamePlay");
  std::ostringstream out;
  app::ScenarioRunner runner(runtime(), out);
  app::AddAdsScenario(runner);
  EXPECT_NE(runner.Run(json::parse(R"([{"close_ad": true}])")).find("no full-screen ad"), std::string::npos);
}

}  // namespace
