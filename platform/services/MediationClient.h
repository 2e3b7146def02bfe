// MediationClient: the mediation SDK as the game's ad layer uses it — initialise with a key
// and a user, consent flags, and per ad unit: load, is-ready, show, with the unit's life-cycle
// events. SimulatedMediation.h stands behind it on desktop and in tests; a phone build puts
// the real SDK's bindings behind the same interface. Every event arrives on the main thread.
//
//   client.SetUnitEvents(unitId, {.onLoaded = [] { ... }, .onHidden = [] { ... }});
//   client.Initialize(sdkKey, "USER_ID", [] { client.LoadAd(AdFormat::INTERSTITIAL, unitId); });
//   if (client.IsReady(unitId)) client.ShowAd(unitId, "inter");
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace services {

enum class AdFormat { INTERSTITIAL, REWARDED, BANNER, MREC };
/// The SDK's own spelling of a format ("INTER", "REWARDED", "BANNER", "MREC").
std::string_view AdFormatName(AdFormat format);

/// What a paid impression reports.
struct AdImpression {
  std::string networkName;  // the ad source that was paid
  std::string adUnitId;
  AdFormat format = AdFormat::INTERSTITIAL;
  std::string placement;
  double revenue = 0.0;     // USD, not micros
};

struct AdUnitEvents {
  std::function<void()> onLoaded;
  std::function<void(int errorCode)> onLoadFailed;
  std::function<void()> onDisplayed;
  std::function<void()> onDisplayFailed;
  std::function<void()> onHidden;
  std::function<void()> onClicked;
  std::function<void()> onRewardReceived;
  std::function<void(const AdImpression&)> onRevenuePaid;
};

/// Where a banner or MREC sits on the screen.
enum class AdPosition { TOP_CENTER, CENTERED, BOTTOM_CENTER };

class MediationClient {
 public:
  virtual ~MediationClient() = default;

  virtual void SetHasUserConsent(bool consent) = 0;
  virtual void SetDoNotSell(bool doNotSell) = 0;
  /// One mediated network's own consent calls: its data-protection consent with the
  /// consent message's version, and its California-privacy consent.
  virtual void SetMediatedNetworkConsent(std::string_view network, bool consent, std::string_view messageVersion,
                                         bool californiaConsent) = 0;
  /// `onInitialized` runs once the SDK is up.
  virtual void Initialize(std::string_view sdkKey, std::string_view userId, std::function<void()> onInitialized) = 0;
  virtual bool IsInitialized() const = 0;

  /// Replaces the listeners of one unit.
  virtual void SetUnitEvents(std::string_view unitId, AdUnitEvents events) = 0;
  virtual void LoadAd(AdFormat format, std::string_view unitId) = 0;
  virtual bool IsReady(std::string_view unitId) const = 0;
  /// A full-screen unit (interstitial, rewarded); an unready unit reports a failed display.
  virtual void ShowAd(std::string_view unitId, std::string_view placement) = 0;

  /// Banners and MRECs: made once at a position, then shown and hidden.
  virtual void CreateAdView(AdFormat format, std::string_view unitId, AdPosition position) = 0;
  virtual void SetAdViewVisible(std::string_view unitId, bool visible) = 0;
  virtual bool IsAdViewVisible(std::string_view unitId) const = 0;
  /// An extra parameter of a unit's requests ("adaptive_banner" = "true").
  virtual void SetExtraParameter(std::string_view unitId, std::string_view key, std::string_view value) = 0;
  /// The colour behind a banner's ad (linear RGBA 0..1; all 0 is fully transparent).
  virtual void SetAdViewBackgroundColor(std::string_view unitId, float r, float g, float b, float a) = 0;
  /// The height of an adaptive banner for a width, both in density-independent pixels.
  virtual float GetAdaptiveBannerHeight(float width) const = 0;

  virtual void ShowMediationDebugger() = 0;
};

}  // namespace services
