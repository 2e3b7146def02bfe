// RenderWorld: what a camera should draw this frame, gathered for the platform renderer.
//
//   std::vector<Camera*> cameras;                  // keep these buffers across frames:
//   std::vector<DrawItem> items;                   // collecting into them never allocates
//   RenderWorld::Cameras(cameras);                 // once they have grown to size
//   for (Camera* cam : cameras) {
//     RenderStats stats = RenderWorld::Collect(*cam, items);
//     for (const DrawItem& item : items) ...      // runs of equal material + mesh: one
//   }                                              // instanced draw each (stats.batches)
//
// Only active, enabled renderers on a layer in the camera's cullingMask whose bounds touch
// its view volume are collected. Pointers in the results are valid until the end of the
// frame (nothing is destroyed between LateUpdate's end and drawing).
#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/Mesh.h"

namespace engine {

class Camera;
class Material;
class MeshRenderer;
class LineRenderer;
class ParticleSystem;

struct DrawItem {
  glm::mat4 localToWorld{1.0f};
  const Material* material = nullptr;  // never null: the renderer's, or the default
  const MeshRenderer* renderer = nullptr;
  MeshId mesh = 0;
  float viewDepth = 0.0f;  // metres in front of the camera, of the bounds' centre
  bool castShadows = true;
  bool receiveShadows = true;
  bool mirrored = false;  // the transform mirrors (negative determinant): flip the front face
};

struct RenderStats {
  int visible = 0;  // items collected
  int culled = 0;   // live renderers on a drawn layer but outside the view volume
  int batches = 0;  // runs of items that share material and mesh
};

class RenderWorld {
 public:
  /// Mesh renderers for `camera`, sorted for drawing: by render queue, then (opaque queues)
  /// by material id and mesh id so batches are adjacent, or (transparent queues) far to near.
  static RenderStats Collect(const Camera& camera, std::vector<DrawItem>& out);
  /// Line renderers with at least two points, in the order they were enabled.
  static void CollectLines(const Camera& camera, std::vector<const LineRenderer*>& out);
  /// Particle systems with live particles, in the order they were enabled.
  static void CollectParticles(const Camera& camera, std::vector<const ParticleSystem*>& out);
  /// Active, enabled cameras in drawing order: by depth, then the order they were enabled.
  static void Cameras(std::vector<Camera*>& out);
};

}  // namespace engine
