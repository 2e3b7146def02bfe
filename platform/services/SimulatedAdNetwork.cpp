/*
 * Plays the part of an ad network from a config and a clock: app-open ads, banners and native ads
 * are filled, refused, shown and paid for here. A load decides whether it will fail when it is
 * requested, then hands its answer to Later, which posts it to the main-thread queue and drops it
 * once the network object is gone. A loaded app-open ad goes on to Show, which takes the single
 * showing_ slot until EndAppOpen frees it. Banners stay owned by the network, while native ads
 * belong to their holders and are tracked through weak pointers.
 */
#include "platform/services/SimulatedAdNetwork.h"

#include <set>

#include "engine/core/Time.h"
#include "platform/services/MainThreadQueue.h"

namespace services {

std::string AdResponseInfo::ToString() const {
  return "{ResponseId: " + responseId + ", AdSource: " + adSourceName + ", AdSourceId: " + adSourceId + "}";
}

namespace {

// Response puts this same source pair in what it builds, so app-open ads and banners differ only
// in their responseId.
constexpr const char* kSourceName = "AdMob Network";
constexpr const char* kSourceId = "5450213213286189855";

// The serial is a load count, so ids repeat from run to run: kind "banner" with serial 3 gives
// "sim-banner-3".
AdResponseInfo Response(const char* kind, int serial) {
  return {std::string("sim-") + kind + "-" + std::to_string(serial), kSourceName, kSourceId};
}

// Returns an error text, or an empty string on success. A missing key is a success that leaves out
// at its current value, which is what makes each setting optional; a bad value leaves out
// untouched as well.
std::string ReadNumber(const nlohmann::json& settings, const char* key, double& out) {
  auto it = settings.find(key);
  if (it == settings.end()) return "";
  if (!it->is_number() || it->get<double>() < 0.0)
    return std::string(key) + ": expected a number >= 0, got " + it->dump();
  out = it->get<double>();
  return "";
}

// Int follows the target field: int for the fail counts, int64_t for the revenue. The test is on
// the JSON type, so 2 passes while 2.0 is a float and is refused.
template <class Int>
std::string ReadCount(const nlohmann::json& settings, const char* key, Int& out) {
  auto it = settings.find(key);
  if (it == settings.end()) return "";
  if (!it->is_number_integer() || it->get<int64_t>() < 0)
    return std::string(key) + ": expected a whole number >= 0, got " + it->dump();
  out = static_cast<Int>(it->get<int64_t>());
  return "";
}

std::string ReadFlag(const nlohmann::json& settings, const char* key, bool& out) {
  auto it = settings.find(key);
  if (it == settings.end()) return "";
  if (!it->is_boolean()) return std::string(key) + ": expected true or false, got " + it->dump();
  out = it->get<bool>();
  return "";
}

}  // namespace

// Works on a copy and assigns it back after the last check. With {"app_open_seconds": 2, "online":
// "no"} the copy takes 2.0, then the flag is refused, and config still holds its old
// appOpenSeconds. closeByPlayer has no key here, so it must be set in code.
std::string ApplyAdNetworkSettings(const nlohmann::json& settings, SimulatedAdNetworkConfig& config) {
  if (!settings.is_object()) return "expected an object, got " + settings.dump();
  SimulatedAdNetworkConfig next = config;
  const std::pair<const char*, double*> numbers[] = {{"adnet_init_seconds", &next.initSeconds},
                                                     {"app_open_fill_seconds", &next.appOpenFillSeconds},
                                                     {"app_open_seconds", &next.appOpenSeconds},
                                                     {"banner_fill_seconds", &next.bannerFillSeconds},
                                                     {"native_fill_seconds", &next.nativeFillSeconds}};
  for (const auto& [key, field] : numbers)
    if (std::string e = ReadNumber(settings, key, *field); !e.empty()) return e;
  if (std::string e = ReadCount(settings, "app_open_fail_loads", next.appOpenFailLoads); !e.empty()) return e;
  if (std::string e = ReadCount(settings, "native_fail_loads", next.nativeFailLoads); !e.empty()) return e;
  if (std::string e = ReadCount(settings, "adnet_revenue_micros", next.revenueMicros); !e.empty()) return e;
  if (std::string e = ReadFlag(settings, "app_open_display_fails", next.appOpenDisplayFails); !e.empty()) return e;
  if (std::string e = ReadFlag(settings, "online", next.online); !e.empty()) return e;
  config = next;
  return "";
}

// ---------------------------------------------------------------------------------------

class SimulatedAdNetwork::SimAppOpenAd final : public AppOpenAd, public std::enable_shared_from_this<SimAppOpenAd> {
 public:
  SimAppOpenAd(SimulatedAdNetwork& network, AdResponseInfo response) : network_(&network), response_(std::move(response)) {}
  // An ad is good for one show. This does not look at whether another ad is on screen or displays
  // are set to fail, so Show can still be refused after a true.
  bool CanShowAd() const override { return !destroyed_ && !shown_; }
  void Show() override;
  // Emptying events silences callbacks that are still queued. An ad destroyed while on screen
  // keeps the showing_ slot until its timer or CloseAppOpenAd frees it, and then no onClosed is
  // heard.
  void Destroy() override {
    destroyed_ = true;
    events = {};
  }
  AdResponseInfo GetResponseInfo() const override { return response_; }
  // After this, Show returns at once and raises no event.
  void Detach() { network_ = nullptr; }

