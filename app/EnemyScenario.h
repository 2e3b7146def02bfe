// EnemyScenario: the enemies' steps and dump keys for the scenario runner (docs/scenarios.md).
#pragma once

namespace app {

class ScenarioRunner;

void AddEnemyScenario(ScenarioRunner& runner);

}  // namespace app
