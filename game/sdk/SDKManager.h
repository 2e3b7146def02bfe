// SDKManager: the game's level events and the attribution events of the SDK layer.
//
//   SDKManager::PushStartLevelFirebase(7);    // analytics "start_level_007"
//   SDKManager::PushWinLevelFirebase(7);      // analytics "win_level_007"
//   SDKManager::PushCompletedLevelAF(7);      // attribution "completed_level_7"
//   SDKManager::PushAFEvent("af_inters_ad_eligible");
//
// All of them are static (they keep no state), so SDKManager::Instance()->Push...(level)
// reads the same. Analytics events go through FirebaseManager, which holds them until the
// analytics service is ready; attribution events go to the attribution client at once.
#pragma once

#include <string>
#include <string_view>

#include "game/core/Singleton.h"

namespace TessaroSDK {

class SDKManager : public Lumora::TS_Singleton<SDKManager> {
 public:
  /// Levels above this send no start or win event.
  static constexpr int kLastLevelWithAnalytics = 100;
  /// Only levels 1 to this send "completed_level_".
  static constexpr int kLastLevelWithAttribution = 20;

  /// The attribution service's host (the scene's, else "Sdk/SdkSettings"; empty: the
  /// service's default).
  std::string attributionHost;

  /// Sets the attribution service's host and keeps the object across scene loads.
  void Awake() override;
  /// Starts the second analytics service and the attribution service's ad-revenue module.
  void Start() override;

  /// An attribution event with no values, and the log line "af_sendEvent " + name.
  static void PushAFEvent(std::string_view eventName);
  /// An analytics event without parameters (FirebaseManager.LogEvent).
  static void AddTrackingEvent(std::string_view log);
  /// "start_level_" / "win_level_" + the level padded to three digits, up to level 100.
  static void PushStartLevelFirebase(int level);
  static void PushWinLevelFirebase(int level);
  /// "completed_level_" + the level, for levels 1 to 20.
  static void PushCompletedLevelAF(int level);
};

}  // namespace TessaroSDK
