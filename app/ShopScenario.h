// ShopScenario: the shop's dump key for the scenario runner (docs/scenarios.md).
#pragma once

namespace app {

class ScenarioRunner;

void AddShopScenario(ScenarioRunner& runner);

}  // namespace app
