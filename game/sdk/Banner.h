// Banner: the mediation SDK's banner at the bottom of the screen. It sits on the
// MediationManager object and is created, hidden, when the mediation SDK starts (unless the
// remote switch "show_collap_ad" picks the collapsible banner instead); before that showing
// and hiding do nothing. A click on it suppresses the next resume interstitial.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "platform/services/MediationClient.h"

namespace TessaroSDK {

class Banner : public engine::Component {
 public:
  /// Takes MediationManager::BANNER_ID and creates the banner, hidden, at `position`; an
  /// empty identifier leaves it off for this launch, with a warning.
  void InitializeBannerAds(bool isAdaptive, services::AdPosition position);
  void ShowBanner(bool isEnable);
  /// The adaptive banner's height for the full screen width, density-independent pixels.
  float GetBannerHeight() const;
  bool IsStarted() const { return _isInit; }
  /// The banner is on screen now.
  bool IsVisible() const;

 private:
  std::string _bannerAdUnitId;
  bool _isInit = false;
};

}  // namespace TessaroSDK
