/*
 * Mirrors the stored sound and vibration settings in two toggles and their on/off icon pairs.
 * Setup copies the store into the view once, on Awake; after that each toggle handler goes the
 * other way, storing the new state, applying it and switching the icons. Closing the popup also
 * offers an interstitial and reloads the banner.
 */
#include "game/ui/SettingPopup.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Toggle.h"
#include "game/core/Data.h"
#include "game/services/SoundManager.h"
#include "game/services/VibrationController.h"
#include "game/ui/SdkCalls.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiSound.h"

LUMORA_COMPONENT(Lumora::Popup::SettingPopup, SettingPopup) {
  using Lumora::Popup::SettingPopup;
  t.Field("toggleSound", &SettingPopup::toggleSound);
  t.Field("toggleVibrate", &SettingPopup::toggleVibrate);
  t.Field("iconSoundOn", &SettingPopup::iconSoundOn);
  t.Field("iconSoundOff", &SettingPopup::iconSoundOff);
  t.Field("iconVibrateOn", &SettingPopup::iconVibrateOn);
  t.Field("iconVibrateOff", &SettingPopup::iconVibrateOff);
  t.Handler("Show", &SettingPopup::Show);
  t.Handler("Hide", &SettingPopup::Hide);
  t.Handler("OnClickToggleSound", &SettingPopup::OnClickToggleSound);
  t.Handler("OnClickToggleVibrate", &SettingPopup::OnClickToggleVibrate);
}

namespace Lumora::Popup {
namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

bool IsOn(const engine::Ref<engine::Toggle>& toggle) {
  const engine::Toggle* t = toggle.Get();
  return t && t->isOn;
}

}  // namespace

void SettingPopup::Awake() { Setup(); }

// Only a stored 1 counts as on. The toggles are set without notifying, because a notification
// would run the click handlers, which write the store and play sounds as if the player had tapped.
void SettingPopup::Setup() {
  const bool sound = Data::GetSoundStatus() == 1;
  const bool vibrate = Data::GetVibrateStatus() == 1;
  if (engine::Toggle* t = toggleSound.Get()) t->SetIsOnWithoutNotify(sound);
  if (engine::Toggle* t = toggleVibrate.Get()) t->SetIsOnWithoutNotify(vibrate);
  SetShown(iconSoundOn, sound);
  SetShown(iconSoundOff, !sound);
  SetShown(iconVibrateOn, vibrate);
  SetShown(iconVibrateOff, !vibrate);
}

void SettingPopup::Show() { gameObject()->SetActive(true); }

void SettingPopup::Hide() {
  UI::PlayUiSound();
  gameObject()->SetActive(false);
  UI::UIManager::Instance()->ShowLoadingInter(false, Data::GetLevel());
  UI::SdkCalls::ReloadBanner();
}

// The toggle has already flipped when this runs, so its isOn is the new state to store. An
// unassigned toggle reads as off.
void SettingPopup::OnClickToggleSound() {
  const bool on = IsOn(toggleSound);
  Data::SetSoundStatus(on ? 1 : 0);
  if (on)
    UI::PlayUiSound();
  else
    SoundManager::Instance()->StopAllSound("");
  SetShown(iconSoundOn, on);
  SetShown(iconSoundOff, !on);
}

// The order matters: the new status is stored, then the controller is told to update, and only
// then is the sample buzz asked for.
void SettingPopup::OnClickToggleVibrate() {
  const bool on = IsOn(toggleVibrate);
  Data::SetVibrateStatus(on ? 1 : 0);
  VibrationController::UpdateVibrateStatus();
  UI::PlayUiSound();
  if (on) VibrationController::VibrateShort();
  SetShown(iconVibrateOn, on);
  SetShown(iconVibrateOff, !on);
}

}  // namespace Lumora::Popup
