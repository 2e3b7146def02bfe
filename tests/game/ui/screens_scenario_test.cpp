// The screens' scenario step and dump keys, through the runner on the real game.
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ScenarioRunner.h"
#include "app/ScreensScenario.h"
#include "tests/game/flow/FlowWorld.h"

namespace {

using json = nlohmann::json;

class ScreensScenarioTest : public flowtest::FlowWorld {
 protected:
  json RunAndDump(const json& script) {
    std::ostringstream out;
    app::ScenarioRunner runner(runtime(), out);
    app::AddScreensScenario(runner);
    error = runner.Run(script);
    std::istringstream lines(out.str());
    std::string line;
    json last;
    while (std::getline(lines, line)) last = json::parse(line);
    return last;
  }
  std::string error;
};

TEST_F(ScreensScenarioTest, WinShowsTheRewardPanelAndCollectPaysIntoTheHeader) {
  Preset({{"LRX_LEVEL", 2}, {"LRX_PLAY_LEVEL", 2}, {"LRX_PROGRESS_SKIN", 0}, {"LRX_MONEY", 7}, {"LRX_RATE", 1}});
  StartGame("GamePlay");
  Frames(2);
  const json win = RunAndDump(json::parse(R"([{"show_result": "win"}, {"wait": 0.6}, {"dump": "win"}])"));
  ASSERT_EQ(error, "");
  EXPECT_EQ(win["money"], 7);
  EXPECT_EQ(win["header"], json({{"level", "LEVEL 2"}, {"money", "7"}}));
  EXPECT_EQ(win["result"], json({{"panel", "Win"}, {"progress", "50%"}, {"btnAds", true}, {"btnNo", true}}));
  const json fail = RunAndDump(json::parse(R"([{"show_result": "fail"}, {"dump": "fail"}])"));
  EXPECT_EQ(fail["result"]["panel"], "Fail");
}

TEST_F(ScreensScenarioTest, UnknownResultKindIsAnError) {
  StartGame("GamePlay");
  Frames(2);
  RunAndDump(json::parse(R"([{"show_result": "draw"}])"));
  EXPECT_NE(error.find("expected \"win\", \"fail\" or \"tutorial\""), std::string::npos) << error;
}

}  // namespace
