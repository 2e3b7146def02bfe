// ShopScreen: the skins, bought for coins, drawn at random or unlocked by ads.
// Built so far: the screen itself and its close button back to home; the tabs, cells,
// unlocks and selection come with the shop's own work and warn once until then.
#pragma once

#include "engine/routine/Behaviour.h"

namespace Lumora::UI {

class ShopScreen : public engine::Behaviour {
 public:
  /// Back to the home screen (the screen code stays as it is).
  void ClickClose();
  void ClickUnlockbyMoney();
  void ClickUnlockByAds();
  void ClickShowAdsInter();
};

}  // namespace Lumora::UI
