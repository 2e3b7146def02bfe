#include "platform/services/Services.h"

#include "engine/core/Log.h"
#include "platform/services/SimulatedAttribution.h"

namespace services {
namespace {
Services* current = nullptr;
}  // namespace

Services::Services(const ServicesConfig& config)
    : journal_(std::make_unique<EventJournal>(config.dataDir.empty() ? std::filesystem::path()
                                                                     : config.dataDir / kEventsFileName)),
      analytics_(std::make_unique<SimulatedAnalytics>(*journal_, config.analytics)),
      attribution_(std::make_unique<SimulatedAttribution>(*journal_)) {}

Services::Services(std::unique_ptr<AnalyticsClient> analytics, std::unique_ptr<AttributionClient> attribution)
    : journal_(std::make_unique<EventJournal>()),
      analytics_(std::move(analytics)),
      attribution_(std::move(attribution)) {
  if (!analytics_) analytics_ = std::make_unique<SimulatedAnalytics>(*journal_, SimulatedAnalyticsConfig{});
  if (!attribution_) attribution_ = std::make_unique<SimulatedAttribution>(*journal_);
}

Services::~Services() {
  if (current == this) current = nullptr;
}

void Services::SetCurrent(Services* services) { current = services; }

Services& Services::Current() {
  if (current) return *current;
  static Services fallback;
  static bool warned = false;
  if (!warned) engine::Log::Warning("services: none were set up; using simulated services in memory");
  warned = true;
  return fallback;
}

bool Services::HasCurrent() { return current != nullptr; }

}  // namespace services
