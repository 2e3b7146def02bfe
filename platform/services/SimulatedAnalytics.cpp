/*
 * Turns analytics calls into journal records, behind the same gate a game would meet with a live
 * service. CheckDependencies must first answer AVAILABLE, then Initialize opens the gate, and from
 * then on LogEvent checks names and writes to the journal. Calls out of that order are logged as
 * warnings and have no other effect.
 */
#include "platform/services/SimulatedAnalytics.h"

#include <string>
#include <type_traits>

#include "engine/core/Log.h"
#include "platform/services/EventJournal.h"
#include "platform/services/MainThreadQueue.h"

namespace services {

std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::AVAILABLE: return "Available";
    case DependencyStatus::UNAVAILABLE_DISABLED: return "UnavailableDisabled";
    case DependencyStatus::UNAVAILABLE_MISSING: return "UnavailableMissing";
    case DependencyStatus::UNAVAILABLE_UPDATE_REQUIRED: return "UnavailableUpdateRequired";
    case DependencyStatus::UNAVAILABLE_OTHER: return "UnavailableOther";
  }
  return "UnavailableOther";
}

// Letters are tested by ASCII range, so the result does not depend on the locale. "level_1"
// passes; "1level", "a-b" and a name of 41 characters do not.
bool IsValidAnalyticsName(std::string_view name) {
  if (name.empty() || name.size() > 40) return false;
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!letter(name.front())) return false;
  for (char c : name)
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
  return true;
}

SimulatedAnalytics::SimulatedAnalytics(EventJournal& journal, SimulatedAnalyticsConfig config)
    : journal_(journal), config_(config) {}

void SimulatedAnalytics::CheckDependencies(std::function<void(DependencyStatus)> done) {
  const DependencyStatus status = config_.dependencies;
  PostToMainThread(
      [this, alive = std::weak_ptr<int>(lifetime_), status, done = std::move(done)] {
        if (alive.expired()) return;  // the client went away with its services
        // Set before done runs, so the callback itself can call Initialize and succeed. A later
        // check with another status clears this again, but ready_ stays set.
        checkedAvailable_ = status == DependencyStatus::AVAILABLE;
        if (done) done(status);
      },
      config_.checkSeconds);
}

bool SimulatedAnalytics::Initialize() {
  if (!checkedAvailable_) {
    engine::Log::Warning("analytics: cannot initialise before a dependency check answered Available");
    return false;
  }
  ready_ = true;
  return true;
}

void SimulatedAnalytics::LogEvent(std::string_view name) { LogEvent(name, {}); }

// A bad event name drops the whole event, while a bad parameter name costs just that parameter.
void SimulatedAnalytics::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
  if (!ready_) {
    engine::Log::Warning("analytics: event \"" + std::string(name) + "\" sent before the service was ready; dropped");
    return;
  }
  if (!IsValidAnalyticsName(name)) {
    engine::Log::Warning("analytics: \"" + std::string(name) +
                         "\" is not a valid event name (1 to 40 letters, digits or _, starting with a letter); dropped");
    return;
  }
  Json params = Json::object();
  for (const AnalyticsParameter& p : parameters) {
    if (!IsValidAnalyticsName(p.name)) {
      engine::Log::Warning("analytics: event \"" + std::string(name) + "\": parameter \"" + p.name +
                           "\" has an invalid name; left out");
      continue;
    }
    // visit stores the value under its own type, so numbers stay numbers in the JSON. If a name
    // occurs twice, the last value wins.
    std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
  }
  journal_.Record(RecordedEvent{std::string(kAnalyticsService), std::string(name), Json{{"params", std::move(params)}}});
}

}  // namespace services
