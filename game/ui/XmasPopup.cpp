/*
 * The popup shows and hides by toggling its own object; its three methods are registered by name
 * as handlers.
 */
#include "game/ui/XmasPopup.h"

#include "engine/content/Reflect.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiSound.h"

LUMORA_COMPONENT(Lumora::Popup::XmasPopup, XmasPopup) {
  using Lumora::Popup::XmasPopup;
  t.Handler("Show", &XmasPopup::Show);
  t.Handler("ClickButtonClose", &XmasPopup::ClickButtonClose);
  t.Handler("ClickButtonPlay", &XmasPopup::ClickButtonPlay);
}

namespace Lumora::Popup {

void XmasPopup::Show() { gameObject()->SetActive(true); }

void XmasPopup::ClickButtonClose() {
  UI::PlayUiSound();
  gameObject()->SetActive(false);
}

void XmasPopup::ClickButtonPlay() {
  UI::PlayUiSound();
  // Closed first, so the popup is already inactive when the level select is requested.
  gameObject()->SetActive(false);
  UI::UIManager::Instance()->ShowSelectLevelXmas();
}

}  // namespace Lumora::Popup
