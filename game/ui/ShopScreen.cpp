#include "game/ui/ShopScreen.h"

#include "engine/content/Reflect.h"
#include "game/ui/HomeScreen.h"
#include "game/ui/NotBuiltYet.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiSound.h"

LUMORA_COMPONENT(Lumora::UI::ShopScreen, ShopScreen) {
  using Lumora::UI::ShopScreen;
  t.Handler("ClickClose", &ShopScreen::ClickClose);
  t.Handler("ClickUnlockbyMoney", &ShopScreen::ClickUnlockbyMoney);
  t.Handler("ClickUnlockByAds", &ShopScreen::ClickUnlockByAds);
  t.Handler("ClickShowAdsInter", &ShopScreen::ClickShowAdsInter);
}

namespace Lumora::UI {

void ShopScreen::ClickClose() {
  PlayUiSound();
  gameObject()->SetActive(false);
  if (HomeScreen* home = UIManager::Instance()->homeScreen.Get()) home->gameObject()->SetActive(true);
}

void ShopScreen::ClickUnlockbyMoney() { NotBuiltYet("ShopScreen.ClickUnlockbyMoney"); }
void ShopScreen::ClickUnlockByAds() { NotBuiltYet("ShopScreen.ClickUnlockByAds"); }
void ShopScreen::ClickShowAdsInter() { NotBuiltYet("ShopScreen.ClickShowAdsInter"); }

}  // namespace Lumora::UI
