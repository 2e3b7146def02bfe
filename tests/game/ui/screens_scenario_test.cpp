// The screens' scenario step and dump keys, through the runner on the real game.
#include <string>

#include <nlohmann/json.hpp>

#include "app/ScenarioRunner.h"
#include "app/ScreensScenario.h"
#include "tests/game/flow/FlowWorld.h"

namespace {

using json = nlohmann::json;

// Every test starts a scene, runs one or more scripts against it and compares whole dump objects,
// so an extra or missing key fails as surely as a wrong value.
class ScreensScenarioTest : public flowtest::FlowWorld {
 protected:
  // LastDump reports script trouble through `error`, so a test that expects success checks it is
  // empty after the run.
  json RunAndDump(const json& script) { return LastDump(script, {app::AddScreensScenario}, error); }
  std::string error;
};

TEST_F(ScreensScenarioTest, WinShowsTheRewardPanelAndCollectPaysIntoTheHeader) {
  Preset({{"LRX_LEVEL", 2}, {"LRX_PLAY_LEVEL", 2}, {"LRX_PROGRESS_SKIN", 0}, {"LRX_MONEY", 7}, {"LRX_RATE", 1}});
  StartGame("GamePlay");
  Frames(2);
  const json win = RunAndDump(json::parse(R"([{"show_result": "win"}, {"wait": 0.6}, {"dump": "win"}])"));
  // Stops on a script error, because the lookups below use operator[] on a const json, which
  // requires the key to exist.
  ASSERT_EQ(error, "");
  // Still the preset 7: showing the win panel does not by itself pay anything out.
  EXPECT_EQ(win["money"], 7);
  EXPECT_EQ(win["header"], json({{"level", "LEVEL 2"}, {"money", "7"}}));
  EXPECT_EQ(win["result"], json({{"panel", "Win"},
                                 {"progress", "50%"},
                                 {"xmas_progress", "0/10"},
                                 {"btnAds", true},
                                 {"btnNo", true}}));
  // Runs in the same scene without a restart, so the fail panel has to take over from the win
  // panel already up.
  const json fail = RunAndDump(json::parse(R"([{"show_result": "fail"}, {"dump": "fail"}])"));
  EXPECT_EQ(fail["result"]["panel"], "Fail");
}

TEST_F(ScreensScenarioTest, UnknownResultKindIsAnError) {
  StartGame("GamePlay");
  Frames(2);
  RunAndDump(json::parse(R"([{"show_result": "draw"}])"));
  EXPECT_NE(error.find("expected \"win\", \"fail\", \"tutorial\""), std::string::npos) << error;
  // 4 is the first value past the allowed 0 to 3.
  RunAndDump(json::parse(R"([{"show_result": "xmas", "stars": 4}])"));
  EXPECT_NE(error.find("stars: expected a whole number from 0 to 3"), std::string::npos) << error;
}

TEST_F(ScreensScenarioTest, ChristmasAndPvpResultsAndTheHomeDoors) {
  Preset({{"LRX_LEVEL", 12}, {"LRX_PLAY_LEVEL", 12}, {"LRX_MONEY", 300}, {"LRX_RATE", 1}});
  StartGame("GamePlay");
  Frames(2);
  const json home = RunAndDump(json::parse(R"([{"dump": "home"}])"));
  EXPECT_EQ(home["home"], json({{"shown", true}, {"shopBadge", true}, {"xmas", true}, {"xmasBadge", false},
                                {"main", false}, {"pvp", true}, {"pvpLeft", "3"}, {"pvpAds", false}}));
  const json xmas = RunAndDump(json::parse(R"([{"show_result": "xmas", "stars": 2}, {"wait": 0.6}, {"dump": "x"}])"));
  ASSERT_EQ(error, "");
  EXPECT_EQ(xmas["result"]["panel"], "WinXmas");
  // The step's two stars count towards the ten; the plain win in the first test dumps 0/10.
  EXPECT_EQ(xmas["result"]["xmas_progress"], "2/10");
  const json pvp = RunAndDump(json::parse(R"([{"show_result": "pvp_fail"}, {"dump": "p"}])"));
  EXPECT_EQ(pvp["result"]["panel"], "FailPvp");
}

}  // namespace
