#include "game/ui/SettingPopup.h"

#include "engine/content/Reflect.h"
#include "game/core/Data.h"
#include "game/ui/NotBuiltYet.h"
#include "game/ui/SdkCalls.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiSound.h"

LUMORA_COMPONENT(Lumora::Popup::SettingPopup, SettingPopup) {
  using Lumora::Popup::SettingPopup;
  t.Handler("Show", &SettingPopup::Show);
  t.Handler("Hide", &SettingPopup::Hide);
  t.Handler("OnClickToggleSound", &SettingPopup::OnClickToggleSound);
  t.Handler("OnClickToggleVibrate", &SettingPopup::OnClickToggleVibrate);
}

namespace Lumora::Popup {

void SettingPopup::Show() { gameObject()->SetActive(true); }

void SettingPopup::Hide() {
  UI::PlayUiSound();
  gameObject()->SetActive(false);
  UI::UIManager::Instance()->ShowLoadingInter(false, Data::GetLevel());
  UI::SdkCalls::ReloadBanner();
}

void SettingPopup::OnClickToggleSound() { UI::NotBuiltYet("SettingPopup.OnClickToggleSound"); }
void SettingPopup::OnClickToggleVibrate() { UI::NotBuiltYet("SettingPopup.OnClickToggleVibrate"); }

}  // namespace Lumora::Popup
