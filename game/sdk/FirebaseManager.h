// FirebaseManager: the SDK layer's side of the analytics service. It starts the service
// when the component starts (dependency check, then ready), and logs the game's analytics
// events; events logged before the service is ready wait in arrival order and are logged
// the moment it becomes ready.
//
//   FirebaseManager::Instance()->LogEvent("start_level_007");
//   FirebaseManager::onFirebaseInitSuccess.Subscribe([] { ... });   // once ready
//
// Once ready it fetches the remote configuration and stores every value of the asset's
// entries in the settings store by type (numbers truncated toward zero, booleans as 1/0,
// texts as they are), announcing OnRemoteConfigFetched(1) when the first fetch failed and
// (2) once the values are stored; then the start-up ad decision releases the boot screen.
// The clients are the platform's (platform/services); every answer comes on the main thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/core/Singleton.h"
#include "game/sdk/SdkEvent.h"

namespace services {
enum class DependencyStatus;
}

namespace TessaroSDK {

class FirebaseManager : public Lumora::TS_Singleton<FirebaseManager> {
 public:
  /// Session-length events: "session_2m" ... "session_30m", after these many minutes of
  /// scaled time from the moment the service became ready.
  static constexpr int kSessionMinutes[] = {2, 5, 10, 15, 20, 30};
  /// The analytics service's session timeout, seconds of real time.
  static constexpr double kSessionTimeoutSeconds = 30.0 * 60.0;

  /// The analytics service is usable.
  static bool IsReady() { return isReady_; }
  /// Invoked once the service is ready (after the waiting events were logged).
  static inline SdkEvent<> onFirebaseInitSuccess;
  /// 1: the first fetch failed; 2: the remote values were stored.
  static inline SdkEvent<int> OnRemoteConfigFetched;

  /// The app-open decision has been taken / remote values were stored in this launch.
  bool isCheckAOA = false;
  bool isGetRemoteConfig = false;

  void Awake() override;
  void Start() override;

  /// Logs an analytics event without parameters, or keeps it until the service is ready.
  void LogEvent(std::string_view log);
  /// The start-up ad decision: 0 from the ad layer's Init, 1 after a failed fetch, 2 after
  /// the values were stored. Taken once both the ad layer has started and the values are
  /// stored (or at once, releasing the boot screen, after a failed fetch): an app-open ad
  /// (AppOpenAdManager) when "show_open_ads" and "hien_qc" are on, except on the very first
  /// launch unless "show_open_ads_first_open"; every branch without an ad releases the boot
  /// screen at once.
  void CheckAOARemoteConfig(int stateGetRemoteConfig);

 private:
  void OnDependencyCheck(services::DependencyStatus status);
  void StartSessionTimers();
  void FetchDataAsync();
  void StoreRemoteValues();
  static void ReleaseBootScreen();

  static inline bool isReady_ = false;
  std::vector<std::string> _listTempEventFirebase;
};

}  // namespace TessaroSDK
