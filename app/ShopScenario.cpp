#include "app/ShopScenario.h"

#include "app/ScenarioRunner.h"

namespace app {

void AddShopScenario(ScenarioRunner&) {}

}  // namespace app
