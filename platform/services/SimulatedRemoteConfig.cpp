/*
 * Server values reach callers in two steps: a successful Fetch copies them from the config into
 * fetched_, and Activate copies fetched_ into active_. GetValue reads active_ first and defaults_
 * second, so fetched values stay invisible until Activate's posted task has run. Both tasks hold a
 * weak pointer to lifetime_ and do nothing once the object is destroyed.
 */
#include "platform/services/SimulatedRemoteConfig.h"

#include <charconv>

#include "engine/core/Time.h"
#include "platform/services/MainThreadQueue.h"

namespace services {

std::string ApplyRemoteConfigSettings(const nlohmann::json& settings, SimulatedRemoteConfigConfig& config) {
  if (!settings.is_object()) return "expected an object, got " + settings.dump();
  SimulatedRemoteConfigConfig next = config;
  if (auto it = settings.find("remote_values"); it != settings.end()) {
    if (!it->is_object()) return "remote_values: expected an object of key to value, got " + it->dump();
    for (const auto& [key, value] : it->items())
      if (!value.is_number() && !value.is_boolean() && !value.is_string())
        return "remote_values: " + key + ": expected a number, boolean or text, got " + value.dump();
    // Replaces the whole set of server values; keys absent from the new object are dropped, not
    // merged.
    next.serverValues = *it;
  }
  for (const auto& [key, field] : {std::pair{"fetch_fails", &next.fetchFails}, std::pair{"online", &next.online}})
    if (auto it = settings.find(key); it != settings.end()) {
      if (!it->is_boolean()) return std::string(key) + ": expected true or false, got " + it->dump();
      *field = it->get<bool>();
    }
  if (auto it = settings.find("fetch_seconds"); it != settings.end()) {
    // The type test must come first, because get<double>() throws on text.
    if (!it->is_number() || it->get<double>() < 0.0) return "fetch_seconds: expected seconds >= 0, got " + it->dump();
    next.fetchSeconds = it->get<double>();
  }
  config = next;
  return "";
}

SimulatedRemoteConfig::SimulatedRemoteConfig(SimulatedRemoteConfigConfig config) : config_(std::move(config)) {}

void SimulatedRemoteConfig::Fetch(double, std::function<void(bool)> done) {
  status_ = FetchStatus::PENDING;
  PostToMainThread(
      [this, alive = std::weak_ptr<int>(lifetime_), done = std::move(done)] {
        if (alive.expired()) return;
        // Read when the delay ends, so a change made through config() while the fetch is pending
        // decides its outcome. A failure keeps the earlier fetched_ and lastFetchTime_.
        const bool ok = config_.online && !config_.fetchFails;
        status_ = ok ? FetchStatus::SUCCESS : FetchStatus::FAILURE;
        if (ok) {
          fetched_ = config_.serverValues;
          lastFetchTime_ = engine::Time::UnscaledTimeSinceStart();
        }
        if (done) done(ok);
      },
      config_.fetchSeconds);
}

void SimulatedRemoteConfig::Activate(std::function<void()> done) {
  PostToMainThread([this, alive = std::weak_ptr<int>(lifetime_), done = std::move(done)] {
    if (alive.expired()) return;
    // Replaces every active value, so a key missing from the latest fetch falls back to its
    // default. Before any successful fetch this leaves active_ empty.
    active_ = fetched_;
    if (done) done();
  });
}

RemoteValue SimulatedRemoteConfig::GetValue(std::string_view key) const {
  RemoteValue out;
  // An activated value, else the default, else the empty value.
  const nlohmann::json* it = nullptr;
  if (auto a = active_.find(std::string(key)); a != active_.end()) it = &*a;
  else if (auto d = defaults_.find(std::string(key)); d != defaults_.end()) it = &*d;
  if (!it) return out;
  if (it->is_boolean()) {
    out.boolean = it->get<bool>();
    out.number = out.boolean ? 1.0 : 0.0;
    out.text = out.boolean ? "true" : "false";
  } else if (it->is_number()) {
    out.number = it->get<double>();
    out.boolean = out.number != 0.0;
    out.text = it->dump();
  } else if (it->is_string()) {
    out.text = it->get<std::string>();
    // Only the exact text "true" is true: the text "1" gives number 1 but boolean false, while the
    // JSON number 1 gives true.
    out.boolean = out.text == "true";
    // Text that is not a number reads 0, as the service does.
    std::from_chars(out.text.data(), out.text.data() + out.text.size(), out.number);
  }
  return out;
}

}  // namespace services
