#include "app/TutorialScenario.h"

#include "app/ScenarioRunner.h"

namespace app {

void AddTutorialScenario(ScenarioRunner&) {}

}  // namespace app
