// FirebaseManager: the SDK layer's side of the analytics service. It starts the service
// when the component starts (dependency check, then ready), and logs the game's analytics
// events; events logged before the service is ready wait in arrival order and are logged
// the moment it becomes ready.
//
//   FirebaseManager::Instance()->LogEvent("start_level_007");
//   FirebaseManager::onFirebaseInitSuccess.Subscribe([] { ... });   // once ready
//
// The analytics client is the platform's (platform/services); every answer it gives comes
// back on the main thread. The remote-configuration fetch and the app-open decision join
// this start-up with the ads work.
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

  /// The analytics service is usable.
  static bool IsReady() { return isReady_; }
  /// Invoked once the service is ready (after the waiting events were logged).
  static inline SdkEvent<> onFirebaseInitSuccess;

  /// The app-open decision has been taken / remote values were stored in this launch.
  bool isCheckAOA = false;
  bool isGetRemoteConfig = false;

  void Awake() override;
  void Start() override;

  /// Logs an analytics event without parameters, or keeps it until the service is ready.
  void LogEvent(std::string_view log);

 private:
  void OnDependencyCheck(services::DependencyStatus status);
  void StartSessionTimers();

  static inline bool isReady_ = false;
  std::vector<std::string> _listTempEventFirebase;
};

}  // namespace TessaroSDK
