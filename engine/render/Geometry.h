// Geometry shared by the render data: axis-aligned boxes, rays and view-volume planes.
//
//   FrustumPlanes planes = camera->CalculateFrustumPlanes();
//   if (TestPlanesAABB(planes, box.min, box.max)) ...   // at least partly inside the view
#pragma once

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

/// An axis-aligned box (metres). An empty box has min > max.
struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  static Bounds FromCenterSize(const glm::vec3& center, const glm::vec3& size) {
    return {center - size * 0.5f, center + size * 0.5f};
  }
  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
  glm::vec3 extents() const { return (max - min) * 0.5f; }
  bool Contains(const glm::vec3& p) const;
  /// Grows the box to hold `p`.
  void Encapsulate(const glm::vec3& p);
  void Expand(float amount);
};

/// The box around `local` after the affine transform `m` (tight for boxes, loose after rotation).
Bounds TransformBounds(const Bounds& local, const glm::mat4& m);

/// A rectangle in normalised units (0..1) of a render target: x, y of its bottom-left corner.
struct ViewportRect {
  float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
};

/// A half-line; `direction` is unit length.
struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// The six planes of a view volume in the order left, right, bottom, top, near, far. Each is
/// (normal, d) with the normal unit length and pointing inwards: a point p is on the inner
/// side when dot(normal, p) + d >= 0.
using FrustumPlanes = std::array<glm::vec4, 6>;

/// Planes of the volume that `clipFromWorld` (projection * view, OpenGL clip space with
/// depth -1..1) maps into the clip cube.
FrustumPlanes PlanesFromMatrix(const glm::mat4& clipFromWorld);

/// False only when the box lies wholly outside one of the planes (so it cannot be seen).
/// Conservative: a box near a corner of the volume may pass while being just outside.
bool TestPlanesAABB(const FrustumPlanes& planes, const glm::vec3& min, const glm::vec3& max);
inline bool TestPlanesAABB(const FrustumPlanes& planes, const Bounds& box) {
  return TestPlanesAABB(planes, box.min, box.max);
}

}  // namespace engine
