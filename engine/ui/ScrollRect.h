// ScrollRect: a scroll view. Dragging inside it moves `content` within the viewport; the
// scroll position is 0..1 per axis (vertical: 0 = bottom end shown, 1 = top end shown).
//
//   scroll->SetVerticalNormalizedPosition(1.0f);    // back to the top of the list
//
// Movement is linear with the finger; after release the content glides on (inertia) and
// slows to a stop, in real time, so it scrolls while the game is paused. CLAMPED (and
// ELASTIC, which is not animated yet) keeps the content from leaving the viewport.
// Clipping is separate: put a RectMask on the viewport.
#pragma once

#include <glm/vec2.hpp>

#include "engine/ui/UiBehaviour.h"

namespace engine {

class RectTransform;

class ScrollRect final : public UiBehaviour {
 public:
  enum class MovementType { UNRESTRICTED, ELASTIC, CLAMPED };

  ScrollRect() : UiBehaviour(UiRole::SCROLL_RECT) {}

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // null: this object's own rect
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::CLAMPED;
  bool inertia = true;
  float decelerationRate = 0.135f;  // share of the glide speed kept after one second

  float VerticalNormalizedPosition() const { return NormalizedOn(1); }
  /// Moves the content; clamped to 0..1 unless the movement is UNRESTRICTED. Does nothing
  /// when the content is no taller than the viewport.
  void SetVerticalNormalizedPosition(float value) { SetNormalizedOn(1, value); }
  float HorizontalNormalizedPosition() const { return NormalizedOn(0); }
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedOn(0, value); }
  /// Glide speed of the content in its parent's reference units per second.
  glm::vec2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = glm::vec2(0.0f); }
  bool IsDragging() const { return dragging_; }

  void LateUpdate() override;
  void OnDisable() override;

 private:
  friend class EventSystem;
  void BeginDrag(glm::vec2 pressPoint);
  void Drag(glm::vec2 screenPoint);
  void EndDrag();

  const RectTransform* ViewRect() const;
  /// Content length beyond the viewport on an axis, screen pixels (<= 0: it fits).
  float Hidden(int axis) const;
  float NormalizedOn(int axis) const;
  void SetNormalizedOn(int axis, float value);
  /// Moves the content by a screen-pixel offset.
  void MoveContent(glm::vec2 screenDelta);
  /// Pulls the content back inside the viewport on the axes that scroll.
  void Clamp();

  bool dragging_ = false;
  glm::vec2 pressPoint_{0.0f};
  glm::vec2 contentAtPress_{0.0f};  // content anchoredPosition when the drag began
  glm::vec2 velocity_{0.0f};
  glm::vec2 lastContent_{0.0f};
};

}  // namespace engine
