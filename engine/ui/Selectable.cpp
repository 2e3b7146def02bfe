/*
 * Holds the press state and the interactable test shared by clickable widgets, and runs their
 * bound handlers with Sender() set to the widget that fired.
 */
#include "engine/ui/Selectable.h"

#include "engine/content/Reflect.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

namespace {
Selectable* currentSender = nullptr;
}  // namespace

LUMORA_COMPONENT(Selectable, Selectable) { t.Field("interactable", &Selectable::interactable); }

bool Selectable::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && !IsDestroying() && CanvasGroup::Resolve(*gameObject()).interactable;
}

Selectable* Selectable::Sender() { return currentSender; }

void Selectable::SetPressed(bool pressed) {
  // Only the change from up to down sets the time; repeated calls keep it.
  if (pressed && !pressed_) pressTime_ = Time::UnscaledTimeSinceStart();
  pressed_ = pressed;
}

int Selectable::Dispatch(const std::vector<HandlerBinding>& bindings, std::string_view event) {
  if (bindings.empty()) return 0;
  // A handler may trigger another widget's Dispatch(), so the outer sender is put back afterwards.
  Selectable* saved = currentSender;
  currentSender = this;
  const std::string source = UiPath(gameObject()) + " " + std::string(event);
  const int called = InvokeAll(bindings, source);
  currentSender = saved;
  return called;
}

}  // namespace engine
