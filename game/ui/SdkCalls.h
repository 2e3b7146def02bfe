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
