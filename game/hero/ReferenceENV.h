// ReferenceENV: tags a level surface ("Ground", "Wall", "Celing") with its kind and the node
// whose position is the line the hero stands against.
//
//   { "type": "ReferenceENV", "envType": "WALL_LEFT", "posCheck": "./Line" }
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/hero/HeroTypes.h"

namespace Lumora {

class ReferenceENV : public engine::Component {
 public:
  ENV_TYPE envType = ENV_TYPE::GROUND;
  /// Its position is the surface line (world units); absent means the surface's own node.
  engine::Ref<engine::Transform> posCheck;

  /// The surface line: posCheck's position, or the surface node's when posCheck is absent.
  glm::vec3 Line() const;
};

}  // namespace Lumora
