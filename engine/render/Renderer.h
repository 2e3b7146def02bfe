// Renderer: what MeshRenderer and LineRenderer share — the material, shadow switches and a
// world-space box for culling. `enabled` (the component's) hides it without losing state.
//
//   renderer->SetSharedMaterial(*Materials::Load("Material/Wall"));  // batches with every wall
//   renderer->material().SetFloat("_GrayFactor", 0.3f);              // this renderer only
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Geometry.h"
#include "engine/render/Material.h"

namespace engine {

class Renderer : public Component {
 public:
  /// The material it draws with, shared with everything else using it; null draws with the
  /// default material for its kind (see Materials::Default()).
  const SharedMaterial& sharedMaterial() const { return sharedMaterial_; }
  void SetSharedMaterial(SharedMaterial material);

  /// This renderer's own copy of its material, made on the first call (from the shared
  /// material, or from the default when there is none) and used from then on, so changes
  /// reach this renderer only. SetSharedMaterial() drops the copy.
  Material& material();
  /// Whether material() has made the copy in use now.
  bool hasInstancedMaterial() const { return instance_ && instance_ == sharedMaterial_; }

  /// What it is drawn with: sharedMaterial(), else the default for its kind. Never null.
  SharedMaterial drawMaterial() const { return sharedMaterial_ ? sharedMaterial_ : DefaultMaterial(); }

  /// World-space box around what it draws (metres).
  virtual Bounds bounds() const = 0;

  bool castShadows = true;
  bool receiveShadows = true;

 protected:
  virtual SharedMaterial DefaultMaterial() const = 0;

 private:
  friend struct RendererFields;
  SharedMaterial sharedMaterial_;
  std::shared_ptr<Material> instance_;  // the copy material() handed out
};

}  // namespace engine
