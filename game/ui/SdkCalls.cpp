/*
 * Forwards the screens' requests to the ad and analytics layer, looking each ad singleton up at
 * call time so that a missing one turns the call into a no-op or a neutral answer. Only
 * ShowRewarded decides something itself: it either hands the callback on to the ad manager or
 * refuses and answers false at once. The level events go straight to static functions and need no
 * instance here.
 */
#include "game/ui/SdkCalls.h"

#include "engine/core/Find.h"
#include "game/core/Config.h"
#include "game/sdk/AdMobBanner.h"
#include "game/sdk/Interstitials.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/Rewarded.h"
#include "game/sdk/SDKManager.h"
#include "game/ui/UIManager.h"

namespace Lumora::UI::SdkCalls {

using TessaroSDK::MediationManager;

void ShowMrec(bool isEnable) {
  if (auto* ads = MediationManager::Instance()) ads->ShowMrec(isEnable);
}
void HideMrec(bool isCache) {
  if (auto* ads = MediationManager::Instance()) ads->HideMrec(isCache);
}
void ShowBanner(bool isEnable) {
  if (auto* ads = MediationManager::Instance()) ads->ShowBanner(isEnable);
}
// With no manager, callBack is dropped without being called.
void ShowInterstitials(bool isResume, int targetLevel, std::function<void(bool)> callBack) {
  if (auto* ads = MediationManager::Instance()) ads->ShowInterstitials(isResume, targetLevel, std::move(callBack));
}
void SkipResumeAds() { MediationManager::IsSkipResumeAds = true; }

void ShowRewarded(std::function<void(bool)> callBack) {
  MediationManager* ads = MediationManager::Instance();
  const auto* unit = engine::FindObjectOfType<TessaroSDK::Rewarded>(true);
  // IS_HACK_ADS waives only the check on the unit; without a manager the request is refused even
  // then. A unit that cannot be found counts as not started.
  if (!ads || (!Lumora::CONFIG::IS_HACK_ADS && !(unit && unit->IsStarted()))) {
    if (UIManager* flow = UIManager::Instance()) flow->ShowNotify(MediationManager::kNoAdsNotice);
    if (callBack) callBack(false);
    return;
  }
  ads->ShowRewarded(std::move(callBack));
}

void ReloadBanner() {
  if (auto* banner = TessaroSDK::AdMobBanner::Instance()) banner->ReloadBanner();
}

void PushStartLevelFirebase(int level) { TessaroSDK::SDKManager::PushStartLevelFirebase(level); }
void PushWinLevelFirebase(int level) { TessaroSDK::SDKManager::PushWinLevelFirebase(level); }
void PushCompletedLevelAF(int level) { TessaroSDK::SDKManager::PushCompletedLevelAF(level); }

bool InterstitialUnitStarted() { return MediationManager::IsInitialize(); }

// With no unit the answer is 0, the same as for an ad that closed just now.
float SecondsSinceLastInterstitial() {
  return TessaroSDK::Interstitials::HasInstance() ? TessaroSDK::Interstitials::Instance()->_timeInter : 0.0f;
}

bool InterstitialReady() {
  return TessaroSDK::Interstitials::HasInstance() && TessaroSDK::Interstitials::Instance()->IsReady();
}

}  // namespace Lumora::UI::SdkCalls
