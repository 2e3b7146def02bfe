// AnalyticsClient: the analytics service as the game's SDK layer uses it. The simulated
// client (SimulatedAnalytics.h) stands behind it on desktop and in tests; a phone build puts
// the real service's bindings behind the same interface.
//
//   client.CheckDependencies([](DependencyStatus s) { ... });   // answered on the main thread
//   if (client.Initialize()) client.LogEvent("start_level_007");
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace services {

/// What the service needs on this device, as its dependency check reports it.
enum class DependencyStatus {
  AVAILABLE,
  UNAVAILABLE_DISABLED,         // the needed system service is switched off
  UNAVAILABLE_MISSING,          // not installed
  UNAVAILABLE_UPDATE_REQUIRED,  // installed but too old
  UNAVAILABLE_OTHER,
};
std::string_view DependencyStatusName(DependencyStatus status);

/// One named event parameter: text, whole number or number, as the service stores them.
struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, int64_t, double> value;
};

class AnalyticsClient {
 public:
  virtual ~AnalyticsClient() = default;

  /// Checks what the service needs; `done` gets the result later, always on the main thread.
  virtual void CheckDependencies(std::function<void(DependencyStatus)> done) = 0;
  /// Makes the service usable (after an AVAILABLE check). False when it cannot start.
  virtual bool Initialize() = 0;
  /// Whether it was initialised and takes events.
  virtual bool IsReady() const = 0;

  /// Event names: 1 to 40 letters, digits or '_', starting with a letter. Events sent before
  /// the service is ready, or with an invalid name, are dropped with a warning.
  virtual void LogEvent(std::string_view name) = 0;
  virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) = 0;
  /// How long the app may sit idle before a new session begins, seconds of real time.
  virtual void SetSessionTimeout(double seconds) = 0;
};

/// Whether `name` is a valid event or parameter name (the rule above).
bool IsValidAnalyticsName(std::string_view name);

}  // namespace services
