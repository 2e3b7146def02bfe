// SimulatedAnalytics: our own stand-in for the analytics service. Its dependency check
// answers what the configuration says after a set delay, on the main thread; events go to
// the event journal (events.jsonl). Deterministic: the delay is counted on the frame clock.
#pragma once

#include <memory>

#include "platform/services/AnalyticsClient.h"

namespace services {

class EventJournal;

struct SimulatedAnalyticsConfig {
  /// What the dependency check answers.
  DependencyStatus dependencies = DependencyStatus::AVAILABLE;
  /// How long the check takes, seconds of real time (0: answered within the frame it was asked).
  double checkSeconds = 0.0;
};

class SimulatedAnalytics final : public AnalyticsClient {
 public:
  SimulatedAnalytics(EventJournal& journal, SimulatedAnalyticsConfig config);

  void CheckDependencies(std::function<void(DependencyStatus)> done) override;
  bool Initialize() override;
  bool IsReady() const override { return ready_; }
  void LogEvent(std::string_view name) override;
  void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override;
  void SetSessionTimeout(double seconds) override { sessionTimeout_ = seconds; }
  double sessionTimeout() const { return sessionTimeout_; }

 private:
  EventJournal& journal_;
  SimulatedAnalyticsConfig config_;
  bool checkedAvailable_ = false;
  bool ready_ = false;
  double sessionTimeout_ = 30.0 * 60.0;  // seconds; the service's own default
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);  // answers posted late see it expired
};

}  // namespace services
