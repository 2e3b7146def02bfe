/*
 * Simulates ad mediation with one Unit record per unit id, holding its format, load state, events
 * and view settings. LoadAd fills a unit after a delay, ShowAd spends that fill and takes the one
 * showing_ slot, and EndShow frees the slot and reports the ad hidden. Delayed steps go through
 * Later and look their unit up again by id when they run. showId_ ties each ending to its own
 * show.
 */
#include "platform/services/SimulatedMediation.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/services/MainThreadQueue.h"

namespace services {

std::string_view AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::INTERSTITIAL: return "INTER";
    case AdFormat::REWARDED: return "REWARDED";
    case AdFormat::BANNER: return "BANNER";
    case AdFormat::MREC: return "MREC";
  }
  return "UNKNOWN";
}

namespace {

// The comma expressions store the outcome and return the empty string that means success. A value
// that is not a string falls through to the same error as an unknown word.
std::string ReadOutcome(const nlohmann::json& value, ShowOutcome& out) {
  if (value.is_string()) {
    const std::string s = value.get<std::string>();
    if (s == "watched") return out = ShowOutcome::WATCHED, "";
    if (s == "closed_early") return out = ShowOutcome::CLOSED_EARLY, "";
    if (s == "display_failed") return out = ShowOutcome::DISPLAY_FAILED, "";
  }
  return "expected \"watched\", \"closed_early\" or \"display_failed\", got " + value.dump();
}

std::string ReadSeconds(const nlohmann::json& value, double& out) {
  if (!value.is_number() || value.get<double>() < 0.0) return "expected a number of seconds >= 0, got " + value.dump();
  out = value.get<double>();
  return "";
}

}  // namespace

// Changes a copy and assigns it at the end, so an error halfway leaves config whole. Revenue goes
// through the same check as the times: any number from 0 up.
std::string ApplyMediationSettings(const nlohmann::json& settings, SimulatedMediationConfig& config) {
  if (!settings.is_object()) return "expected an object, got " + settings.dump();
  SimulatedMediationConfig next = config;
  const std::pair<const char*, double*> seconds[] = {{"fill_seconds", &next.fillSeconds},
                                                     {"init_seconds", &next.initSeconds},
                                                     {"ad_seconds", &next.adSeconds},
                                                     {"revenue", &next.revenue}};
  for (const auto& [key, field] : seconds)
    if (auto it = settings.find(key); it != settings.end())
      if (std::string error = ReadSeconds(*it, *field); !error.empty()) return std::string(key) + ": " + error;
  if (auto it = settings.find("online"); it != settings.end()) {
    if (!it->is_boolean()) return "online: expected true or false, got " + it->dump();
    next.online = it->get<bool>();
  }
  if (auto it = settings.find("fail_loads"); it != settings.end()) {
    if (!it->is_number_integer() || it->get<int>() < 0) return "fail_loads: expected a count >= 0, got " + it->dump();
    next.failLoads = it->get<int>();
  }
  const std::pair<const char*, ShowOutcome*> outcomes[] = {{"interstitial_outcome", &next.interstitialOutcome},
                                                           {"rewarded_outcome", &next.rewardedOutcome}};
  for (const auto& [key, field] : outcomes)
    if (auto it = settings.find(key); it != settings.end())
      if (std::string error = ReadOutcome(*it, *field); !error.empty()) return std::string(key) + ": " + error;
  config = next;
  return "";
}

// self_ holds a pointer to this object and dies with it. Later keeps a weak reference to it, so it
// can tell whether the object still exists.
SimulatedMediation::SimulatedMediation(SimulatedMediationConfig config)
    : config_(config), self_(std::make_shared<SimulatedMediation*>(this)) {}

// Hands the live object to the action, which therefore has no need to capture this. If the object
// is gone when the time comes, the action is skipped.
void SimulatedMediation::Later(double seconds, std::function<void(SimulatedMediation&)> action) {
  std::weak_ptr<SimulatedMediation*> weak = self_;
  PostToMainThread(
      [weak, action = std::move(action)] {
        if (auto self = weak.lock()) action(**self);
      },
      seconds);
}

void SimulatedMediation::Initialize(std::string_view, std::string_view, std::function<void()> onInitialized) {
  Later(config_.initSeconds, [onInitialized = std::move(onInitialized)](SimulatedMediation& m) {
    m.initialized_ = true;
    if (onInitialized) onInitialized();
  });
}

// Creates the record on first use, so events, extras or colours can be set before the unit is ever
// loaded. The const queries use find instead and add nothing.
SimulatedMediation::Unit& SimulatedMediation::UnitFor(std::string_view unitId) {
  auto it = units_.find(unitId);
  if (it == units_.end()) it = units_.emplace(std::string(unitId), Unit{}).first;
  return it->second;
}

