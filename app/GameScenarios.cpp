/*
 * Passes the runner to each module's registration function in turn.
 */
#include "app/GameScenarios.h"

#include "app/AdsScenario.h"
#include "app/EnemyScenario.h"
#include "app/GameScenario.h"
#include "app/HeroScenario.h"
#include "app/ScreensScenario.h"
#include "app/ShopScenario.h"
#include "app/TutorialScenario.h"

namespace app {

// The order matters only if two modules use the same name, because the later registration then
// replaces the earlier one.
void AddGameScenarios(ScenarioRunner& runner) {
  AddGameScenario(runner);
  AddHeroScenario(runner);
  AddAdsScenario(runner);
  AddScreensScenario(runner);
  AddEnemyScenario(runner);
  AddShopScenario(runner);
  AddTutorialScenario(runner);
}

}  // namespace app
