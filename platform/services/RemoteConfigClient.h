// RemoteConfigClient: the remote-configuration side of the analytics service — defaults,
// fetch with a cache age, activate, typed value reads, the last fetch's status. The
// simulated client (SimulatedRemoteConfig.h) stands behind it on desktop and in tests.
//
//   client.Fetch(0.0, [&](bool ok) { client.Activate([&] { double v = client.GetValue("ads_interval").number; }); });
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace services {

enum class FetchStatus { SUCCESS, FAILURE, FAILURE_THROTTLED, PENDING };

/// A remote value read three ways, as the service does; an unknown key reads 0, false, "".
struct RemoteValue {
  double number = 0.0;
  bool boolean = false;
  std::string text;
};

class RemoteConfigClient {
 public:
  virtual ~RemoteConfigClient() = default;
  /// What a key reads before any fetched value was activated: key → number, boolean or text.
  virtual void SetDefaults(const nlohmann::json& defaults) = 0;
  /// `done` gets whether the fetch succeeded, on the main thread.
  virtual void Fetch(double cacheAgeSeconds, std::function<void(bool success)> done) = 0;
  /// Makes the last fetched values the ones read; `done` runs on the main thread.
  virtual void Activate(std::function<void()> done) = 0;
  virtual RemoteValue GetValue(std::string_view key) const = 0;
  virtual FetchStatus LastFetchStatus() const = 0;
  /// Unscaled seconds since start when the last successful fetch completed.
  virtual double LastFetchTime() const = 0;
  /// Unscaled seconds since start until which fetches are refused.
  virtual double ThrottledEndTime() const = 0;
};

}  // namespace services