 private:
  SimulatedAdNetwork* network_;
  AdResponseInfo response_;
  bool destroyed_ = false;
  bool shown_ = false;
};

void SimulatedAdNetwork::SimAppOpenAd::Show() {
  SimulatedAdNetwork* network = network_;
  if (!network) return;
  // A refused Show leaves shown_ false, so an ad turned away because another was up can be tried
  // again later.
  if (destroyed_ || shown_ || network->showing_ || network->config_.appOpenDisplayFails) {
    const std::string error = destroyed_ ? "the ad was destroyed"
                              : shown_   ? "the ad was already shown"
                              : network->showing_ ? "another ad is on screen"
                                                  : "the ad could not be displayed";
    // The reason is fixed at the time of the call but delivered through the queue. The weak
    // pointer does not keep the ad alive, so an ad released in the meantime hears nothing.
    network->Later(0.0, [weak = weak_from_this(), error] {
      if (auto self = weak.lock(); self && self->events.onFailedToOpen) self->events.onFailedToOpen(error);
    });
    return;
  }
  shown_ = true;
  ++network->appOpenShown_;
  // The slot's shared pointer keeps the ad alive while it is up, even if the game drops its own.
  // shared_from_this needs an ad already owned by a shared_ptr, as LoadAppOpenAd makes it.
  network->showing_ = shared_from_this();
  // Ties the closing timer to this show. If show 1 (4 s) is closed by the player after 1 s and
  // show 2 starts at 2 s, the timer of show 1 fires at 4 s with id 1, no longer matches, and show
  // 2 runs on to 6 s.
  const uint64_t showId = ++network->showId_;
  network->showEndsAt_ = engine::Time::UnscaledTimeSinceStart() + network->config_.appOpenSeconds;
  // Copied now, so changing the config before delivery does not alter this payment. The default
  // 1500 micros are 0.0015 USD.
  const AdValue paid{network->config_.revenueMicros, "USD"};
  network->Later(0.0, [weak = weak_from_this(), paid] {
    auto self = weak.lock();
    if (!self) return;
    // Each handler may destroy the ad; read the events afresh every time.
    if (self->events.onOpened) self->events.onOpened();
    if (self->events.onImpressionRecorded) self->events.onImpressionRecorded();
    if (self->events.onPaid) self->events.onPaid(paid);
  });
  // With closeByPlayer no timer is posted and the ad stays up until CloseAppOpenAd. The raw
  // network pointer relies on Later dropping the action when the network is gone.
  if (!network->config_.closeByPlayer)
    network->Later(network->config_.appOpenSeconds, [network, showId] { network->EndAppOpen(showId); });
}

// ---------------------------------------------------------------------------------------

class SimulatedAdNetwork::SimBannerView final : public BannerView {
 public:
  SimBannerView(SimulatedAdNetwork& network, std::string unitId) : network_(&network) { state.unitId = std::move(unitId); }
  void LoadAd(const AdRequest& request) override;
  // The view stays in the network's list after this, so Banners still reports it while
  // VisibleBanner passes it over.
  void Destroy() override {
    state.destroyed = true;
    state.loaded = false;
    events = {};
  }
  AdResponseInfo GetResponseInfo() const override { return response_; }
  void Detach() { network_ = nullptr; }

