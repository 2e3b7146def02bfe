/*
 * Finds a button or toggle by the name of a handler bound to it and presses it with a simulated
 * tap. The search goes through UiWorld's list of selectables; the press goes through EventSystem,
 * so a widget in front can take the tap. Pressing by name chains the two and logs which step
 * failed.
 */
#include "engine/ui/UiAutomation.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiWorld.h"

namespace engine::ui {

namespace {
bool Binds(const Selectable& s, std::string_view handler) {
  if (const auto* b = dynamic_cast<const Button*>(&s)) return HasHandler(b->onClick, handler);
  if (const auto* t = dynamic_cast<const Toggle*>(&s)) return HasHandler(t->onValueChanged, handler);
  return false;
}
}  // namespace

Selectable* FindPressable(std::string_view handler) {
  std::vector<UiSelectableState> states;
  UiWorld::Current().CollectSelectables(states);
  // The list runs front to back, so the first match is the front-most one.
  for (const UiSelectableState& s : states)
    if (s.visible && s.interactable && Binds(*s.selectable, handler)) return s.selectable;
  return nullptr;
}

bool Press(Selectable& target) {
  glm::vec2 centre(0.0f);
  if (const RectTransform* rt = target.GetComponent<RectTransform>()) {
    const UiLayout& l = rt->Resolve();
    centre = l.frame.ToScreen(l.rect.center());
  } else {
    // Without a RectTransform of its own the widget takes the centre of the nearest ancestor that
    // has one; if none does, the tap lands at (0, 0).
    for (GameObject* go = target.gameObject()->ParentObject(); go; go = go->ParentObject())
      if (const RectTransform* up = go->GetComponent<RectTransform>()) {
        centre = up->GetWorldRect().center();
        break;
      }
  }
  return EventSystem::Current().Tap(centre) == &target;
}

bool Press(std::string_view handler) {
  Selectable* s = FindPressable(handler);
  if (!s) {
    Log::Warning("press: nothing pressable is bound to \"" + std::string(handler) + "\"");
    return false;
  }
  if (!Press(*s)) {
    Log::Warning("press: \"" + std::string(handler) + "\" on " + UiPath(s->gameObject()) +
                 " is covered; the tap went to what is in front of it");
    return false;
  }
  return true;
}

}  // namespace engine::ui