void SimulatedMediation::SetUnitEvents(std::string_view unitId, AdUnitEvents events) {
  UnitFor(unitId).events = std::move(events);
}

void SimulatedMediation::LoadAd(AdFormat format, std::string_view unitId) {
  Unit& unit = UnitFor(unitId);
  unit.format = format;
  // A unit holds one fill at a time. A repeated request while loading or loaded is ignored, adds
  // no entry to loadRequests and raises no event.
  if (unit.loading || unit.loaded) return;
  unit.loadRequests.push_back(engine::Time::UnscaledTimeSinceStart());
  unit.loading = true;
  const bool fail = !config_.online || config_.failLoads > 0;
  // Counts down for online loads alone. With failLoads at 1 an offline load fails and leaves it at
  // 1; the next online load fails and brings it to 0, and the one after fills.
  if (config_.online && fail) --config_.failLoads;
  Later(config_.fillSeconds, [id = std::string(unitId), fail](SimulatedMediation& m) {
    Unit& u = m.UnitFor(id);
    // State is updated before the events, so a handler can call ShowAd after a fill, or LoadAd
    // again after a failure.
    u.loading = false;
    u.loaded = !fail;
    if (fail) {
      if (u.events.onLoadFailed) u.events.onLoadFailed(204);  // no fill
    } else if (u.events.onLoaded) {
      u.events.onLoaded();
    }
  });
}

bool SimulatedMediation::IsReady(std::string_view unitId) const {
  auto it = units_.find(unitId);
  return it != units_.end() && it->second.loaded;
}

std::vector<double> SimulatedMediation::LoadRequestTimes(std::string_view unitId) const {
  auto it = units_.find(unitId);
  return it == units_.end() ? std::vector<double>{} : it->second.loadRequests;
}

void SimulatedMediation::ShowAd(std::string_view unitId, std::string_view placement) {
  Unit& unit = UnitFor(unitId);
  // The unit's format comes from its latest LoadAd or CreateAdView, and decides which configured
  // outcome applies.
  const ShowOutcome outcome =
      unit.format == AdFormat::REWARDED ? config_.rewardedOutcome : config_.interstitialOutcome;
  if (!unit.loaded || !showing_.empty() || outcome == ShowOutcome::DISPLAY_FAILED) {
    // A refused show spends the fill as well, also when another ad was in the way, so the unit
    // needs a new LoadAd before the next try.
    unit.loaded = false;
    Later(0.0, [id = std::string(unitId)](SimulatedMediation& m) {
      if (auto& f = m.UnitFor(id).events.onDisplayFailed) f();
    });
    return;
  }
  unit.loaded = false;
  ++displayed_[static_cast<int>(unit.format)];
  showing_ = std::string(unitId);
  const uint64_t showId = ++showId_;
  // An ad closed early runs half its time: with adSeconds at 30 it ends after 15.
  const double seconds = outcome == ShowOutcome::CLOSED_EARLY ? config_.adSeconds / 2.0 : config_.adSeconds;
  showEndsAt_ = engine::Time::UnscaledTimeSinceStart() + seconds;
  AdImpression impression{"AppLovin", showing_, unit.format, std::string(placement), config_.revenue};
  // The impression was copied at show time and so keeps its placement and revenue. The unit is
  // looked up by id on delivery, so handlers replaced since then are the ones called.
  Later(0.0, [id = showing_, impression](SimulatedMediation& m) {
    const AdUnitEvents& events = m.UnitFor(id).events;
    if (events.onDisplayed) events.onDisplayed();
    if (events.onRevenuePaid) m.UnitFor(id).events.onRevenuePaid(impression);
  });
  watched_ = false;
  // A reward needs both a rewarded unit and the watched outcome. When the time is up the ad closes
  // by itself, or with closeByPlayer pays its reward and stays up; that flag is read when the
  // timer fires.
  Later(seconds, [showId, rewarded = outcome == ShowOutcome::WATCHED && unit.format == AdFormat::REWARDED](
                     SimulatedMediation& m) {
    if (m.config_.closeByPlayer) m.FinishWatching(showId, rewarded);
    else m.EndShow(showId, rewarded);
  });
}

// Ends the show only if its id is current and the slot is taken, so a timer left over from an ad
// the player closed does nothing. The reward is reported before onHidden.
void SimulatedMediation::EndShow(uint64_t showId, bool rewarded) {
  if (showId != showId_ || showing_.empty()) return;
  // The slot is freed before the handlers run, so onHidden can show another ad right away. The id
  // lives on in the local copy.
  const std::string id = std::move(showing_);
  showing_.clear();
  if (rewarded) {
    ++rewardsPaid_;
    if (auto& f = UnitFor(id).events.onRewardReceived) f();
  }
  if (auto& f = UnitFor(id).events.onHidden) f();
}

