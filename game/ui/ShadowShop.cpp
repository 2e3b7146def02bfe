/*
 * Copies only the x of the followed body onto this transform; ShopScreen::Select assigns body for
 * each new preview model.
 */
#include "game/ui/ShadowShop.h"

#include "engine/content/Reflect.h"
#include "engine/core/Transform.h"

LUMORA_COMPONENT(ShadowShop, ShadowShop) { t.Field("body", &ShadowShop::body); }

void ShadowShop::FixedUpdate() {
  const engine::Transform* followed = body.Get();
  if (!followed) return;
  glm::vec3 position = transform()->position();
  position.x = followed->position().x;
  transform()->SetPosition(position);
}
