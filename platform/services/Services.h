// Services: the platform clients of one run of the game — analytics, attribution and the
// mediation SDK, remote configuration and the consent form. The simulated ones take their
// behaviour from <dataDir>/services.json when it is there (see ApplyMediationSettings,
// ApplyRemoteConfigSettings and ApplyConsentSettings for its keys), else from the defaults:
// ads fill after 1 s, no consent form, fetches succeed with the values of the content file
// "RemoteConfig/ServerValues", the ad network fills app-open, banner and native loads
// (ApplyAdNetworkSettings). "online": false takes every client offline. Apply changes the simulation while the game runs. The app
// makes one at start-up with the data dir and makes it current; the game's SDK layer reaches
// the clients through it, only through the interfaces, so a phone build can hand in the real
// services' bindings instead of the simulated ones.
//
//   services::ServicesConfig config;
//   config.dataDir = dataDir;                                   // events.jsonl goes there
//   auto platform = std::make_unique<services::Services>(config);
//   services::Services::SetCurrent(platform.get());
//   ...
//   for (auto& e : services::Services::Current().journal().DrainAnalytics()) dump.push_back(e.ForDump());
#pragma once

#include <filesystem>
#include <memory>

#include "platform/services/AdNetworkClient.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/AttributionClient.h"
#include "platform/services/EventJournal.h"
#include "platform/services/ConsentClient.h"
#include "platform/services/MediationClient.h"
#include "platform/services/RemoteConfigClient.h"
#include "platform/services/SimulatedAdNetwork.h"
#include "platform/services/SimulatedAnalytics.h"
#include "platform/services/SimulatedConsent.h"
#include "platform/services/SimulatedMediation.h"
#include "platform/services/SimulatedRemoteConfig.h"

namespace services {

struct ServicesConfig {
  /// The game's data dir; the event journal is <dataDir>/events.jsonl. Empty: memory only.
  std::filesystem::path dataDir;
  SimulatedAnalyticsConfig analytics;
  /// Overridden by the keys of <dataDir>/services.json.
  SimulatedMediationConfig mediation;
  SimulatedConsentConfig consent;
  SimulatedAdNetworkConfig adNetwork;
  /// Its serverValues are, unless services.json gives "remote_values" or they are set here,
  /// those of the content file "RemoteConfig/ServerValues".
  SimulatedRemoteConfigConfig remoteConfig;
};

class Services {
 public:
  static constexpr const char* kEventsFileName = "events.jsonl";
  static constexpr const char* kSettingsFileName = "services.json";

  /// The simulated clients, recording into the journal.
  explicit Services(const ServicesConfig& config = {});
  /// Other clients (a phone build's bindings); the journal then stays in memory. A client
  /// left null is a simulated one.
  Services(std::unique_ptr<AnalyticsClient> analytics, std::unique_ptr<AttributionClient> attribution,
           std::unique_ptr<MediationClient> mediation = nullptr);
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  AnalyticsClient& analytics() { return *analytics_; }
  AttributionClient& attribution() { return *attribution_; }
  MediationClient& mediation() { return *mediation_; }
  RemoteConfigClient& remoteConfig() { return *remoteConfig_; }
  ConsentClient& consent() { return *consent_; }
  /// The ad network behind app-open ads, the collapsible banner and native ads.
  AdNetworkClient& adNetwork() { return *adNetwork_; }
  SimulatedAdNetwork* simulatedAdNetwork() { return simulatedAdNetwork_; }
  /// Whether the device reports any internet reachability (the simulation's "online").
  bool InternetReachable() const { return online_; }
  /// Asks the system to open its Wi-Fi settings. A phone build starts the settings screen;
  /// on desktop the request is only logged and counted.
  void OpenWifiSettings();
  int WifiSettingsRequests() const { return wifiSettingsRequests_; }
  /// The second analytics service, which the game only starts (it reports nothing itself).
  void StartSecondAnalytics() { secondAnalyticsStarted_ = true; }
  bool SecondAnalyticsStarted() const { return secondAnalyticsStarted_; }
  SimulatedConsent* simulatedConsent() { return simulatedConsent_; }
  SimulatedRemoteConfig* simulatedRemoteConfig() { return simulatedRemoteConfig_; }
  /// Changes the simulated clients with the keys of services.json at once. On a bad value
  /// returns the error and changes nothing.
  std::string Apply(const nlohmann::json& settings);
  /// The simulated mediation SDK, or nullptr when real bindings stand in its place.
  SimulatedMediation* simulatedMediation() { return simulatedMediation_; }
  EventJournal& journal() { return *journal_; }

  /// Not owned; nullptr clears. The services in use are replaced only between runs.
  static void SetCurrent(Services* services);
  /// The current services; when none was set, simulated ones in memory (made once, with a
  /// warning), so a tool or test that forgot them still runs.
  static Services& Current();
  static bool HasCurrent();

 private:
  std::unique_ptr<EventJournal> journal_;
  std::unique_ptr<AnalyticsClient> analytics_;
  std::unique_ptr<AttributionClient> attribution_;
  void MakeSimulated(const ServicesConfig& config);

  std::unique_ptr<MediationClient> mediation_;
  std::unique_ptr<RemoteConfigClient> remoteConfig_;
  std::unique_ptr<ConsentClient> consent_;
  SimulatedMediation* simulatedMediation_ = nullptr;
  SimulatedRemoteConfig* simulatedRemoteConfig_ = nullptr;
  SimulatedConsent* simulatedConsent_ = nullptr;
  std::unique_ptr<AdNetworkClient> adNetwork_;
  SimulatedAdNetwork* simulatedAdNetwork_ = nullptr;
  bool online_ = true;
  int wifiSettingsRequests_ = 0;
  bool secondAnalyticsStarted_ = false;
};

}  // namespace services
