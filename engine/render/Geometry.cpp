#include "engine/render/Geometry.h"

#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace engine {

bool Bounds::Contains(const glm::vec3& p) const {
  return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
}

void Bounds::Encapsulate(const glm::vec3& p) {
  min = glm::min(min, p);
  max = glm::max(max, p);
}

void Bounds::Expand(float amount) {
  min -= glm::vec3(amount);
  max += glm::vec3(amount);
}

Bounds TransformBounds(const Bounds& local, const glm::mat4& m) {
  // The centre moves with the matrix; the half-size along each world axis is the sum of the
  // absolute projections of the local half-sizes (Arvo's method), with no corner loop.
  const glm::vec3 c = glm::vec3(m * glm::vec4(local.center(), 1.0f));
  const glm::vec3 e = local.extents();
  glm::vec3 half(0.0f);
  for (int axis = 0; axis < 3; ++axis) half += glm::abs(glm::vec3(m[axis])) * e[axis];
  return {c - half, c + half};
}

FrustumPlanes PlanesFromMatrix(const glm::mat4& m) {
  // Rows of the matrix (glm stores columns). A clip-space point is inside when
  // -w <= x, y, z <= w, which gives row3 +/- row_i >= 0 for each axis.
  auto row = [&m](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
  const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  FrustumPlanes planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (glm::vec4& p : planes) {
    const float len = glm::length(glm::vec3(p));
    if (len > 0.0f) p /= len;
  }
  return planes;
}

bool TestPlanesAABB(const FrustumPlanes& planes, const glm::vec3& min, const glm::vec3& max) {
  for (const glm::vec4& p : planes) {
    // The corner furthest along the plane's normal: if even it is outside, the box is.
    const glm::vec3 far(p.x >= 0.0f ? max.x : min.x, p.y >= 0.0f ? max.y : min.y, p.z >= 0.0f ? max.z : min.z);
    if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0.0f) return false;
  }
  return true;
}

}  // namespace engine