// Pays the reward but leaves the slot taken, so onHidden waits for CloseShowingAd. watched_ keeps
// the payment to once per show.
void SimulatedMediation::FinishWatching(uint64_t showId, bool rewarded) {
  if (showId != showId_ || showing_.empty() || watched_) return;
  watched_ = true;
  if (rewarded) {
    ++rewardsPaid_;
    if (auto& f = UnitFor(showing_).events.onRewardReceived) f();
  }
}

// Passes false because closing never earns the reward: with closeByPlayer it was already paid by
// FinishWatching if the time had run out, and a close before that forfeits it.
void SimulatedMediation::CloseShowingAd() { EndShow(showId_, false); }

// With no ad up, showing_ is empty and finds no unit unless one has an empty id, so INTERSTITIAL
// is just a fallback; check that an ad is showing first.
AdFormat SimulatedMediation::ShowingFormat() const {
  auto it = units_.find(showing_);
  return it == units_.end() ? AdFormat::INTERSTITIAL : it->second.format;
}

// The format test leaves out full-screen units, even if SetAdViewVisible was called on them.
std::vector<std::pair<std::string, AdFormat>> SimulatedMediation::VisibleAdViews() const {
  std::vector<std::pair<std::string, AdFormat>> out;
  for (const auto& [id, unit] : units_)
    if (unit.visible && (unit.format == AdFormat::BANNER || unit.format == AdFormat::MREC)) out.emplace_back(id, unit.format);
  return out;
}

// Never negative: an ad waiting for the player to close it reports 0.
double SimulatedMediation::ShowingSecondsLeft() const {
  if (showing_.empty()) return 0.0;
  const double left = showEndsAt_ - engine::Time::UnscaledTimeSinceStart();
  return left > 0.0 ? left : 0.0;
}

// Starts the first load as well. Visibility is separate and changes through SetAdViewVisible.
void SimulatedMediation::CreateAdView(AdFormat format, std::string_view unitId, AdPosition) {
  Unit& unit = UnitFor(unitId);
  unit.format = format;
  LoadAd(format, unitId);
}

void SimulatedMediation::SetAdViewVisible(std::string_view unitId, bool visible) { UnitFor(unitId).visible = visible; }

bool SimulatedMediation::IsAdViewVisible(std::string_view unitId) const {
  auto it = units_.find(unitId);
  return it != units_.end() && it->second.visible;
}

void SimulatedMediation::SetExtraParameter(std::string_view unitId, std::string_view key, std::string_view value) {
  UnitFor(unitId).extras[std::string(key)] = std::string(value);
}

// An unknown unit and an unset key both give an empty string, the same as a value set to empty.
std::string SimulatedMediation::ExtraParameter(std::string_view unitId, std::string_view key) const {
  auto it = units_.find(unitId);
  if (it == units_.end()) return "";
  auto e = it->second.extras.find(key);
  return e == it->second.extras.end() ? "" : e->second;
}

void SimulatedMediation::SetMediatedNetworkConsent(std::string_view network, bool consent,
                                                   std::string_view messageVersion, bool californiaConsent) {
  // Kept as one readable line per network, the latest call replacing the earlier one: consent
  // true, version "2" and californiaConsent false give "consent=1 version=2 ccpa=0".
  networkConsent_[std::string(network)] = "consent=" + std::string(consent ? "1" : "0") + " version=" +
                                          std::string(messageVersion) + " ccpa=" + (californiaConsent ? "1" : "0");
}

std::string SimulatedMediation::MediatedNetworkConsent(std::string_view network) const {
  auto it = networkConsent_.find(network);
  return it == networkConsent_.end() ? "" : it->second;
}

void SimulatedMediation::SetAdViewBackgroundColor(std::string_view unitId, float r, float g, float b, float a) {
  float* bg = UnitFor(unitId).background;
  bg[0] = r;
  bg[1] = g;
  bg[2] = b;
  bg[3] = a;
}

// A unit not seen yet counts as opaque, 1.0.
float SimulatedMediation::BackgroundAlpha(std::string_view unitId) const {
  auto it = units_.find(unitId);
  return it == units_.end() ? 1.0f : it->second.background[3];
}

void SimulatedMediation::ShowMediationDebugger() { engine::Log::Info("mediation: the mediation debugger is not available on desktop"); }

}  // namespace services
