/*
 * Looks on the object of the widget now firing for the number it carries; an empty result stays
 * distinct from a carried value of 0.
 */
#include "game/ui/ButtonValue.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"

LUMORA_COMPONENT(Lumora::UI::ButtonValue, ButtonValue) { t.Field("value", &Lumora::UI::ButtonValue::value); }

namespace Lumora::UI {

std::optional<int32_t> ButtonValue::OfSender() {
  const engine::Selectable* sender = engine::Selectable::Sender();
  if (!sender) return std::nullopt;
  const auto* carried = sender->gameObject()->GetComponent<ButtonValue>();
  if (!carried) return std::nullopt;
  return carried->value;
}

}  // namespace Lumora::UI
