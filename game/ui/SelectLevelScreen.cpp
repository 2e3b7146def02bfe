/*
 * Opens and closes the level select by switching its own object on and off, and clears the stored
 * Christmas click on opening. Filling the cells and choosing a level only report that they are not
 * built yet.
 */
#include "game/ui/SelectLevelScreen.h"

#include "engine/content/Reflect.h"
#include "game/core/Data.h"
#include "game/ui/NotBuiltYet.h"
#include "game/ui/UiSound.h"

LUMORA_COMPONENT(SelectLevelScreen, SelectLevelScreen) {
  t.Handler("Show", &SelectLevelScreen::Show);
  t.Handler("ClickBtnBack", &SelectLevelScreen::ClickBtnBack);
  t.Handler("OnSelectLevel", &SelectLevelScreen::OnSelectLevel);
}

void SelectLevelScreen::Show() {
  Lumora::Data::SetClickXmas(0);
  gameObject()->SetActive(true);
  Lumora::UI::NotBuiltYet("SelectLevelScreen.Show (level cells and star bar)");
}

void SelectLevelScreen::ClickBtnBack() {
  Lumora::UI::PlayUiSound();
  gameObject()->SetActive(false);
}

void SelectLevelScreen::OnSelectLevel() { Lumora::UI::NotBuiltYet("SelectLevelScreen.OnSelectLevel"); }