  BannerState state;

 private:
  SimulatedAdNetwork* network_;
  AdResponseInfo response_;
};

void SimulatedAdNetwork::SimBannerView::LoadAd(const AdRequest& request) {
  SimulatedAdNetwork* network = network_;
  if (!network || state.destroyed) return;
  state.lastRequest = request;
  // Only the newest load may answer. Two calls within the fill time get serials 1 and 2; when
  // answer 1 arrives loads is already 2, so it is dropped and one set of events is raised.
  const int serial = ++state.loads;
  const bool fail = !network->config_.online;
  // The presence of the key decides; its value is not read.
  const bool collapsible = request.extras.contains("collapsible");
  // Capturing plain this holds because banners_ owns each view for the network's whole life, and
  // Later runs nothing after that.
  network->Later(network->config_.bannerFillSeconds, [this, network, serial, fail, collapsible] {
    if (state.destroyed || serial != state.loads) return;
    // A failed reload leaves loaded and response_ alone, so a banner filled earlier stays visible.
    if (fail) {
      if (events.onLoadFailed) events.onLoadFailed("Network error (offline)");
      return;
    }
    response_ = Response("banner", serial);
    state.loaded = true;
    state.expanded = collapsible;
    if (events.onLoaded) events.onLoaded();
    if (events.onImpressionRecorded) events.onImpressionRecorded();
    if (events.onPaid) events.onPaid({network->config_.revenueMicros, "USD"});
  });
}

// ---------------------------------------------------------------------------------------

class SimulatedAdNetwork::SimNativeAd final : public NativeAd, public std::enable_shared_from_this<SimNativeAd> {
 public:
  SimNativeAd(SimulatedAdNetwork& network, int serial, std::function<void()> onClicked)
      : network_(&network), serial_(serial), onClicked_(std::move(onClicked)) {}
  std::string GetHeadlineText() const override { return "Test Ad: Sky Garden " + std::to_string(serial_); }
  std::string GetCallToActionText() const override { return "INSTALL"; }
  std::string GetIconTexture() const override { return "Img/Ads/NativeIcon"; }
  std::vector<std::string> GetImageTextures() const override { return {"Img/Ads/NativeImage"}; }
  // One image is offered, so any index past 0 gets an empty Size.
  Size GetImageSize(size_t index) const override { return index == 0 ? Size{600, 314} : Size{}; }
  bool RegisterHeadlineTextView(engine::GameObject* view) override { return Register("headline", view); }
  bool RegisterAdvertiserTextView(engine::GameObject* view) override { return Register("advertiser", view); }
  bool RegisterCallToActionView(engine::GameObject* view) override { return Register("call_to_action", view); }
  bool RegisterIconImageView(engine::GameObject* view) override { return Register("icon", view); }
  // Null entries are not counted: {view, null, view} returns 2 while the network is there.
  size_t RegisterImageViews(const std::vector<engine::GameObject*>& views) override {
    size_t n = 0;
    for (engine::GameObject* v : views) n += Register("image", v) ? 1 : 0;
    return n;
  }
  // Raises the click without asking for a registered view; ClickNativeAd comes straight here,
  // while PerformClick first checks that the view was registered.
  void Click() {
    if (onClicked_) onClicked_();
  }
  void PerformClick(engine::GameObject* view) override {
    if (view && registered_.contains(view->Id().index)) Click();
  }
  void Detach() { network_ = nullptr; }

