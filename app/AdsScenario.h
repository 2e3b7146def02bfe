// The ad layer's scenario step and dump key:
//
//   {"services": {"rewarded_outcome": "closed_early", "online": false}}   // changes the simulation at once
//   {"dump": "after"}  →  "ads": {"initialized": true, "showing": false, "interstitials_shown": 1, ...}
//
// The step takes the keys of <data-dir>/services.json (platform/services/Services.h).
#pragma once

namespace app {

class ScenarioRunner;

void AddAdsScenario(ScenarioRunner& runner);

}  // namespace app
