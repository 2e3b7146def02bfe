// AdNetworkClient: the ad network that serves the game's app-open ads, the collapsible
// banner and native ads (not the mediation SDK). SimulatedAdNetwork.h stands behind it on
// desktop and in tests; a phone build puts the network's own bindings behind the same
// interface. With SetRaiseEventsOnMainThread(true), the game's choice, every event arrives
// on the main thread.
//
//   client.Initialize([&] {
//     client.LoadAppOpenAd(unitId, {}, [&](std::shared_ptr<AppOpenAd> ad, std::string error) {
//       if (ad && ad->CanShowAd()) { ad->events.onClosed = [] { ... }; ad->Show(); }
//     });
//   });
//   auto banner = client.CreateBannerView(unitId, AdViewPosition::BOTTOM);
//   banner->LoadAd({.extras = {{"collapsible", "bottom"}}});
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace services {

/// A paid impression as the network reports it: micros of the currency unit.
struct AdValue {
  int64_t valueMicros = 0;
  std::string currencyCode = "USD";
};

/// Who served a loaded ad.
struct AdResponseInfo {
  std::string responseId;
  std::string adSourceName;  // the ad source of the winning response ("AdMob Network")
  std::string adSourceId;    // its identifier (a long number as text)
  /// One line for the logs: "{ResponseId: ..., AdSource: ..., AdSourceId: ...}".
  std::string ToString() const;
};

/// A request's extras ("collapsible" = "bottom", "collapsible_request_id" = an id).
struct AdRequest {
  std::map<std::string, std::string, std::less<>> extras;
};

/// The events of one full-screen ad (the app-open ad).
struct FullScreenAdEvents {
  std::function<void(const AdValue&)> onPaid;
  std::function<void()> onImpressionRecorded;
  std::function<void()> onClicked;
  std::function<void()> onOpened;
  std::function<void()> onClosed;
  std::function<void(const std::string& error)> onFailedToOpen;
};

class AppOpenAd {
 public:
  virtual ~AppOpenAd() = default;
  /// The ad is loaded, not destroyed and not shown yet.
  virtual bool CanShowAd() const = 0;
  /// Covers the screen; the events tell how it goes.
  virtual void Show() = 0;
  /// Frees the ad; it cannot show any more and raises no events.
  virtual void Destroy() = 0;
  virtual AdResponseInfo GetResponseInfo() const = 0;
  FullScreenAdEvents events;
};

struct BannerViewEvents {
  std::function<void()> onLoaded;
  std::function<void(const std::string& error)> onLoadFailed;
  std::function<void()> onImpressionRecorded;
  std::function<void()> onClicked;
  std::function<void()> onFullScreenOpened;
  std::function<void()> onFullScreenClosed;
  std::function<void(const AdValue&)> onPaid;
};

enum class AdViewPosition { TOP, BOTTOM };

/// A banner of the anchored adaptive size at the full screen width.
class BannerView {
 public:
  virtual ~BannerView() = default;
  /// Loads an ad into the view (the view shows itself once loaded).
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Destroy() = 0;
  virtual AdResponseInfo GetResponseInfo() const = 0;
  BannerViewEvents events;
};

/// A native ad: parts the game draws itself, and the views it registers so the network can
/// count views and clicks.
class NativeAd {
 public:
  virtual ~NativeAd() = default;
  virtual std::string GetHeadlineText() const = 0;
  virtual std::string GetCallToActionText() const = 0;
  /// Texture names (content image paths) of the icon and the images.
  virtual std::string GetIconTexture() const = 0;
  virtual std::vector<std::string> GetImageTextures() const = 0;
  /// Pixel size of an image texture (width, height); {0, 0} when unknown.
  struct Size {
    int width = 0, height = 0;
  };
  virtual Size GetImageSize(size_t index) const = 0;

  virtual bool RegisterHeadlineTextView(engine::GameObject* view) = 0;
  virtual bool RegisterAdvertiserTextView(engine::GameObject* view) = 0;
  virtual bool RegisterCallToActionView(engine::GameObject* view) = 0;
  virtual bool RegisterIconImageView(engine::GameObject* view) = 0;
  virtual size_t RegisterImageViews(const std::vector<engine::GameObject*>& views) = 0;
  /// The player tapped `view`; a registered one opens the advertiser and raises the
  /// loader's click event.
  virtual void PerformClick(engine::GameObject* view) = 0;

  std::function<void(const AdValue&)> onPaid;
};

struct NativeAdLoadEvents {
  std::function<void(std::shared_ptr<NativeAd>)> onLoaded;
  std::function<void(const std::string& error)> onFailed;
  std::function<void()> onClicked;
};

class AdNetworkClient {
 public:
  virtual ~AdNetworkClient() = default;

  /// Deliver every ad event on the main thread.
  virtual void SetRaiseEventsOnMainThread(bool onMainThread) = 0;
  /// `onReady` runs once the network is up (at once when it already is).
  virtual void Initialize(std::function<void()> onReady) = 0;
  virtual bool IsInitialized() const = 0;

  /// `done` gets the ad, or nullptr and the error.
  virtual void LoadAppOpenAd(std::string_view unitId, const AdRequest& request,
                             std::function<void(std::shared_ptr<AppOpenAd>, std::string error)> done) = 0;
  virtual std::shared_ptr<BannerView> CreateBannerView(std::string_view unitId, AdViewPosition position) = 0;
  virtual void LoadNativeAd(std::string_view unitId, const AdRequest& request, NativeAdLoadEvents events) = 0;
};

}  // namespace services
