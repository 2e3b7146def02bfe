// RectTransform: where a UI object sits inside its parent's rect.
//
// Units are reference units (see Canvas.h); screen results are pixels, origin bottom-left.
// Each anchor is a point of the parent rect in 0..1 of its size. With both anchors equal the
// widget has a fixed size (sizeDelta); with them apart it stretches, and sizeDelta is what
// it has on top of the anchored span (negative = inset). anchoredPosition is the pivot's
// offset from its anchor point.
//   rt->SetAnchors({0, 1}, {1, 1});           // a top bar across the whole width
//   rt->SetPivot({0.5f, 1});
//   rt->SetSizeDelta({0, 200});               // 200 units tall
//
// The object's Transform adds its localScale (x, y) and its local rotation, both about the
// pivot (a rotation about x or y shows as its flattened projection). The Transform's
// position is not used: UI objects are placed by anchoredPosition only.
//
// Layouts are cached: a query recomputes only when this widget's fields, its Transform's
// scale or rotation, or any layout above it changed since the last one.
#pragma once

#include <array>
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class Canvas;

class RectTransform final : public UiBehaviour {
 public:
  enum class Axis { HORIZONTAL, VERTICAL };

  RectTransform() : UiBehaviour(UiRole::RECT_TRANSFORM) {}

  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};              // 0..1 of the widget's own size
  glm::vec2 anchoredPosition{0.0f};  // reference units
  glm::vec2 sizeDelta{100.0f};       // reference units

  void SetAnchorMin(glm::vec2 v) { anchorMin = v; }
  void SetAnchorMax(glm::vec2 v) { anchorMax = v; }
  void SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  void SetPivot(glm::vec2 v) { pivot = v; }
  void SetAnchoredPosition(glm::vec2 v) { anchoredPosition = v; }
  void SetAnchoredPositionX(float x) { anchoredPosition.x = x; }
  void SetAnchoredPositionY(float y) { anchoredPosition.y = y; }
  void SetSizeDelta(glm::vec2 v) { sizeDelta = v; }
  /// Makes the widget `size` reference units long on `axis`, keeping its anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  /// The local rect: reference units, origin at the pivot.
  UiRect rect() const { return Resolve().rect; }
  /// Axis-aligned screen bounds (pixels); exact when nothing above is rotated.
  UiRect GetWorldRect() const;
  /// Screen corners: bottom-left, top-left, top-right, bottom-right.
  std::array<glm::vec2, 4> GetWorldCorners() const;
  const UiFrame& GetWorldFrame() const { return Resolve().frame; }
  /// Whether a screen point (pixels) falls inside the (possibly rotated) rect.
  bool Contains(glm::vec2 screenPoint) const;

  /// The parent object's RectTransform, or nullptr.
  RectTransform* ParentRect() const;
  /// The root canvas above (or on) this object, or nullptr outside any canvas.
  Canvas* canvas() const;

  /// The layout, resolved through the parents up to the canvas. Outside a canvas the parent
  /// is the whole screen at one pixel per unit.
  const UiLayout& Resolve() const;
  /// The layout inside a known parent layout (the widget walk passes it down).
  const UiLayout& ResolveIn(const UiLayout& parent) const;
  /// The layout anchoredPosition and sizeDelta are measured in.
  const UiLayout& ParentLayout() const;

 private:
  struct Inputs {
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    glm::vec3 scale;
    glm::quat rotation;
    uint64_t parentStamp;
    bool operator==(const Inputs&) const = default;
  };
  Inputs CurrentInputs(uint64_t parentStamp) const;

  mutable UiLayout layout_;
  mutable Inputs inputs_{};
};

}  // namespace engine
