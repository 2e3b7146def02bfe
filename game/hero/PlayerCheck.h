// PlayerCheck: the landing-spot probe. It turns a point on or near a surface into the spot
// where the hero stands on it (the hero's centre sits 0.8 above a floor line, 1.2 below a
// ceiling line and 0.47 off a wall line); near a corner both axes snap.
//
//   playerCheck->OnCheckLimit(hit.point);
//   glm::vec3 standAt = playerCheck->transform()->position();
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Lumora {

class PlayerCheck : public engine::Component {
 public:
  /// After each probe the node's local depth is set to the play plane's -6.9.
  bool ChangeZ = false;
  /// The last surface the probe snapped to.
  engine::Ref<engine::GameObject> currentTarget;

  /// Moves the probe to `point` (world) and snaps it to the standing spot of the surface there.
  void OnCheckLimit(const glm::vec3& point);
  /// When the last snapped surface is a wall, puts `player` against it (x only).
  void SetPositionPlayerOnWall(engine::Transform& player) const;
};

}  // namespace Lumora
