/*
 * Starts the analytics service, copies remote configuration into the settings store and decides
 * whether this launch shows an app-open ad. The path is Start, OnDependencyCheck, FetchDataAsync,
 * StoreRemoteValues and then CheckAOARemoteConfig, each step begun from the callback or the end of
 * the one before. Events logged before the service is ready wait in a list that OnDependencyCheck
 * replays. Listeners of OnRemoteConfigFetched get 1 for a failed fetch and 2 once values are
 * stored.
 */
#include "game/sdk/FirebaseManager.h"

#include <algorithm>
#include <string>

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/store/SettingsStore.h"
#include "game/core/LoadingScreen.h"
#include "game/sdk/AppOpenAdManager.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/SDKManager.h"
#include "game/sdk/remote/TS_Data.h"
#include "game/sdk/remote/TS_RemoteConfig.h"
#include "game/sdk/remote/TS_Utils.h"
#include "platform/services/Services.h"

namespace TessaroSDK {

LUMORA_COMPONENT(TessaroSDK::FirebaseManager, FirebaseManager) {}

void FirebaseManager::Awake() {
  TS_Singleton::Awake();
  if (Instance() != this) return;  // a stray second copy starts nothing
  // A new run of the game starts unready, also in a process that ran one before (tools, tests).
  isReady_ = false;
  if (!gameObject()->ParentObject()) engine::DontDestroyOnLoad(gameObject());
}

void FirebaseManager::Start() {
  if (Instance() != this) {
    engine::Log::Warning("FirebaseManager: a second instance on \"" + gameObject()->name() +
                         "\" is left idle; the analytics service is started once");
    return;
  }
  isReady_ = false;
  engine::Ref<FirebaseManager> self = this;
  services::Services::Current().analytics().CheckDependencies([self](services::DependencyStatus status) {
    if (FirebaseManager* manager = self.Get()) manager->OnDependencyCheck(status);
  });
}

void FirebaseManager::OnDependencyCheck(services::DependencyStatus status) {
  // Any other status ends the chain: isReady_ stays false, LogEvent goes on queuing and no fetch
  // is made.
  if (status != services::DependencyStatus::AVAILABLE) {
    TS_Utils::Log("Could not resolve all Firebase dependencies: " + std::string(services::DependencyStatusName(status)),
                  LogType::Warning);
    return;
  }
  if (!services::Services::Current().analytics().Initialize()) {
    TS_Utils::Log("Could not resolve all Firebase dependencies: the service did not start", LogType::Warning);
    return;
  }
  // Set before the waiting names are replayed, because a LogEvent call made while it is false
  // would put the name back in the list.
  isReady_ = true;
  // Nothing can join the list from here on: LogEvent logs at once while ready.
  std::vector<std::string> waiting = std::move(_listTempEventFirebase);
  _listTempEventFirebase.clear();
  for (const std::string& name : waiting) SDKManager::AddTrackingEvent(name);
  // Given before the first fetch, so "draw_theme" has a value to fall back on if the fetch brings
  // none.
  services::Services::Current().remoteConfig().SetDefaults({{"draw_theme", 1}});
  services::Services::Current().analytics().SetSessionTimeout(kSessionTimeoutSeconds);
  FetchDataAsync();
  StartSessionTimers();
  onFirebaseInitSuccess.Invoke();
}

void FirebaseManager::FetchDataAsync() {
  engine::Log::Line("Fetching data...");
  engine::Ref<FirebaseManager> self = this;
  services::Services::Current().remoteConfig().Fetch(0.0, [self](bool success) {
    if (!self) return;
    services::RemoteConfigClient& remote = services::Services::Current().remoteConfig();
    if (!success) {
      // Announced before the check below, so an ad layer that a listener starts straight away is
      // already seen by MediationManager::IsInit. There is no return after a failure: the code
      // goes on to StoreRemoteValues, so result 2 can still follow result 1.
      OnRemoteConfigFetched.Invoke(1);
      self->CheckAOARemoteConfig(1);
    }
    switch (remote.LastFetchStatus()) {
      case services::FetchStatus::PENDING: engine::Log::Line("Latest Fetch call still pending."); break;
      case services::FetchStatus::FAILURE_THROTTLED:
        engine::Log::Line("Fetch throttled until " + std::to_string(remote.ThrottledEndTime()));
        break;
      case services::FetchStatus::FAILURE: engine::Log::Line("Fetch failed for unknown reason"); break;
      case services::FetchStatus::SUCCESS:
        remote.Activate([time = remote.LastFetchTime()] {
          engine::Log::Line("Remote data loaded and ready (last fetch time " + std::to_string(time) + ").");
        });
        break;
    }
    self->StoreRemoteValues();
  });
}

void FirebaseManager::StoreRemoteValues() {
  engine::Log::Line("==========> Get Remote Config");
  engine::Ref<FirebaseManager> self = this;
  // The outcome of this second fetch is ignored; whatever values are active after Activate get
  // stored.
  services::Services::Current().remoteConfig().Fetch(0.0, [self](bool) {
    if (!self) return;
    services::Services::Current().remoteConfig().Activate([self] {
      if (!self) return;
      services::RemoteConfigClient& remote = services::Services::Current().remoteConfig();
      const TS_RemoteConfig* config = TS_RemoteConfig::Shared();
      // Without the list of variables nothing is stored and result 2 is not announced.
      if (!config) {
        TS_Utils::Log("Remote Config not set", LogType::Warning);
        return;
      }
      for (const RemoteConfigData& entry : config->Data()) {
        const services::RemoteValue value = remote.GetValue(entry.VariableName);
        const std::string& name = entry.VariableName;
        switch (entry.Type) {
          // Clamped before the cast, because converting a double outside the int range is
          // undefined: 3000000000.0 is stored as 2147483647.
          case RemoteConfigData::DATA_TYPE::NUMBER:
            // Truncated toward zero: 12.9 is stored as 12, -3.7 as -3.
            engine::Store::SetInt(name, static_cast<int32_t>(std::clamp(value.number, -2147483648.0, 2147483647.0)));
            engine::Log::Line("Remote Config fetch success! variable: " + name +
                              ", value: " + std::to_string(TS_Data::GetIntData(name)) + ", type Number");
            break;
          case RemoteConfigData::DATA_TYPE::BOOLEAN:
            // Stored as an integer through BoolToInt, the same form in which CheckQC seeds
            // "hien_qc".
            engine::Store::SetInt(name, TS_Utils::BoolToInt(value.boolean));
            engine::Log::Line("Remote Config fetch success! variable: " + name +
                              ", value: " + (TS_Data::GetBoolData(name) ? "True" : "False") + ", type Boolean");
            break;
          case RemoteConfigData::DATA_TYPE::STRING:
            engine::Store::SetString(name, value.text);
            engine::Log::Line("Remote Config fetch success! variable: " + name + ", value: " + value.text +
                              ", type String");
            break;
        }
      }
      // Comes after the whole loop, so the listeners and the ad decision read the new values and
      // not a mix of old and new.
      OnRemoteConfigFetched.Invoke(2);
      self->CheckAOARemoteConfig(2);
    });
  });
}

void FirebaseManager::ReleaseBootScreen() {
  if (!Lumora::LoadingScreen::isLoading) return;
  // Cleared first, so neither this method nor the one in AppOpenAdManager opens the scene a second
  // time.
  Lumora::LoadingScreen::isLoading = false;
  Lumora::LoadingScreen::Instance()->LoadSceneImmediately();
}

void FirebaseManager::CheckAOARemoteConfig(int stateGetRemoteConfig) {
  engine::Log::Line("check AOA:" + std::to_string(stateGetRemoteConfig));
  // After a failed fetch the boot screen does not wait for an ad: it is released now, and the
  // network starts only if the stored "is_mrec_admob" asks for it.
  if (stateGetRemoteConfig == 1) {
    if (AppOpenAdManager* aoa = AppOpenAdManager::Instance()) aoa->Init(false);
    ReleaseBootScreen();
  }
  // Remembered across calls, because the ad layer may start later than the values arrive. If
  // result 2 comes while IsInit is false, the check below returns undecided, and a later call with
  // any state can finish the decision.
  if (stateGetRemoteConfig == 2) isGetRemoteConfig = true;
  const bool adsStarted = MediationManager::IsInit();
  engine::Log::Line(std::string(adsStarted ? "True" : "False") + "   " + (isGetRemoteConfig ? "True" : "False"));
  // Taken once: a later call (a second result) finds it done.
  if (!adsStarted || !isGetRemoteConfig || isCheckAOA) return;
  isCheckAOA = true;
  AppOpenAdManager* aoa = AppOpenAdManager::Instance();
  // A missing key reads as 1, a new user. It is set to 0 at the first decision, whatever the
  // outcome. With "show_open_ads_first_open" on, a new user goes on to the same switches as
  // everyone else.
  if (engine::Store::GetInt("IS_NEW_USER", 1) == 1) {
    engine::Store::SetInt("IS_NEW_USER", 0);
    if (!TS_Data::GetBoolData("show_open_ads_first_open")) {
      if (aoa) aoa->Init(false);
      ReleaseBootScreen();
      return;
    }
  }
  // Both switches must be on: with "show_open_ads" true and "hien_qc" false, no app-open ad is
  // loaded and the boot screen is released at once.
  if (TS_Data::GetBoolData("show_open_ads") && TS_Data::GetBoolData("hien_qc")) {
    // The ad's end (or its failure) releases the boot screen.
    if (aoa) aoa->Init(true);
    else ReleaseBootScreen();
  } else {
    if (aoa) aoa->Init(false);
    ReleaseBootScreen();
  }
}

void FirebaseManager::StartSessionTimers() {
  for (int minutes : kSessionMinutes) {
    const std::string name = "session_" + std::to_string(minutes) + "m";
    // The delay is in seconds: an entry of 5 would log "session_5m" after 300 s. The name is
    // captured by value because the local is gone when the timer fires.
    Invoke(static_cast<float>(minutes) * 60.0f, [this, name] { LogEvent(name); });
  }
}

void FirebaseManager::LogEvent(std::string_view log) {
  if (!isReady_) {
    // Stored as an owned string, since the text behind a string_view may not live until the
    // replay. Order and duplicates are kept.
    _listTempEventFirebase.emplace_back(log);
    return;
  }
  services::Services::Current().analytics().LogEvent(log);
  engine::Log::Line("Firebase log: " + std::string(log));
}

}  // namespace TessaroSDK
