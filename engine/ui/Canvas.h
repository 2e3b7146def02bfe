// Canvas: the root of a UI tree, drawn over the 3D view (screen-space overlay).
//
// Layouts are authored at a reference resolution (1080 x 1920 reference units) and scaled to
// the screen by one factor, blended between "fit the width" and "fit the height":
//   scale = 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight)
// The canvas is then screen / scale reference units in size, and its children anchor to that.
//
// Default matchWidthOrHeight = 0 (fit the width): a portrait game is laid out across its
// width, and every phone from 9:16 to 9:21 keeps exactly 1080 units of width while the extra
// height (1920 .. 2520 units) goes to edge-anchored bars. A 3:4 tablet (1536 x 2048) then gets
// a 1080 x 1440 unit canvas: nothing is cut at the sides, but centred stacks taller than 1440
// units must anchor to the top and bottom edges. A canvas that must fit whole on tablets sets
// a higher value for itself.
#pragma once

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class Canvas final : public UiBehaviour {
 public:
  enum class RenderMode { SCREEN_SPACE_OVERLAY, SCREEN_SPACE_CAMERA, WORLD_SPACE };

  Canvas() : UiBehaviour(UiRole::CANVAS) {}

  glm::vec2 referenceResolution{1080.0f, 1920.0f};  // reference units
  float matchWidthOrHeight = 0.0f;                  // 0 = fit the width, 1 = fit the height
  /// Canvases draw (and take the pointer) in this order, higher in front; equal orders go
  /// by creation, later in front.
  int sortingOrder = 0;
  /// Only SCREEN_SPACE_OVERLAY is laid out so far; the other modes are drawn as overlays too.
  RenderMode renderMode = RenderMode::SCREEN_SPACE_OVERLAY;
  /// The camera object a camera-space or world-space canvas will use.
  Ref<GameObject> worldCamera;

  static float ScaleFor(glm::vec2 screenPixels, glm::vec2 referenceResolution, float matchWidthOrHeight);
  /// Screen pixels per reference unit.
  float ScaleFactor() const;
  /// The canvas size in reference units (screen / ScaleFactor()).
  glm::vec2 Size() const;
  /// Screen pixels to canvas units, origin at the canvas's bottom-left corner.
  glm::vec2 ScreenToCanvas(glm::vec2 screenPixels) const;
  glm::vec2 CanvasToScreen(glm::vec2 canvasUnits) const;
  /// A canvas nested under another (enabled) canvas is laid out like any child widget and
  /// draws in its parent canvas's order; only root canvases are sorted.
  bool IsRootCanvas() const;

  void SetSortingOrder(int order) { sortingOrder = order; }
  void SetMatchWidthOrHeight(float match) { matchWidthOrHeight = match; }

  /// Creation order, the tie-break between canvases of equal sortingOrder.
  uint64_t sequence() const { return sequence_; }
  /// The canvas's own layout: centred on the screen, Size() units, ScaleFactor() px each.
  const UiLayout& RootLayout() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  uint64_t sequence_ = 0;
  mutable UiLayout root_;
  mutable glm::vec3 rootInputs_{-1.0f};  // screen width, height and scale root_ was made from
};

}  // namespace engine
