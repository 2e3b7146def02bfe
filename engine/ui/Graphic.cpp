/*
 * Registers the fields common to drawn widgets and looks up the object's RectTransform anew on
 * each call.
 */
#include "engine/ui/Graphic.h"

#include "engine/content/Reflect.h"
#include "engine/ui/RectTransform.h"

namespace engine {

LUMORA_COMPONENT(Graphic, Graphic) {
  t.Field("color", &Graphic::color);
  t.Field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

}  // namespace engine
