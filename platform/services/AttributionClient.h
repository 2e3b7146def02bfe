// AttributionClient: the install and ad-revenue attribution service as the game's SDK layer
// uses it. SimulatedAttribution.h stands behind it on desktop and in tests; a phone build
// puts the real service's bindings behind the same interface.
//
//   client.SendEvent("completed_level_7", {});
//   client.LogAdRevenue({"AppLovin", MediationNetwork::APPLOVIN_MAX, 0.0015, "USD", {{"ad_unit", id}}});
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace services {

using StringMap = std::map<std::string, std::string, std::less<>>;

/// The mediation platform that served a paid impression, in the service's own codes.
enum class MediationNetwork {
  APPLOVIN_MAX,
  GOOGLE_ADMOB,
  CUSTOM,
};
/// The code's name as the service spells it ("ApplovinMax", "GoogleAdMob", "Custom").
std::string_view MediationNetworkName(MediationNetwork network);

struct AdRevenue {
  std::string monetizationNetwork;  // the ad network that was paid ("AppLovin", a source name)
  MediationNetwork mediationNetwork = MediationNetwork::CUSTOM;
  double revenue = 0.0;             // in `currency` units (not micros)
  std::string currency = "USD";     // ISO 4217
  StringMap additionalParameters;
};

class AttributionClient {
 public:
  virtual ~AttributionClient() = default;
  /// An in-app event with string values (empty for most of the game's events).
  virtual void SendEvent(std::string_view name, const StringMap& values) = 0;
  virtual void LogAdRevenue(const AdRevenue& revenue) = 0;
  /// The service's host (a setting; empty is the service's default).
  virtual void SetHost(std::string_view host) = 0;
  /// Starts the ad-revenue module (before the first LogAdRevenue).
  virtual void StartAdRevenue() = 0;
};

}  // namespace services