 private:
  // Refuses a null view, or any view once Detach has run. Registering the same view twice adds two
  // lines to the network's log but one entry to registered_, and the impression is still paid once
  // per ad.
  bool Register(const char* role, engine::GameObject* view) {
    if (!view || !network_) return false;
    network_->registrations_.push_back(std::string(role) + ":" + view->name());
    registered_.insert(view->Id().index);
    if (!impressionPaid_) {
      // The first registered view puts the ad on screen: one paid impression, next frame.
      impressionPaid_ = true;
      const AdValue paid{network_->config_.revenueMicros, "USD"};
      network_->Later(0.0, [weak = weak_from_this(), paid] {
        if (auto self = weak.lock(); self && self->onPaid) self->onPaid(paid);
      });
    }
    return true;
  }
  bool impressionPaid_ = false;
  // Holds the index part of the view ids, which PerformClick looks up.
  std::set<uint32_t> registered_;
  SimulatedAdNetwork* network_;
  int serial_;
  std::function<void()> onClicked_;
};

// ---------------------------------------------------------------------------------------

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdNetworkConfig config) : config_(config) {}

// Callers may hold views and native ads longer than the network lives. Detach clears their way
// back, after which a banner's LoadAd does nothing and a native ad's Register returns false.
SimulatedAdNetwork::~SimulatedAdNetwork() {
  if (showing_) showing_->Detach();
  for (auto& b : banners_) b->Detach();
  for (auto& weak : natives_)
    if (auto n = weak.lock()) n->Detach();
}

// The weak pointer to lifetime_ is checked just before the action runs. That is why actions posted
// here may capture the network by raw pointer; posting them directly to the queue would lose this
// guard.
void SimulatedAdNetwork::Later(double seconds, std::function<void()> action) {
  // Events always come through the main-thread queue; SetRaiseEventsOnMainThread only
  // records the game's wish (a real network would otherwise call on its own thread).
  PostToMainThread(
      [alive = std::weak_ptr<int>(lifetime_), action = std::move(action)] {
        if (!alive.expired()) action();
      },
      seconds);
}

// Has three cases: already up, answer through the queue; start-up under way, just join the waiting
// list; first call, join it and start the one timer that answers the whole list.
void SimulatedAdNetwork::Initialize(std::function<void()> onReady) {
  if (initialized_) {
    Later(0.0, std::move(onReady));
    return;
  }
  waitingForInit_.push_back(std::move(onReady));
  if (initializing_) return;
  initializing_ = true;
  Later(config_.initSeconds, [this] {
    initialized_ = true;
    // The list is moved out so the loop does not walk the member while callbacks run. initialized_
    // is already true by then, so a callback that calls Initialize again takes the queued answer
    // above.
    auto waiting = std::move(waitingForInit_);
    waitingForInit_.clear();
    for (auto& f : waiting)
      if (f) f();
  });
}

void SimulatedAdNetwork::LoadAppOpenAd(std::string_view, const AdRequest&,
                                       std::function<void(std::shared_ptr<AppOpenAd>, std::string)> done) {
  const int serial = ++appOpenLoads_;
  const bool fail = !config_.online || config_.appOpenFailLoads > 0;
  // Offline loads fail without using up the count. With appOpenFailLoads at 2, the first two
  // online loads fail and the third fills, even when they overlap, because the count drops at the
  // request.
  if (config_.online && config_.appOpenFailLoads > 0) --config_.appOpenFailLoads;
  Later(config_.appOpenFillSeconds, [this, serial, fail, done = std::move(done)] {
    if (!done) return;
    if (fail) {
      done(nullptr, config_.online ? "No fill." : "Network error (offline)");
      return;
    }
    // The serial counts failed loads too, so after two failures the first ad is "sim-app-open-3".
    done(std::make_shared<SimAppOpenAd>(*this, Response("app-open", serial)), "");
  });
}

