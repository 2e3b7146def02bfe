// TutorialScenario: the tutorial's and the autoplay bot's steps for the scenario runner (docs/scenarios.md).
#pragma once

namespace app {

class ScenarioRunner;

void AddTutorialScenario(ScenarioRunner& runner);

}  // namespace app
