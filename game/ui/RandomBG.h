// RandomBG: a level background that puts one of its materials, chosen uniformly at random,
// on its renderer when it starts.
//
//   {"type": "RandomBG", "mesh": ".", "bgMar": ["Material/BG1", "Material/BG2", "Material/BG3"]}
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/routine/Behaviour.h"

namespace engine {
class MeshRenderer;
}

namespace Lumora::UI {

class RandomBG : public engine::Behaviour {
 public:
  std::vector<engine::SharedMaterial> bgMar;
  engine::Ref<engine::MeshRenderer> mesh;

  void Start() override;
};

}  // namespace Lumora::UI
