// Aabb: an axis-aligned box in world space (metres), as returned by Collider::bounds().
#pragma once

#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Box held as two corners, with min <= max expected on each axis; the tests are inclusive, so
// boxes that only share a face still intersect.
struct Aabb {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
  glm::vec3 extents() const { return (max - min) * 0.5f; }
  bool Contains(const glm::vec3& p) const {
    return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
  }
  bool Intersects(const Aabb& o) const {
    return min.x <= o.max.x && min.y <= o.max.y && min.z <= o.max.z && o.min.x <= max.x && o.min.y <= max.y &&
           o.min.z <= max.z;
  }
  // Only grows. A default box is the origin point, so adding (2, 3, 4) to it spans from (0, 0, 0).
  void Encapsulate(const glm::vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
};

}  // namespace engine
