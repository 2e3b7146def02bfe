// SimulatedRemoteConfig: our own stand-in for remote configuration. It serves the values of
// a server file (or of services.json's "remote_values"); a fetch succeeds after a set time
// unless the simulation is offline or told to fail. Every answer arrives on the main thread.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/RemoteConfigClient.h"

namespace services {

struct SimulatedRemoteConfigConfig {
  /// What the server holds: key → number, boolean or text.
  nlohmann::json serverValues = nlohmann::json::object();
  double fetchSeconds = 0.3;  // real time
  bool fetchFails = false;
  bool online = true;
};

/// Applies "remote_values", "fetch_fails", "fetch_seconds" and "online" of a services.json
/// object; other keys are left alone. On a bad value returns the error and changes nothing.
std::string ApplyRemoteConfigSettings(const nlohmann::json& settings, SimulatedRemoteConfigConfig& config);

class SimulatedRemoteConfig final : public RemoteConfigClient {
 public:
  explicit SimulatedRemoteConfig(SimulatedRemoteConfigConfig config = {});

  void SetDefaults(const nlohmann::json& defaults) override { defaults_ = defaults; }
  void Fetch(double cacheAgeSeconds, std::function<void(bool success)> done) override;
  void Activate(std::function<void()> done) override;
  RemoteValue GetValue(std::string_view key) const override;
  FetchStatus LastFetchStatus() const override { return status_; }
  double LastFetchTime() const override { return lastFetchTime_; }
  double ThrottledEndTime() const override { return 0.0; }

  SimulatedRemoteConfigConfig& config() { return config_; }

 private:
  SimulatedRemoteConfigConfig config_;
  nlohmann::json fetched_ = nlohmann::json::object();
  nlohmann::json active_ = nlohmann::json::object();
  nlohmann::json defaults_ = nlohmann::json::object();
  FetchStatus status_ = FetchStatus::PENDING;
  double lastFetchTime_ = 0.0;
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace services
