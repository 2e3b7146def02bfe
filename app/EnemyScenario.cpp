#include "app/EnemyScenario.h"

#include "app/ScenarioRunner.h"

namespace app {

void AddEnemyScenario(ScenarioRunner&) {}

}  // namespace app
