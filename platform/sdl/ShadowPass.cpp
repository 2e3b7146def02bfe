// The sun's shadow map: an orthographic depth picture fitted around what the camera sees.
#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/Shaders.h"

namespace platform {
namespace {

struct LightBox {
  glm::vec3 min{1e30f};
  glm::vec3 max{-1e30f};
  void Add(const glm::vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  bool empty() const { return min.x > max.x; }
};

std::array<glm::vec3, 8> Corners(const engine::Bounds& b) {
  return {{{b.min.x, b.min.y, b.min.z}, {b.max.x, b.min.y, b.min.z}, {b.min.x, b.max.y, b.min.z},
           {b.max.x, b.max.y, b.min.z}, {b.min.x, b.min.y, b.max.z}, {b.max.x, b.min.y, b.max.z},
           {b.min.x, b.max.y, b.max.z}, {b.max.x, b.max.y, b.max.z}}};
}

}  // namespace

SceneRenderer::ShadowSetup SceneRenderer::DrawShadowMap(const engine::Camera& camera, const engine::Light& light,
                                                        FrameStats& stats) {
  ShadowSetup setup;
  if (light.type != engine::LightType::DIRECTIONAL || !shadowTarget_.Ensure(settings_.shadowMapSize)) return setup;

  const glm::vec3 dir = glm::normalize(light.direction());
  const glm::vec3 up = std::abs(dir.y) > 0.95f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
  const glm::mat4 lightView = glm::lookAt(glm::vec3(0.0f), dir, up);

  // What may receive a shadow: the camera's view volume up to the shadow distance ...
  LightBox view;
  const float nearZ = camera.nearClipPlane;
  const float farZ = std::min(camera.farClipPlane, settings_.shadowDistance);
  for (float z : {nearZ, farZ})
    for (float vx : {0.0f, 1.0f})
      for (float vy : {0.0f, 1.0f}) view.Add(glm::vec3(lightView * glm::vec4(camera.ViewportToWorldPoint({vx, vy, z}), 1.0f)));
  // ... and what is actually in it, which is usually much smaller: a room, not a valley.
  LightBox content;
  for (const engine::DrawItem& item : items_) {
    if (item.material->IsTransparent() || (!item.castShadows && !item.receiveShadows)) continue;
    for (const glm::vec3& c : Corners(item.renderer->bounds())) content.Add(glm::vec3(lightView * glm::vec4(c, 1.0f)));
  }
  if (content.empty()) return setup;
  glm::vec3 lo = glm::max(view.min, content.min), hi = glm::min(view.max, content.max);
  if (lo.x >= hi.x || lo.y >= hi.y) return setup;
  // Depth covers every caster in front of the box, whatever the camera sees of it.
  lo.z = content.min.z - 1.0f;
  hi.z = content.max.z + 1.0f;
  const float margin = 0.5f;
  lo.x -= margin;
  lo.y -= margin;
  hi.x += margin;
  hi.y += margin;

  // Square texels, and the box snapped to whole texels so shadows do not crawl as it moves.
  const float extent = std::max(hi.x - lo.x, hi.y - lo.y);
  const float texel = extent / static_cast<float>(shadowTarget_.size());
  const glm::vec2 center = glm::floor(glm::vec2((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f) / texel) * texel;
  const float half = extent * 0.5f;
  // The light view looks down -z: what is nearest the light has the largest z.
  const glm::mat4 proj = glm::ortho(center.x - half, center.x + half, center.y - half, center.y + half, -hi.z, -lo.z);
  setup.lightViewProj = proj * lightView;
  const glm::mat4 bias(0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.5f, 0.5f, 0.5f, 1.0f);
  setup.shadowMatrix = bias * setup.lightViewProj;
  setup.texelWorld = texel;
  setup.taps = light.shadows == engine::LightShadows::SOFT ? 9 : 1;
  setup.strength = std::clamp(light.shadowStrength, 0.0f, 1.0f);
  setup.enabled = true;

  glBindFramebuffer(GL_FRAMEBUFFER, shadowTarget_.fbo());
  glViewport(0, 0, shadowTarget_.size(), shadowTarget_.size());
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  // Both sides cast (planes and quads are one-sided); the offset keeps lit faces out of
  // their own shadow.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);

  const ShadowShader& s = shaders_.shadow;
  s.program.Use();
  glUniformMatrix4fv(s.lightViewProj, 1, GL_FALSE, glm::value_ptr(setup.lightViewProj));
  size_t i = 0;
  while (i < items_.size()) {
    const engine::DrawItem& first = items_[i];
    if (!first.castShadows || first.material->IsTransparent()) {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < items_.size() && items_[j].mesh == first.mesh && items_[j].material == first.material &&
           items_[j].castShadows)
      ++j;
    const GpuMesh& mesh = meshes_.Get(first.mesh);
    glBindVertexArray(mesh.vao);
    GpuMeshes::BindInstances(instanceBuffer_, i * sizeof(InstanceData));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(j - i));
    ++stats.drawCalls;
    i = j;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
  return setup;
}

}  // namespace platform
