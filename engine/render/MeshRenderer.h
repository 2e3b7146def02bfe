// MeshRenderer: draws one built-in primitive (see Mesh.h) under its transform.
//
//   In a scene file: {"type": "MeshRenderer", "mesh": "BOX", "material": "Material/Wall"}
#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer final : public Renderer {
 public:
  PrimitiveMesh mesh = PrimitiveMesh::BOX;
  float cornerRadius = 0.1f;  // metres before scale, ROUNDED_BOX only

  MeshId meshId() const { return MeshIdOf(mesh, cornerRadius); }
  Bounds localBounds() const { return PrimitiveBounds(mesh); }
  Bounds bounds() const override;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  SharedMaterial DefaultMaterial() const override { return Materials::Default(); }
};

}  // namespace engine
