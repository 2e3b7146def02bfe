/*
 * Computes rectangle overlaps, converts between screen and widget space, and hands out layout
 * stamps.
 */
#include "engine/ui/UiGeometry.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/matrix.hpp>

namespace engine {

UiRect UiRect::Intersect(const UiRect& other) const {
  const glm::vec2 lo = glm::max(min(), other.min());
  const glm::vec2 hi = glm::min(max(), other.max());
  // No overlap, or only a shared edge, gives zero size: spans 0 to 10 and 20 to 30 in x leave lo
  // 20 and hi 10, which would otherwise make a width of -10.
  if (hi.x <= lo.x || hi.y <= lo.y) return {lo.x, lo.y, 0.0f, 0.0f};
  return FromMinMax(lo, hi);
}

bool UiFrame::ToLocal(glm::vec2 screen, glm::vec2& local) const {
  const float det = glm::determinant(linear);
  // A matrix this close to singular has no usable inverse; local is left untouched.
  if (std::abs(det) < 1e-12f) return false;
  local = glm::inverse(linear) * (screen - origin);
  return true;
}

std::array<glm::vec2, 4> UiFrame::Corners(const UiRect& r) const {
  return {ToScreen({r.x, r.y}), ToScreen({r.x, r.y + r.height}), ToScreen({r.x + r.width, r.y + r.height}),
          ToScreen({r.x + r.width, r.y})};
}

UiRect UiFrame::Bounds(const UiRect& local) const {
  const auto c = Corners(local);
  glm::vec2 lo = c[0], hi = c[0];
  for (const glm::vec2& p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return UiRect::FromMinMax(lo, hi);
}

namespace detail {
uint64_t NextLayoutStamp() {
  static uint64_t counter = 0;
  // Starts at 1, so no computed layout shares the default stamp 0.
  return ++counter;
}
}  // namespace detail

}  // namespace engine
