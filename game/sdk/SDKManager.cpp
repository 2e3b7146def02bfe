/*
 * Starts the attribution and second analytics services, and turns level numbers into event names.
 * Awake settles the attribution host and Start then launches the services. The static push methods
 * touch no member, and each level event passes its range check before going to Firebase or to the
 * attribution client.
 */
#include "game/sdk/SDKManager.h"

#include <cstdio>
#include <string>

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/sdk/SdkSettings.h"
#include "platform/services/Services.h"
#include "game/sdk/FirebaseManager.h"
#include "game/sdk/remote/TS_Utils.h"
#include "platform/services/Services.h"

namespace TessaroSDK {

LUMORA_COMPONENT(TessaroSDK::SDKManager, SDKManager) { t.Field("attributionHost", &SDKManager::attributionHost); }

namespace {
// Pads with zeros but never cuts: 7 becomes "007" and 100 stays "100". Sixteen characters hold any
// 32-bit int.
std::string ThreeDigits(int level) {
  char text[16];
  std::snprintf(text, sizeof text, "%03d", level);
  return text;
}
}  // namespace

void SDKManager::Awake() {
  TS_Singleton::Awake();
  // Must come before SetHost, so that a host found only in the settings file is the one applied.
  SdkSettings::FillEmpty({{"ATTRIBUTION_HOST", &attributionHost}});
  services::Services::Current().attribution().SetHost(attributionHost);
  // Only a root object is marked to persist; a child is left to its parent's lifetime.
  if (!gameObject()->ParentObject()) engine::DontDestroyOnLoad(gameObject());
}

void SDKManager::Start() {
  services::Services::Current().StartSecondAnalytics();
  engine::Log::Info("SDKManager: the second analytics service is started");
  services::Services::Current().attribution().StartAdRevenue();
  engine::Log::Info("SDKManager: the attribution service's ad-revenue module is started");
}

void SDKManager::PushAFEvent(std::string_view eventName) {
  services::Services::Current().attribution().SendEvent(eventName, {});
  TS_Utils::Log("af_sendEvent " + std::string(eventName));
}

void SDKManager::AddTrackingEvent(std::string_view log) {
  // No instance while the application quits: the event goes nowhere.
  if (FirebaseManager* firebase = FirebaseManager::Instance()) firebase->LogEvent(log);
}

void SDKManager::PushStartLevelFirebase(int level) {
  if (level <= kLastLevelWithAnalytics) AddTrackingEvent("start_level_" + ThreeDigits(level));
}

void SDKManager::PushWinLevelFirebase(int level) {
  if (level <= kLastLevelWithAnalytics) AddTrackingEvent("win_level_" + ThreeDigits(level));
}

// Unlike the start and win events, this one also drops levels below 1 and leaves the number
// unpadded.
void SDKManager::PushCompletedLevelAF(int level) {
  if (level >= 1 && level <= kLastLevelWithAttribution) PushAFEvent("completed_level_" + std::to_string(level));
}

}  // namespace TessaroSDK
