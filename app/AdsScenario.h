// The ad layer's scenario step and dump key:
//
//   {"services": {"rewarded_outcome": "closed_early", "online": false}}   // changes the simulation at once
//   {"close_ad": true}                // the player closes the full-screen ad (or answers the consent form)
//   {"debug_input": "12"}             // typed into the debug panel's level field and confirmed
//   {"dump": "after"}  →  "ads": {"initialized": true, "showing": false, "interstitials_shown": 1, ...}
//
// The step takes the keys of <data-dir>/services.json (platform/services/Services.h).
#pragma once

namespace app {

class ScenarioRunner;

void AddAdsScenario(ScenarioRunner& runner);

}  // namespace app
