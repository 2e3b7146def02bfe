// SimulatedAdNetwork: our own stand-in for the ad network behind app-open ads, the
// collapsible banner and native ads. Loads fill after a set time of real time (or fail, as
// configured or while offline); an app-open ad stays up for a set time and then closes, or,
// with closeByPlayer (the window's overlays), until the player closes it. Every event is
// delivered on the main-thread queue, deterministic on the fixed frame clock.
//
//   SimulatedAdNetworkConfig config;        // or services.json, see ApplyAdNetworkSettings
//   config.appOpenFillSeconds = 3.0;        // an app-open ad that comes late
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/AdNetworkClient.h"

namespace services {

struct SimulatedAdNetworkConfig {
  double initSeconds = 0.3;         // real time until the network is up
  double appOpenFillSeconds = 1.0;  // real time from a load to its answer
  int appOpenFailLoads = 0;         // the next this many app-open loads fail
  bool appOpenDisplayFails = false;  // showing an app-open ad fails
  double appOpenSeconds = 4.0;      // real time an app-open ad stays up
  double bannerFillSeconds = 0.5;
  double nativeFillSeconds = 1.0;
  int nativeFailLoads = 0;          // the next this many native loads fail
  int64_t revenueMicros = 1500;     // paid per impression, micros of USD
  bool online = true;               // offline every load fails
  /// A shown ad ends only when the player closes it (CloseAppOpenAd), not by its timer.
  bool closeByPlayer = false;
};

/// Applies "adnet_init_seconds", "app_open_fill_seconds", "app_open_fail_loads",
/// "app_open_display_fails", "app_open_seconds", "banner_fill_seconds",
/// "native_fill_seconds", "native_fail_loads", "adnet_revenue_micros" and "online"; other
/// keys are left alone. On a bad value returns the error and leaves `config` as it was.
std::string ApplyAdNetworkSettings(const nlohmann::json& settings, SimulatedAdNetworkConfig& config);

class SimulatedAdNetwork final : public AdNetworkClient {
 public:
  explicit SimulatedAdNetwork(SimulatedAdNetworkConfig config = {});
  ~SimulatedAdNetwork() override;

  void SetRaiseEventsOnMainThread(bool onMainThread) override { mainThreadEvents_ = onMainThread; }
  void Initialize(std::function<void()> onReady) override;
  bool IsInitialized() const override { return initialized_; }
  void LoadAppOpenAd(std::string_view unitId, const AdRequest& request,
                     std::function<void(std::shared_ptr<AppOpenAd>, std::string)> done) override;
  std::shared_ptr<BannerView> CreateBannerView(std::string_view unitId, AdViewPosition position) override;
  void LoadNativeAd(std::string_view unitId, const AdRequest& request, NativeAdLoadEvents events) override;

  // What the simulation shows, for the window's overlays, the dump and tests.
  /// An app-open ad covers the screen.
  bool IsAppOpenShowing() const;
  /// Seconds of real time left before the shown app-open ad closes by itself (0: none up).
  double AppOpenSecondsLeft() const;
  /// The player closes the app-open ad now.
  void CloseAppOpenAd();
  int AppOpenShownCount() const { return appOpenShown_; }
  int AppOpenLoadCount() const { return appOpenLoads_; }
  /// The banner view on screen (loaded, not destroyed), or nullptr.
  struct BannerState {
    std::string unitId;
    AdRequest lastRequest;
    bool loaded = false;
    bool destroyed = false;
    bool expanded = false;  // a collapsible banner opens expanded until the player collapses it
    int loads = 0;
  };
  const BannerState* VisibleBanner() const;
  /// Every banner view made, oldest first.
  std::vector<const BannerState*> Banners() const;
  /// The player collapses the expanded collapsible banner.
  void CollapseBanner();
  int NativeLoadCount() const { return nativeLoads_; }
  /// The player taps a native ad's view: its loader hears the click.
  void ClickNativeAd(const NativeAd& ad);
  /// The views registered with native ads so far, as "role:object name".
  std::vector<std::string> NativeRegistrations() const;

  SimulatedAdNetworkConfig& config() { return config_; }

 private:
  class SimAppOpenAd;
  class SimBannerView;
  class SimNativeAd;
  void Later(double seconds, std::function<void()> action);
  void EndAppOpen(uint64_t showId);

  SimulatedAdNetworkConfig config_;
  bool initialized_ = false;
  bool initializing_ = false;
  bool mainThreadEvents_ = false;
  std::vector<std::function<void()>> waitingForInit_;
  int appOpenLoads_ = 0;
  int appOpenShown_ = 0;
  int nativeLoads_ = 0;
  int nativeServed_ = 0;
  std::shared_ptr<SimAppOpenAd> showing_;
  uint64_t showId_ = 0;
  double showEndsAt_ = 0.0;  // unscaled time
  std::vector<std::shared_ptr<SimBannerView>> banners_;
  std::vector<std::weak_ptr<SimNativeAd>> natives_;
  std::vector<std::string> registrations_;
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace services
