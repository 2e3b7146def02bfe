// Services: the platform clients of one run of the game — analytics and attribution for
// now; the mediation SDK, ad network and consent form join them with the ads work. The app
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

#include "platform/services/AnalyticsClient.h"
#include "platform/services/AttributionClient.h"
#include "platform/services/EventJournal.h"
#include "platform/services/SimulatedAnalytics.h"

namespace services {

struct ServicesConfig {
  /// The game's data dir; the event journal is <dataDir>/events.jsonl. Empty: memory only.
  std::filesystem::path dataDir;
  SimulatedAnalyticsConfig analytics;
};

class Services {
 public:
  static constexpr const char* kEventsFileName = "events.jsonl";

  /// The simulated clients, recording into the journal.
  explicit Services(const ServicesConfig& config = {});
  /// Other clients (a phone build's bindings); the journal then stays in memory.
  Services(std::unique_ptr<AnalyticsClient> analytics, std::unique_ptr<AttributionClient> attribution);
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  AnalyticsClient& analytics() { return *analytics_; }
  AttributionClient& attribution() { return *attribution_; }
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
};

}  // namespace services
