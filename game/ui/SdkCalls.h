// SdkCalls: the screens' calls into the SDK layer, each one line, in one place. The SDK's
// singletons answer none once the app is quitting; these calls then do nothing.
#pragma once

#include <functional>

namespace Lumora::UI::SdkCalls {

// MediationManager (the master ad switch applies inside).
void ShowMrec(bool isEnable);
void HideMrec(bool isCache);
void ShowBanner(bool isEnable);
void ShowInterstitials(bool isResume, int targetLevel, std::function<void(bool)> callBack);
void SkipResumeAds();
/// A rewarded ad; `callBack` gets true only when the reward was earned. While the rewarded
/// unit is not started yet (the ad layer waits for consent, or the app started offline) the
/// request is refused at once with the "No Ads Available!" notice, so the screen that asked
/// never waits for an answer that would not come.
void ShowRewarded(std::function<void(bool)> callBack);
// AdMobBanner.
void ReloadBanner();
// SDKManager's level events.
void PushStartLevelFirebase(int level);
void PushWinLevelFirebase(int level);
void PushCompletedLevelAF(int level);

// What the interstitial gate asks the interstitial unit.
/// The unit was started (the ad layer's Init).
bool InterstitialUnitStarted();
/// Seconds of real time since the last interstitial closed.
float SecondsSinceLastInterstitial();
/// An ad is loaded and can show now.
bool InterstitialReady();

}  // namespace Lumora::UI::SdkCalls
