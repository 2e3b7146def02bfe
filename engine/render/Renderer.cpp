/*
 * Keeps two pointers in step: a renderer has its own material copy only while both point at the
 * same one.
 */
#include "engine/render/Renderer.h"

#include "engine/render/RenderFields.h"

namespace engine {

struct RendererFields {
  static void Register(TypeBuilder<Renderer>& t) {
    t.Field("material", &Renderer::sharedMaterial_);
    t.Field("castShadows", &Renderer::castShadows);
    t.Field("receiveShadows", &Renderer::receiveShadows);
  }
};

LUMORA_COMPONENT(engine::Renderer, Renderer) { RendererFields::Register(t); }

void Renderer::SetSharedMaterial(SharedMaterial material) {
  sharedMaterial_ = std::move(material);
  instance_.reset();
}

Material& Renderer::material() {
  if (!hasInstancedMaterial()) {
    instance_ = std::make_shared<Material>(*drawMaterial());
    // Sharing the pointer makes hasInstancedMaterial() true, so later calls return this copy
    // instead of cloning again.
    sharedMaterial_ = instance_;
  }
  return *instance_;
}

}  // namespace engine
