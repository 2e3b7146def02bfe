// SkinLook: keeps a skin model of many parts looking like one mesh. The game greys or
// swaps the material of the model's one skin mesh (the torso); every other part of the
// suit follows its grey level, each keeping its own colour.
//
//   {"type": "SkinLook", "source": "./Body/Torso/TorsoMesh"}
//
// Parts drawn with a shared hero material (the aim arrow, the hit-flash shell, the web)
// are left alone.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

class SkinLook : public engine::Component {
 public:
  /// The skin's mesh whose material the game changes.
  engine::Ref<engine::MeshRenderer> source;
  /// The parts that follow (every other mesh of the suit when left empty).
  std::vector<engine::Ref<engine::MeshRenderer>> parts;

  void Start() override;
  void LateUpdate() override;

  /// The grey level the parts show now.
  float grayFactor() const { return gray_; }

 private:
  float gray_ = 0.0f;
};
