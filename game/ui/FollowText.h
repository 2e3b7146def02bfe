// FollowText: keeps a floating label of the 3D scene (a fighter's name over his head) turned
// towards the camera, after every other per-frame update has moved things, so its text
// always reads the right way round.
#pragma once

#include "engine/core/Component.h"

class FollowText : public engine::Component {
 public:
  void LateUpdate() override;
};
