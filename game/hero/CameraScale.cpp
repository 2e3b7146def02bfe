/*
 * Sets a camera's vertical field of view from the screen's aspect when it starts; Start measures
 * once and does not follow later changes of screen size.
 */
#include "game/hero/CameraScale.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/render/Camera.h"

LUMORA_COMPONENT(CameraScale, CameraScale) {}

namespace {
constexpr float kPortrait = 9.0f / 16.0f;
/// Degrees of field of view per unit of aspect: 40 degrees at 9:16.
constexpr float kFitDegrees = 22.5f;
}  // namespace

float CameraScale::FitFieldOfView(float aspect, float current) {
  // At 9:18 the aspect is 0.5, giving 22.5 / 0.5 = 45 degrees; zero or less skips the division.
  return aspect > 0.0f && aspect < kPortrait ? kFitDegrees / aspect : current;
}

void CameraScale::Start() {
  engine::Camera* camera = gameObject()->GetComponent<engine::Camera>();
  if (!camera || engine::Screen::Height() <= 0) return;
  const float aspect = static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
  camera->fieldOfView = FitFieldOfView(aspect, camera->fieldOfView);
}
