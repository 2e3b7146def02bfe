/*
 * Registers the handlers that toggles, buttons and pointer input call by name in these tests,
 * tying each "Component.Method" binding string to a member function.
 */
#include "engine/content/Reflect.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace uitest {

LUMORA_COMPONENT(HomeScreen, HomeScreen) {
  t.Handler("ClickStartGame", &HomeScreen::ClickStartGame);
  t.Handler("ClickShop", &HomeScreen::ClickShop);
}

LUMORA_COMPONENT(ToggleRecorder, ToggleRecorder) { t.Handler("OnToggle", &ToggleRecorder::OnToggle); }

LUMORA_COMPONENT(ListenInput, ListenInput) {
  t.Handler("OnPointerDown", &ListenInput::OnPointerDown);
  t.Handler("OnPointerUp", &ListenInput::OnPointerUp);
}

}  // namespace uitest
