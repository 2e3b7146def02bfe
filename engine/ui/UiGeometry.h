// UiRect and UiFrame: the two small geometry types of the UI.
//
// A UiRect is axis-aligned (x, y = its bottom-left corner). A UiFrame maps a widget's local
// space (reference units, origin at its pivot) to screen pixels (origin bottom-left, y up),
// with the canvas scale and every scale and z rotation on the way folded into `linear`.
#pragma once

#include <array>
#include <cstdint>

#include <glm/mat2x2.hpp>
#include <glm/vec2.hpp>

namespace engine {

struct UiRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  static UiRect FromMinMax(glm::vec2 min, glm::vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  glm::vec2 size() const { return {width, height}; }
  bool empty() const { return !(width > 0.0f && height > 0.0f); }
  /// Min edges inclusive, max edges exclusive, so neighbours never share a point.
  bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
  /// The overlap (empty when there is none).
  UiRect Intersect(const UiRect& other) const;
  bool operator==(const UiRect&) const = default;
};

struct UiFrame {
  glm::vec2 origin{0.0f};  // screen pixels of the local origin (the pivot)
  glm::mat2 linear{1.0f};  // screen pixels per reference unit, scale and rotation included

  glm::vec2 ToScreen(glm::vec2 local) const { return origin + linear * local; }
  /// False when the frame is squashed flat (a zero scale), where nothing can be hit.
  bool ToLocal(glm::vec2 screen, glm::vec2& local) const;
  /// Screen corners of a local rect: bottom-left, top-left, top-right, bottom-right.
  std::array<glm::vec2, 4> Corners(const UiRect& local) const;
  /// The axis-aligned screen bounds of a local rect.
  UiRect Bounds(const UiRect& local) const;
};

/// Where a widget sits on screen: its frame and its local rect (reference units, origin at
/// the pivot). `stamp` changes whenever either does, so children know when to recompute.
struct UiLayout {
  UiFrame frame;
  UiRect rect;
  uint64_t stamp = 0;
};

namespace detail {
/// A process-wide counter: every recomputed layout gets a stamp no other layout ever had.
uint64_t NextLayoutStamp();
}  // namespace detail

}  // namespace engine
