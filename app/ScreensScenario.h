// ScreensScenario: the screens' step and dump keys for the scenario runner (docs/scenarios.md).
//
//   app::ScenarioRunner runner(runtime, std::cout);
//   app::AddScreensScenario(runner);
//
// Step: "show_result" ("win", "fail", "tutorial", "xmas" with "stars" 0..3, "pvp_win" or
// "pvp_fail"): the level ends that way at once, as when the hero wins, dies, finishes a
// tutorial room, wins a Christmas level, or a PvP match ends.
// Dump keys: "money" (the stored coins), "header" ({"level", "money"}: the two texts the
// header shows), "result" ({"panel", "progress", "xmas_progress", "btnAds", "btnNo"}),
// "home" (the doors and badges of the home screen) and "enemy_row" (the in-game icons).
#pragma once

namespace app {

class ScenarioRunner;

void AddScreensScenario(ScenarioRunner& runner);

}  // namespace app
