#include "game/ui/FollowText.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

LUMORA_COMPONENT(FollowText, FollowText) {}

void FollowText::LateUpdate() {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  transform()->LookAt(camera->transform()->position());
  // A label faces along its own back: turn it half round so the text is not mirrored.
  transform()->Rotate({0.0f, 180.0f, 0.0f});
}
