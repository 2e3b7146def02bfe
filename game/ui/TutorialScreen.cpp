/*
 * Handles the start button: plays the UI sound, hides the panel and records the start through
 * Data::SetTutorial.
 */
#include "game/ui/TutorialScreen.h"

#include "engine/content/Reflect.h"
#include "game/core/Data.h"
#include "game/ui/UiSound.h"

LUMORA_COMPONENT(Lumora::UI::TutorialScreen, TutorialScreen) {
  t.Handler("ClickStart", &Lumora::UI::TutorialScreen::ClickStart);
}

namespace Lumora::UI {

void TutorialScreen::ClickStart() {
  PlayUiSound();
  gameObject()->SetActive(false);
  Data::SetTutorial();
}

}  // namespace Lumora::UI
