/*
 * Registers MeshRenderer's fields for content loading, keeps the renderer in RenderRegistry while
 * it is enabled, and carries its primitive's local box into the world on request.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/content/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

LUMORA_COMPONENT(engine::MeshRenderer, MeshRenderer) {
  t.Base<Renderer>();
  t.Field("mesh", &MeshRenderer::mesh);
  t.Field("cornerRadius", &MeshRenderer::cornerRadius);
}

Bounds MeshRenderer::bounds() const { return TransformBounds(localBounds(), transform()->localToWorldMatrix()); }

void MeshRenderer::OnEnable() { RenderRegistry::Current().Add(this); }

void MeshRenderer::OnDisable() {
  // Find() may give null, and then there is nothing to leave.
  if (RenderRegistry* r = RenderRegistry::Find()) r->Remove(this);
}

}  // namespace engine
