#include "game/ui/UnlockAvaScreen.h"

#include "engine/content/Reflect.h"
#include "game/ui/NotBuiltYet.h"
#include "game/ui/UIManager.h"

LUMORA_COMPONENT(Lumora::UI::UnlockAvaScreen, UnlockAvaScreen) {
  t.Handler("Hide", &Lumora::UI::UnlockAvaScreen::Hide);
}

namespace Lumora::UI {

void UnlockAvaScreen::Show(int) {
  gameObject()->SetActive(true);
  NotBuiltYet("UnlockAvaScreen.Show (skin portrait and claim panels)");
}

void UnlockAvaScreen::ShowEpic() {
  gameObject()->SetActive(true);
  NotBuiltYet("UnlockAvaScreen.ShowEpic (epic skin draw)");
}

void UnlockAvaScreen::Hide() { UIManager::Instance()->BackToShowWin(); }

}  // namespace Lumora::UI
