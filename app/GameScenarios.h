// GameScenarios: every step and dump key the game's modules add to the scenario runner, as
// `lumora --script` plays them (docs/scenarios.md).
//
//   app::ScenarioRunner runner(runtime, std::cout);
//   app::AddGameScenarios(runner);
#pragma once

namespace app {

class ScenarioRunner;

void AddGameScenarios(ScenarioRunner& runner);

}  // namespace app
