// ScreensScenario: the screens' step and dump keys for the scenario runner (docs/scenarios.md).
//
//   app::ScenarioRunner runner(runtime, std::cout);
//   app::AddScreensScenario(runner);
//
// Step: "show_result" ("win", "fail" or "tutorial"): the level ends that way at once, as when
// the hero wins, dies or finishes a tutorial room.
// Dump keys: "money" (the stored coins), "header" ({"level", "money"}: the two texts the
// header shows), "result" ({"panel", "progress", "btnAds", "btnNo"}: the result panel shown,
// the skin bar's text and whether the two reward buttons can be pressed).
#pragma once

namespace app {

class ScenarioRunner;

void AddScreensScenario(ScenarioRunner& runner);

}  // namespace app
