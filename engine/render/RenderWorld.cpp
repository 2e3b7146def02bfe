/*
 * Turns the registry's lists of live components into what one camera has to draw. Each function
 * empties the caller's vector first and leaves it empty when there is no registry, so a vector can
 * be reused from frame to frame. Meshes, lines and particle systems pass the same tests: enabled,
 * on a layer in the camera's mask, and bounds touching its frustum. Only meshes and cameras are
 * sorted; lines and particle systems keep registration order.
 */
#include "engine/render/RenderWorld.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"

namespace engine {
namespace {

// The range check comes before the shift because shifting a 32-bit value by a negative amount or
// by 32 or more is undefined. Layer 5 tests the mask bit with value 32.
bool OnDrawnLayer(const Camera& camera, const Component& c) {
  const int layer = c.gameObject()->layer();
  return layer >= 0 && layer < 32 && (camera.cullingMask & (1u << layer)) != 0;
}

// Sorts by render queue first. Within a queue, opaque items group by material and then mesh to
// make long batches, while transparent ones go back to front so that blending layers correctly:
// depth 12 comes before depth 4.
bool DrawOrder(const DrawItem& a, const DrawItem& b) {
  const int qa = a.material->renderQueue(), qb = b.material->renderQueue();
  if (qa != qb) return qa < qb;
  if (a.material->IsTransparent()) {
    if (a.viewDepth != b.viewDepth) return a.viewDepth > b.viewDepth;
  } else {
    if (a.material->id() != b.material->id()) return a.material->id() < b.material->id();
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
  }
  // The object's slot keeps ties in the same order from frame to frame.
  return a.renderer->Id().index < b.renderer->Id().index;
}

}  // namespace

RenderStats RenderWorld::Collect(const Camera& camera, std::vector<DrawItem>& out) {
  out.clear();
  RenderStats stats;
  RenderRegistry* registry = RenderRegistry::Find();
  if (!registry) return stats;

  const FrustumPlanes planes = camera.CalculateFrustumPlanes();
  const glm::vec3 eye = camera.transform()->position();
  const glm::vec3 forward = camera.transform()->forward();
  const Material* fallback = nullptr;  // looked up once, only if some renderer needs it
  // Owns the default material while the raw pointer above is in use.
  SharedMaterial fallbackHolder;

  for (const MeshRenderer* r : registry->meshRenderers()) {
    if (!r->IsActiveAndEnabled() || !OnDrawnLayer(camera, *r)) continue;
    const glm::mat4& m = r->transform()->localToWorldMatrix();
    const Bounds box = TransformBounds(r->localBounds(), m);
    if (!TestPlanesAABB(planes, box)) {
      ++stats.culled;
      continue;
    }
    const Material* material = r->sharedMaterial().get();
    if (!material) {
      if (!fallback) {
        fallbackHolder = Materials::Default();
        fallback = fallbackHolder.get();
      }
      material = fallback;
    }
    DrawItem item;
    item.localToWorld = m;
    item.material = material;
    item.renderer = r;
    item.mesh = r->meshId();
    // Measured along the view direction, not as straight-line distance; a box centred behind the
    // camera gives a negative value.
    item.viewDepth = glm::dot(box.center() - eye, forward);
    item.castShadows = r->castShadows;
    item.receiveShadows = r->receiveShadows;
    // An odd number of negative scale axes flips triangle winding: scale (-1, 1, 1) has
    // determinant -1, while (-1, -1, 1) has 1 and is not mirrored.
    item.mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
    out.push_back(item);
  }
  std::sort(out.begin(), out.end(), DrawOrder);

  stats.visible = static_cast<int>(out.size());
  // Needs the sorted list, since only neighbours are compared. Wall/box, wall/box, wall/sphere,
  // floor/sphere counts as 3 batches.
  for (size_t i = 0; i < out.size(); ++i)
    if (i == 0 || out[i].material != out[i - 1].material || out[i].mesh != out[i - 1].mesh) ++stats.batches;
  return stats;
}

void RenderWorld::CollectLines(const Camera& camera, std::vector<const LineRenderer*>& out) {
  out.clear();
  RenderRegistry* registry = RenderRegistry::Find();
  if (!registry) return;
  const FrustumPlanes planes = camera.CalculateFrustumPlanes();
  for (const LineRenderer* line : registry->lineRenderers())
    if (line->IsActiveAndEnabled() && line->positionCount() >= 2 && OnDrawnLayer(camera, *line) &&
        TestPlanesAABB(planes, line->bounds()))
      out.push_back(line);
}

void RenderWorld::CollectParticles(const Camera& camera, std::vector<const ParticleSystem*>& out) {
  out.clear();
  RenderRegistry* registry = RenderRegistry::Find();
  if (!registry) return;
  const FrustumPlanes planes = camera.CalculateFrustumPlanes();
  // Bounds are tested last because a particle system works them out on request; empty or hidden
  // systems never reach that step.
  for (const ParticleSystem* ps : registry->particleSystems())
    if (ps->IsActiveAndEnabled() && ps->particleCount() > 0 && OnDrawnLayer(camera, *ps) &&
        TestPlanesAABB(planes, ps->bounds()))
      out.push_back(ps);
}

void RenderWorld::Cameras(std::vector<Camera*>& out) {
  out.clear();
  RenderRegistry* registry = RenderRegistry::Find();
  if (!registry) return;
  for (Camera* c : registry->cameras()) {
    if (!c->IsActiveAndEnabled()) continue;
    // Insertion keeps equal depths in enable order and needs no scratch memory.
    auto at = std::upper_bound(out.begin(), out.end(), c->depth, [](float d, const Camera* x) { return d < x->depth; });
    // With depths 0 and 1 already listed, another 0 goes in at index 1, after its equal and before
    // the higher depth.
    out.insert(at, c);
  }
}

}  // namespace engine
