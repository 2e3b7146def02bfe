// AdMobBanner: the collapsible banner of the ad network client, used instead of the
// mediation banner when the remote switch "show_collap_ad" is on. The ad layer allows it
// (SetLoad) when it starts; the screens then ask for a reload whenever a screen that shows
// it opens. Before SetLoad a reload does nothing.
//
//   AdMobBanner::Instance()->ReloadBanner();
#pragma once

#include <string>

#include "game/core/Singleton.h"

namespace TessaroSDK {

class AdMobBanner : public Lumora::TS_Singleton<AdMobBanner> {
 public:
  // Settings of the scene; only the Android unit is used.
  std::string ANDROID_AD_UNIT_ID;
  std::string IOS_AD_UNIT_ID;
  /// Use the ad network's test unit instead of ANDROID_AD_UNIT_ID.
  bool IsDebug = false;
  /// Requests carry no request identifier.
  bool isAuto = true;

  void Awake() override;

  /// Allows loads; the first load waits for the next ReloadBanner.
  void SetLoad();
  /// Loads a banner if a load is allowed now.
  void ReloadBanner();

 private:
  void LoadAd();

  /// A reload is allowed now.
  bool canShow = false;
  bool warnedNoClient_ = false;
};

}  // namespace TessaroSDK
