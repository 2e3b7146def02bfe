/*
 * Registers the surface tag's fields and works out the surface line anew on each call, so a node
 * that moves is followed.
 */
#include "game/hero/ReferenceENV.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"

LUMORA_COMPONENT(Lumora::ReferenceENV, ReferenceENV) {
  t.Field("envType", &Lumora::ReferenceENV::envType);
  t.Field("posCheck", &Lumora::ReferenceENV::posCheck);
}

namespace Lumora {

glm::vec3 ReferenceENV::Line() const {
  if (const engine::Transform* line = posCheck.Get()) return line->position();
  return gameObject()->transform()->position();
}

}  // namespace Lumora
