// CameraScale: on a camera, fits the view to screens narrower than 9:16 when it starts: the
// vertical field of view becomes 22.5 / (width / height) degrees (40 at exactly 9:16), so the
// level's width stays in view. Wider screens keep the camera's own field of view.
#pragma once

#include "engine/core/Component.h"

class CameraScale : public engine::Component {
 public:
  /// The field of view (degrees) for a screen of this width / height, or `current` when the
  /// screen is 9:16 or wider.
  static float FitFieldOfView(float aspect, float current);

  void Start() override;
};
