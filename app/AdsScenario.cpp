/*
 * Connects scenario scripts to the ad layer: its steps change the simulated services, close
 * whatever covers the screen and type into the debug panel, and one dump key reports the ad state.
 * Steps act on the current services object at once and run no frame themselves, so a script adds a
 * wait where the game needs time to react. An empty string from a step means success, and any
 * other text stops the script. The dump gathers its values anew each time and holds no state
 * between calls.
 */
#include "app/AdsScenario.h"

#include <nlohmann/json.hpp>

#include "app/ScenarioRunner.h"
#include "engine/core/Find.h"
#include "engine/ui/Text.h"
#include "game/sdk/AdMobBanner.h"
#include "game/sdk/Banner.h"
#include "game/sdk/Interstitials.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/Mrec.h"
#include "game/ui/DebugView.h"
#include "platform/services/Services.h"

namespace app {

using nlohmann::json;

namespace {

json AdsState() {
  services::SimulatedMediation* sim =
      services::Services::HasCurrent() ? services::Services::Current().simulatedMediation() : nullptr;
  services::SimulatedConsent* consent =
      services::Services::HasCurrent() ? services::Services::Current().simulatedConsent() : nullptr;
  const TessaroSDK::Mrec* mrec = nullptr;
  const TessaroSDK::Banner* banner = nullptr;
  // Without a manager both pointers stay null, and the banner and mrec fields below fall back to
  // "hidden" and false.
  if (TessaroSDK::MediationManager::Exists())
    if (const TessaroSDK::MediationManager* ads = TessaroSDK::MediationManager::Instance()) {
      mrec = ads->GetComponent<TessaroSDK::Mrec>();
      banner = ads->GetComponent<TessaroSDK::Banner>();
    }
  services::SimulatedAdNetwork* network =
      services::Services::HasCurrent() ? services::Services::Current().simulatedAdNetwork() : nullptr;
  // The mediation banner wins: the collapsible one is looked at only when the first is missing or
  // invisible, so with both up the dump says "mediation".
  std::string bannerState = "hidden";
  if (banner && banner->IsVisible()) bannerState = "mediation";
  else if (const TessaroSDK::AdMobBanner* collapsible =
               TessaroSDK::AdMobBanner::Exists() ? TessaroSDK::AdMobBanner::Instance() : nullptr;
           collapsible && collapsible->IsShowing())
    bannerState = "collapsible";
  // A missing source gives 0 or false, so a count of 0 can also mean that no simulation runs. Only
  // time_since_inter uses null, which keeps "no instance" apart from a real 0.
  return json{
      {"initialized", TessaroSDK::MediationManager::IsInitialize()},
      {"showing", TessaroSDK::MediationManager::IsShowingAds()},
      {"interstitials_shown", sim ? sim->DisplayedCount(services::AdFormat::INTERSTITIAL) : 0},
      {"rewarded_shown", sim ? sim->DisplayedCount(services::AdFormat::REWARDED) : 0},
      {"rewarded_earned", sim ? sim->RewardsPaid() : 0},
      {"app_open_shown", network ? network->AppOpenShownCount() : 0},
      {"banner", bannerState},
      {"mrec", mrec && mrec->IsVisible()},
      {"consent_shown", consent && consent->FormsShown() > 0},
      {"time_since_inter", TessaroSDK::Interstitials::HasInstance()
                               ? json(TessaroSDK::Interstitials::Instance()->_timeInter)
                               : json(nullptr)},
  };
}

}  // namespace

void AddAdsScenario(ScenarioRunner& runner) {
  runner.AddStep("services", [](const json& a, ScenarioRunner&) -> std::string {
    if (!services::Services::HasCurrent()) return "no platform services are running";
    return services::Services::Current().Apply(a);
  });
  // Closes one thing per step, in a fixed order: app-open ad, consent form, then the mediation ad.
  // With an ad and a form both up, a script needs two of these steps.
  runner.AddStep("close_ad", [](const json& a, ScenarioRunner&) -> std::string {
    if (!a.is_boolean() || !a.get<bool>()) return "expected true";
    if (!services::Services::HasCurrent()) return "no platform services are running";
    services::Services& s = services::Services::Current();
    if (s.simulatedAdNetwork() && s.simulatedAdNetwork()->IsAppOpenShowing()) {
      s.simulatedAdNetwork()->CloseAppOpenAd();
      return "";
    }
    if (s.simulatedConsent() && s.simulatedConsent()->IsFormShowing()) {
      s.simulatedConsent()->DismissForm();
      return "";
    }
    if (s.simulatedMediation() && !s.simulatedMediation()->ShowingUnit().empty()) {
      s.simulatedMediation()->CloseShowingAd();
      return "";
    }
    return "no full-screen ad or consent form is up";
  });
  runner.AddStep("debug_input", [](const json& a, ScenarioRunner&) -> std::string {
    if (!a.is_string()) return "expected the text typed into the debug panel's level field";
    Lumora::UI::DebugView* debug = engine::FindObjectOfType<Lumora::UI::DebugView>();
    if (!debug || !debug->input) return "no debug panel is up (store \"debug_panel\": 1 before the game scene loads)";
    // Same order as a player's edit: select the field, change the text, end the edit. The handlers
    // are called directly, with no frame between them.
    debug->OnInputSelect();
    debug->input.Get()->SetText(a.get<std::string>());
    debug->OnInputEnd();
    return "";
  });
  runner.AddDumpField("ads", [] { return AdsState(); });
}

}  // namespace app
