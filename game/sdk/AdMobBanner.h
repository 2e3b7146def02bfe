// AdMobBanner: the collapsible banner of the ad network, used instead of the mediation
// banner when the remote switch "show_collap_ad" is on (the master switch "hien_qc" does
// not apply to it). The ad layer allows it (SetLoad) when it starts; the screens then ask
// for a reload whenever a screen that shows it opens. Loads are at least
// "time_reload_collap_ad" seconds of real time apart: a reload asked for sooner is ignored,
// and nothing reloads by itself when the wait is over.
//
//   AdMobBanner::Instance()->ReloadBanner();
#pragma once

#include <memory>
#include <string>

#include "engine/routine/Routine.h"
#include "game/core/Singleton.h"
#include "platform/services/AdNetworkClient.h"

namespace TessaroSDK {

class AdMobBanner : public Lumora::TS_Singleton<AdMobBanner> {
 public:
  // Settings (the scene's, else "Sdk/SdkSettings"); only the Android unit is used.
  std::string ANDROID_AD_UNIT_ID;
  std::string IOS_AD_UNIT_ID;
  /// The ad network's published test unit for banners, used when IsDebug.
  std::string TEST_AD_UNIT_ID;
  /// Use the test unit instead of ANDROID_AD_UNIT_ID.
  bool IsDebug = false;
  /// Requests carry no request identifier.
  bool isAuto = true;

  void Awake() override;
  void OnDestroy() override;

  /// Allows loads; the first load waits for the next ReloadBanner.
  void SetLoad();
  /// Loads a banner if a load is allowed now.
  void ReloadBanner();
  void LoadAd();
  void CreateBannerView();
  void DestroyBannerView();

  /// A reload is allowed now.
  bool CanShow() const { return canShow; }
  /// The banner view exists and holds a loaded ad.
  bool IsShowing() const { return _bannerView && loaded_; }
  const std::string& AdUnitId() const { return _adUnitId; }

 private:
  engine::Routine ReloadTimer();
  void LogAdImpression(const services::AdValue& value);

  std::string _adUnitId;
  bool canShow = false;
  bool loaded_ = false;
  std::shared_ptr<services::BannerView> _bannerView;
};

}  // namespace TessaroSDK
