// The shop through scenario scripts: `press` naming a tab or a cell with "on", and the
// `shop` and `unlock_ava` dump keys.
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameScenario.h"
#include "app/ScenarioRunner.h"
#include "app/ScreensScenario.h"
#include "app/ShopScenario.h"
#include "tests/game/ui/ShopWorld.h"

namespace {

using json = nlohmann::json;

class ShopScenarioTest : public shoptest::ShopWorld {
 protected:
  /// Runs the script; returns its dump lines by label.
  json Run(const std::string& script) {
    // The runner writes one JSON object per line here, and the loop below files each under its
    // label. A label used twice keeps only the later dump.
    std::ostringstream out;
    app::ScenarioRunner runner(runtime(), out);
    // All three step sets are added before Run, so one script can mix them.
    app::AddGameScenario(runner);
    app::AddScreensScenario(runner);
    app::AddShopScenario(runner);
    // A failed script does not return early: dumps written before the failure are still parsed and
    // returned.
    error = runner.Run(json::parse(script));
    json dumps = json::object();
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
      const json d = json::parse(line);
      dumps[d["label"].get<std::string>()] = d;
    }
    return dumps;
  }
  std::string error;
};

TEST_F(ShopScenarioTest, TabsAndCellsAreNamedAndTheShopIsDumped) {
  StartAt(9, "1,5", 1, 300);
  // The waits follow the shop's timing. 0.3 s takes the refilled cells past their first fifth of a
  // second before the tap. With two candidates a draw lasts 20 or 21 steps of 0.1 s, so it is
  // still running after 0.75 s and over after 2 s more.
  const json d = Run(R"([
    {"dump": "home"},
    {"press": "UIManager.ShowShopScreen"},
    {"press": "ShopScreen.ChangeTab", "on": "TabRare"},
    {"dump": "rare"},
    {"wait": 0.3},
    {"press": "ItemShopView.OnToggleChangeValue", "on": "Item_5"},
    {"press": "ShopScreen.ClickUnlockbyMoney"},
    {"wait": 0.75},
    {"dump": "drawing"},
    {"wait": 2},
    {"dump": "drawn"}
  ])");
  ASSERT_EQ(error, "");
  // The key holds null while the shop is closed.
  EXPECT_EQ(d["home"]["shop"], nullptr);
  const json& rare = d["rare"]["shop"];
  EXPECT_EQ(rare["tab"], "RARE");
  EXPECT_EQ(rare["cells"][0], json({{"skinId", 5}, {"owned", true}, {"locked", false}}));
  EXPECT_EQ(rare["cells"][1], json({{"skinId", 6}, {"owned", false}, {"locked", false}}));
  // The rare cells run 5, 6, 15, 16, so index 3 is skin 16, which opens at level 10 and is locked
  // at 9.
  EXPECT_EQ(rare["cells"][3], json({{"skinId", 16}, {"owned", false}, {"locked", true}}));
  EXPECT_EQ(rare["buttons"], true);
  EXPECT_EQ(d["drawing"]["shop"]["drawing"], true);
  // Skin 5 is owned and 16 and up are locked, which leaves 6 and 15 for the frame to stand on.
  EXPECT_TRUE(d["drawing"]["shop"]["frame"] == 6 || d["drawing"]["shop"]["frame"] == 15);
  EXPECT_EQ(d["drawing"]["store"]["LRX_SKIN_PLAYER"], 5);  // the cell tapped before the draw
  EXPECT_EQ(d["drawn"]["shop"]["drawing"], false);
  EXPECT_EQ(d["drawn"]["shop"]["frame"], nullptr);
  // 300 coins less the draw's price of 250.
  EXPECT_EQ(d["drawn"]["money"], 50);
}

TEST_F(ShopScenarioTest, PressOnANameThatIsNotThereIsAnError) {
  StartAt(4, "1");
  // The shop opens on the normal tab, and skin 5 has its cell on the rare one.
  Run(R"([{"press": "UIManager.ShowShopScreen"}, {"press": "ItemShopView.OnToggleChangeValue", "on": "Item_5"}])");
  EXPECT_NE(error.find("nothing visible and interactable named \"Item_5\""), std::string::npos) << error;
  Run(R"([{"press": "ShopScreen.ChangeTab", "on": 3}])");
  EXPECT_NE(error.find("on: expected an object's name"), std::string::npos) << error;
}

TEST_F(ShopScenarioTest, TheUnlockScreenIsDumped) {
  StartAt(2, "1");
  // One step short of full at level 2, so the scripted win fills the bar and the unlock screen
  // opens within the 1.0 s wait.
  Lumora::Data::SetProgressSkin(1);
  const json d = Run(R"([
    {"press": "HomeScreen.ClickStartGame"},
    {"show_result": "win"},
    {"wait": 1.0},
    {"dump": "gift"}
  ])");
  ASSERT_EQ(error, "");
  EXPECT_EQ(d["gift"]["screen"], "UNLOCK_AVA");
  EXPECT_EQ(d["gift"]["unlock_ava"], json({{"skinId", 2}, {"gift", true}}));
}

}  // namespace