bool SimulatedAdNetwork::IsAppOpenShowing() const { return static_cast<bool>(showing_); }

// Stops at 0 when the time has run out, which with closeByPlayer can happen while the ad is still
// up.
double SimulatedAdNetwork::AppOpenSecondsLeft() const {
  if (!showing_) return 0.0;
  const double left = showEndsAt_ - engine::Time::UnscaledTimeSinceStart();
  return left > 0.0 ? left : 0.0;
}

// Ignores a stale id or an empty slot, so a timer and a player's close cannot both end the same
// show.
void SimulatedAdNetwork::EndAppOpen(uint64_t showId) {
  if (!showing_ || showId != showId_) return;
  // The slot is emptied before onClosed, so the handler finds no ad showing and can show the next
  // one. The local pointer keeps the closed ad alive through the call.
  std::shared_ptr<SimAppOpenAd> ad = std::move(showing_);
  showing_.reset();
  if (ad->events.onClosed) ad->events.onClosed();
}

void SimulatedAdNetwork::CloseAppOpenAd() { EndAppOpen(showId_); }

std::shared_ptr<BannerView> SimulatedAdNetwork::CreateBannerView(std::string_view unitId, AdViewPosition) {
  auto view = std::make_shared<SimBannerView>(*this, std::string(unitId));
  banners_.push_back(view);
  return view;
}

// Searches from the newest view back, so of two loaded banners the later one made is returned.
const SimulatedAdNetwork::BannerState* SimulatedAdNetwork::VisibleBanner() const {
  for (auto it = banners_.rbegin(); it != banners_.rend(); ++it)
    if ((*it)->state.loaded && !(*it)->state.destroyed) return &(*it)->state;
  return nullptr;
}

// The pointers lead into views the network owns and stay valid until it is destroyed.
std::vector<const SimulatedAdNetwork::BannerState*> SimulatedAdNetwork::Banners() const {
  std::vector<const BannerState*> out;
  for (const auto& b : banners_) out.push_back(&b->state);
  return out;
}

void SimulatedAdNetwork::CollapseBanner() {
  for (auto& b : banners_) b->state.expanded = false;
}

void SimulatedAdNetwork::LoadNativeAd(std::string_view, const AdRequest&, NativeAdLoadEvents events) {
  ++nativeLoads_;
  const bool fail = !config_.online || config_.nativeFailLoads > 0;
  if (config_.online && config_.nativeFailLoads > 0) --config_.nativeFailLoads;
  Later(config_.nativeFillSeconds, [this, fail, events = std::move(events)] {
    if (fail) {
      if (events.onFailed) events.onFailed(config_.online ? "No fill." : "Network error (offline)");
      return;
    }
    // nativeServed_ counts fills, unlike nativeLoads_, which counts requests: after one failed
    // load the next ad still has number 1 in its headline.
    auto ad = std::make_shared<SimNativeAd>(*this, ++nativeServed_, events.onClicked);
    // Stored before onLoaded, so a click sent from that handler already finds the ad. A weak
    // pointer leaves its lifetime to the receiver.
    natives_.push_back(ad);
    if (events.onLoaded) events.onLoaded(ad);
  });
}

// Matches by address among the ads still alive; an ad from elsewhere is ignored.
void SimulatedAdNetwork::ClickNativeAd(const NativeAd& ad) {
  for (auto& weak : natives_)
    if (auto n = weak.lock(); n && n.get() == &ad) n->Click();
}

std::vector<std::string> SimulatedAdNetwork::NativeRegistrations() const { return registrations_; }

}  // namespace services
