/*
 * Activates the PvP search screen's object on Show, while the rival search and ClickBack do no
 * more than report themselves through NotBuiltYet.
 */
#include "game/ui/FindPvpScreen.h"

#include "engine/content/Reflect.h"
#include "game/ui/NotBuiltYet.h"

LUMORA_COMPONENT(Lumora::UI::FindPvpScreen, FindPvpScreen) {
  t.Handler("Show", &Lumora::UI::FindPvpScreen::Show);
  t.Handler("ClickBack", &Lumora::UI::FindPvpScreen::ClickBack);
}

namespace Lumora::UI {

void FindPvpScreen::Show() {
  gameObject()->SetActive(true);
  NotBuiltYet("FindPvpScreen.Show (rival search)");
}

void FindPvpScreen::ClickBack() { NotBuiltYet("FindPvpScreen.ClickBack"); }

}  // namespace Lumora::UI
