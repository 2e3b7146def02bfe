/*
 * Builds and owns the set of service clients and gives the program one current set to reach them
 * through. Construction starts from the passed config, then lays the settings file over it by way
 * of Apply, which can also be called later to change the running simulation. Beside the owning
 * interface pointers, raw pointers to the simulated clients are kept so that Apply can reach their
 * configs; such a pointer is null where a supplied client took the place. SetCurrent stores a
 * plain pointer, so the caller must keep that object alive while it is in use.
 */
#include "platform/services/Services.h"

#include <fstream>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "platform/services/SimulatedAttribution.h"

namespace services {
namespace {
Services* current = nullptr;

/// The contents of <dataDir>/services.json, or an empty object when there is none; a file
/// that cannot be read is reported and counts as empty.
nlohmann::json ReadSettingsFile(const std::filesystem::path& dataDir) {
  if (dataDir.empty()) return nlohmann::json::object();
  const std::filesystem::path file = dataDir / Services::kSettingsFileName;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return nlohmann::json::object();
  std::ifstream in(file);
  // The false argument turns parse exceptions off: malformed or empty input gives a discarded
  // value, which the check below reports.
  nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
  if (settings.is_discarded() || !settings.is_object()) {
    engine::Log::Error("services: " + file.string() + ": not a JSON object; using the defaults");
    return nlohmann::json::object();
  }
  return settings;
}

nlohmann::json ServerValuesFile() {
  auto file = engine::Resources::LoadJson("RemoteConfig/ServerValues");
  // Two cases end in an empty object: the content file did not load, or its top level is not an
  // object.
  if (!file || !(*file)->is_object()) return nlohmann::json::object();
  return **file;
}
}  // namespace

// journal_ is declared ahead of the clients in the class, so it exists when *journal_ is passed to
// them and is destroyed after them. The settings come last because Apply edits the configs of
// clients that MakeSimulated has to create first.
Services::Services(const ServicesConfig& config)
    : journal_(std::make_unique<EventJournal>(config.dataDir.empty() ? std::filesystem::path()
                                                                     : config.dataDir / kEventsFileName)),
      analytics_(std::make_unique<SimulatedAnalytics>(*journal_, config.analytics)),
      attribution_(std::make_unique<SimulatedAttribution>(*journal_)) {
  MakeSimulated(config);
  const nlohmann::json settings = ReadSettingsFile(config.dataDir);
  if (std::string error = Apply(settings); !error.empty())
    engine::Log::Error("services: " + (config.dataDir / kSettingsFileName).string() + ": " + error +
                       "; using the defaults");
}

void Services::MakeSimulated(const ServicesConfig& config) {
  auto mediation = std::make_unique<SimulatedMediation>(config.mediation);
  // The raw pointer is taken before the move, which leaves the local unique_ptr null. It stays
  // valid as long as mediation_ owns the client. The other simulated clients are handled the same
  // way.
  simulatedMediation_ = mediation.get();
  mediation_ = std::move(mediation);
  SimulatedRemoteConfigConfig remote = config.remoteConfig;
  // Values set by the caller win; the content file is read only when there are none.
  if (remote.serverValues.empty()) remote.serverValues = ServerValuesFile();
  auto remoteConfig = std::make_unique<SimulatedRemoteConfig>(std::move(remote));
  simulatedRemoteConfig_ = remoteConfig.get();
  remoteConfig_ = std::move(remoteConfig);
  auto consent = std::make_unique<SimulatedConsent>(config.consent);
  simulatedConsent_ = consent.get();
  consent_ = std::move(consent);
  auto network = std::make_unique<SimulatedAdNetwork>(config.adNetwork);
  simulatedAdNetwork_ = network.get();
  adNetwork_ = std::move(network);
  online_ = config.mediation.online;
}

std::string Services::Apply(const nlohmann::json& settings) {
  if (!settings.is_object()) return "expected an object of simulation settings, got " + settings.dump();
  // The helpers edit copies, and the copies are stored only after all four have accepted the
  // settings. If the consent settings are refused, for example, the mediation values already
  // parsed are simply discarded. A client that is not simulated gets a default config here, so its
  // keys are still checked but then go nowhere.
  SimulatedMediationConfig mediation = simulatedMediation_ ? simulatedMediation_->config() : SimulatedMediationConfig{};
  SimulatedRemoteConfigConfig remote = simulatedRemoteConfig_ ? simulatedRemoteConfig_->config() : SimulatedRemoteConfigConfig{};
  SimulatedConsentConfig consent = simulatedConsent_ ? simulatedConsent_->config() : SimulatedConsentConfig{};
  if (std::string e = ApplyMediationSettings(settings, mediation); !e.empty()) return e;
  if (std::string e = ApplyRemoteConfigSettings(settings, remote); !e.empty()) return e;
  if (std::string e = ApplyConsentSettings(settings, consent); !e.empty()) return e;
  SimulatedAdNetworkConfig network = simulatedAdNetwork_ ? simulatedAdNetwork_->config() : SimulatedAdNetworkConfig{};
  if (std::string e = ApplyAdNetworkSettings(settings, network); !e.empty()) return e;
  if (simulatedAdNetwork_) simulatedAdNetwork_->config() = network;
  if (auto it = settings.find("online"); it != settings.end()) online_ = it->get<bool>();
  if (simulatedMediation_) simulatedMediation_->config() = mediation;
  if (simulatedRemoteConfig_) simulatedRemoteConfig_->config() = remote;
  if (simulatedConsent_) simulatedConsent_->config() = consent;
  return "";
}

// Remote configuration, consent and the ad network are simulated here whatever is passed in, with
// default configs; neither the settings file nor the server values content file is read. A
// supplied mediation client leaves simulatedMediation_ null.
Services::Services(std::unique_ptr<AnalyticsClient> analytics, std::unique_ptr<AttributionClient> attribution,
                   std::unique_ptr<MediationClient> mediation)
    : journal_(std::make_unique<EventJournal>()),
      analytics_(std::move(analytics)),
      attribution_(std::move(attribution)),
      mediation_(std::move(mediation)) {
  if (!mediation_) {
    auto simulated = std::make_unique<SimulatedMediation>();
    simulatedMediation_ = simulated.get();
    mediation_ = std::move(simulated);
  }
  auto remoteConfig = std::make_unique<SimulatedRemoteConfig>();
  simulatedRemoteConfig_ = remoteConfig.get();
  remoteConfig_ = std::move(remoteConfig);
  auto consent = std::make_unique<SimulatedConsent>();
  simulatedConsent_ = consent.get();
  consent_ = std::move(consent);
  auto network = std::make_unique<SimulatedAdNetwork>();
  simulatedAdNetwork_ = network.get();
  adNetwork_ = std::move(network);
  if (!analytics_) analytics_ = std::make_unique<SimulatedAnalytics>(*journal_, SimulatedAnalyticsConfig{});
  if (!attribution_) attribution_ = std::make_unique<SimulatedAttribution>(*journal_);
}

void Services::OpenWifiSettings() {
  ++wifiSettingsRequests_;
  engine::Log::Info("services: asked the system to open its Wi-Fi settings (android.settings.WIFI_SETTINGS); "
                    "nothing opens on desktop");
}

Services::~Services() {
  // Only the current object clears the pointer, so destroying an older set after a newer one was
  // made current leaves the newer one in place.
  if (current == this) current = nullptr;
}

void Services::SetCurrent(Services* services) { current = services; }

Services& Services::Current() {
  if (current) return *current;
  // Built on the first call that finds no current set, then kept until the program exits. It is
  // not stored in current, so HasCurrent still answers false and a later SetCurrent takes over at
  // once; references handed out before that keep pointing at this fallback.
  static Services fallback;
  static bool warned = false;
  if (!warned) engine::Log::Warning("services: none were set up; using simulated services in memory");
  warned = true;
  return fallback;
}

bool Services::HasCurrent() { return current != nullptr; }

}  // namespace services
