/*
 * Writes attribution events and ad revenue reports to the event journal as JSON. Both paths share
 * ValuesJson for their string maps and need no start-up call first.
 */
#include "platform/services/SimulatedAttribution.h"

#include <string>

#include "engine/core/Log.h"
#include "platform/services/EventJournal.h"

namespace services {

std::string_view MediationNetworkName(MediationNetwork network) {
  switch (network) {
    case MediationNetwork::APPLOVIN_MAX: return "ApplovinMax";
    case MediationNetwork::GOOGLE_ADMOB: return "GoogleAdMob";
    case MediationNetwork::CUSTOM: return "Custom";
  }
  return "Custom";
}

namespace {
// Starts from an explicit object so that an empty map is written as {} and not as null.
Json ValuesJson(const StringMap& values) {
  Json j = Json::object();
  for (const auto& [k, v] : values) j[k] = v;
  return j;
}
}  // namespace

void SimulatedAttribution::SendEvent(std::string_view name, const StringMap& values) {
  if (name.empty()) {
    engine::Log::Warning("attribution: an event without a name; dropped");
    return;
  }
  journal_.Record(RecordedEvent{std::string(kAttributionService), std::string(name), Json{{"values", ValuesJson(values)}}});
}

// The additional parameters go under "values", as for a plain event, and the money under its own
// "revenue" key, so a parameter named "amount" cannot overwrite the reported amount.
void SimulatedAttribution::LogAdRevenue(const AdRevenue& revenue) {
  Json fields = Json::object();
  fields["values"] = ValuesJson(revenue.additionalParameters);
  fields["revenue"] = Json{{"network", revenue.monetizationNetwork},
                           {"mediation", std::string(MediationNetworkName(revenue.mediationNetwork))},
                           {"amount", revenue.revenue},
                           {"currency", revenue.currency}};
  journal_.Record(RecordedEvent{std::string(kAttributionService), "ad_revenue", std::move(fields)});
}

}  // namespace services
