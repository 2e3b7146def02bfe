// AppOpenAdManager: the app-open ad, a full-screen ad of the ad network shown while the boot
// loading screen is still up. The start-up decision (FirebaseManager::CheckAOARemoteConfig)
// calls Init once per launch: with an ad wanted it starts the network, loads one and shows it
// if it arrives while the boot screen is still loading; every path that shows nothing (remote
// switch off, load or display failure, an ad that arrives too late) releases the boot screen.
// Starting the network also starts native ads. While the ad is up the game is paused like
// under any full-screen ad.
//
//   AppOpenAdManager::Instance()->Init(true);     // load and show an app-open ad
//   AppOpenAdManager::Instance()->Init(false);    // only the network (native ads), if wanted
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/core/Singleton.h"
#include "platform/services/AdNetworkClient.h"

namespace TessaroSDK {

class AppOpenAdManager : public Lumora::Singleton<AppOpenAdManager> {
 public:
  using Clock = std::chrono::system_clock;
  /// A loaded ad may show for this long.
  static constexpr std::chrono::hours kAdLifetime{4};
  /// Wall-clock time; tests put a clock of their own here.
  static inline std::function<Clock::time_point()> now = [] { return Clock::now(); };

  // Settings (the scene's, else "Sdk/SdkSettings"); never logged.
  std::string _testUnitId;
  std::string AndroidUnitID;
  std::string IOSUnitID;

  /// The app-open step is over (shown, skipped or failed).
  bool checkAOACompleted = false;

  void Awake() override;
  void OnApplicationFocus(bool hasFocus) override;

  /// Starts the ad network when an ad is wanted (`isLoadAOA`) or the remote "is_mrec_admob"
  /// is above 0; once it is up, loads an ad (when wanted) and starts native ads.
  void Init(bool isLoadAOA);
  void LoadAppOpenAd();
  void ShowAppOpenAd();

  /// An ad is loaded, the network can show it, and it has not expired.
  bool IsAdAvailable() const;
  /// The loaded ad (if any) has not expired.
  bool IsAdTimeValid() const;
  bool IsDisplayed() const { return _isDisplayed; }
  /// Init started the ad network in this launch.
  bool NetworkStarted() const { return networkStarted_; }

 private:
  void OnAdLoaded(std::shared_ptr<services::AppOpenAd> ad, const std::string& error);
  void Subscribe(services::AppOpenAd& ad);
  void LogAdImpression(const services::AdValue& value);
  /// checkAOACompleted, and the boot screen let go if it is still loading.
  void ReleaseBootScreen();
  /// The boot screen opens the game scene now (after the ad closed or failed).
  static void OpenMainScene();

  Clock::time_point _expireTime{};
  std::shared_ptr<services::AppOpenAd> _appOpenAd;
  bool _isAndroid = false;
  bool _isDisplayed = false;
  bool _isForeground = true;
  bool networkStarted_ = false;  // Init started the ad network
};

}  // namespace TessaroSDK
