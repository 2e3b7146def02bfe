#include "app/AdsScenario.h"

#include <nlohmann/json.hpp>

#include "app/ScenarioRunner.h"
#include "game/sdk/Banner.h"
#include "game/sdk/Interstitials.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/Mrec.h"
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
  if (TessaroSDK::MediationManager::Exists())
    if (const TessaroSDK::MediationManager* ads = TessaroSDK::MediationManager::Instance()) {
      mrec = ads->GetComponent<TessaroSDK::Mrec>();
      banner = ads->GetComponent<TessaroSDK::Banner>();
    }
  return json{
      {"initialized", TessaroSDK::MediationManager::IsInitialize()},
      {"showing", TessaroSDK::MediationManager::IsShowingAds()},
      {"interstitials_shown", sim ? sim->DisplayedCount(services::AdFormat::INTERSTITIAL) : 0},
      {"rewarded_shown", sim ? sim->DisplayedCount(services::AdFormat::REWARDED) : 0},
      {"rewarded_earned", sim ? sim->RewardsPaid() : 0},
      {"banner", banner && banner->IsVisible() ? "mediation" : "hidden"},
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
  runner.AddDumpField("ads", [] { return AdsState(); });
}

}  // namespace app
