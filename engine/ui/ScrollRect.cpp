/*
 * Moves a content rect under a viewport by dragging, gliding or setting a 0..1 position. A drag
 * runs BeginDrag(), Drag() and EndDrag(), while LateUpdate() samples the content's speed and,
 * after release, spends it as the glide. Positions are compared as screen rectangles but stored in
 * the content's anchoredPosition; MoveContent() converts between the two, and Clamp() reads the
 * rects again after a move, relying on RectTransform to notice the changed field.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "engine/content/Reflect.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
[[maybe_unused]] const bool kMovementRegistered = RegisterEnum<ScrollRect::MovementType>(
    "ScrollMovement", {{"UNRESTRICTED", ScrollRect::MovementType::UNRESTRICTED},
                       {"ELASTIC", ScrollRect::MovementType::ELASTIC},
                       {"CLAMPED", ScrollRect::MovementType::CLAMPED}});

constexpr float kStopSpeed = 1.0f;  // reference units per second
}  // namespace

LUMORA_COMPONENT(ScrollRect, ScrollRect) {
  t.Field("content", &ScrollRect::content);
  t.Field("viewport", &ScrollRect::viewport);
  t.Field("horizontal", &ScrollRect::horizontal);
  t.Field("vertical", &ScrollRect::vertical);
  t.Field("movementType", &ScrollRect::movementType);
  t.Field("inertia", &ScrollRect::inertia);
  t.Field("decelerationRate", &ScrollRect::decelerationRate);
}

const RectTransform* ScrollRect::ViewRect() const {
  if (const RectTransform* v = viewport.Get()) return v;
  return GetComponent<RectTransform>();
}

float ScrollRect::Hidden(int axis) const {
  const RectTransform* view = ViewRect();
  const RectTransform* c = content.Get();
  if (!view || !c) return 0.0f;
  return c->GetWorldRect().size()[axis] - view->GetWorldRect().size()[axis];
}

float ScrollRect::NormalizedOn(int axis) const {
  const RectTransform* view = ViewRect();
  const RectTransform* c = content.Get();
  if (!view || !c) return 0.0f;
  const UiRect viewRect = view->GetWorldRect();
  const UiRect contentRect = c->GetWorldRect();
  const float hidden = contentRect.size()[axis] - viewRect.size()[axis];
  // Content that fits has no range to divide by, so the answer is just one end or the other.
  if (hidden <= 1e-3f) return viewRect.min()[axis] > contentRect.min()[axis] ? 1.0f : 0.0f;
  // With a 400 px view starting at 100 and 1000 px content starting at -50, 600 px are hidden and
  // the position is 150 / 600 = 0.25.
  return (viewRect.min()[axis] - contentRect.min()[axis]) / hidden;
}

void ScrollRect::SetNormalizedOn(int axis, float value) {
  const RectTransform* view = ViewRect();
  const RectTransform* c = content.Get();
  if (!view || !c) return;
  if (movementType != MovementType::UNRESTRICTED) value = std::clamp(value, 0.0f, 1.0f);
  const UiRect viewRect = view->GetWorldRect();
  const UiRect contentRect = c->GetWorldRect();
  const float hidden = contentRect.size()[axis] - viewRect.size()[axis];
  if (hidden <= 1e-3f) return;
  glm::vec2 delta(0.0f);
  delta[axis] = (viewRect.min()[axis] - value * hidden) - contentRect.min()[axis];
  MoveContent(delta);
}

void ScrollRect::MoveContent(glm::vec2 screenDelta) {
  RectTransform* c = content.Get();
  if (!c) return;
  const glm::mat2& linear = c->ParentLayout().frame.linear;
  // A parent scaled to zero on an axis has no inverse; going on would put infinities or NaN into
  // anchoredPosition.
  if (std::abs(glm::determinant(linear)) < 1e-12f) return;
  c->SetAnchoredPosition(c->anchoredPosition + glm::inverse(linear) * screenDelta);
}

void ScrollRect::Clamp() {
  if (movementType == MovementType::UNRESTRICTED) return;
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? horizontal : vertical) || Hidden(axis) <= 1e-3f) continue;
    const float v = NormalizedOn(axis);
    if (v < 0.0f || v > 1.0f) {
      SetNormalizedOn(axis, std::clamp(v, 0.0f, 1.0f));
      // Ends the glide on the axis that hit its limit and leaves the other one running.
      velocity_[axis] = 0.0f;
    }
  }
}

void ScrollRect::BeginDrag(glm::vec2 pressPoint) {
  RectTransform* c = content.Get();
  if (!c) return;
  dragging_ = true;
  pressPoint_ = pressPoint;
  contentAtPress_ = c->anchoredPosition;
  lastContent_ = contentAtPress_;
  velocity_ = glm::vec2(0.0f);
}

void ScrollRect::Drag(glm::vec2 screenPoint) {
  RectTransform* c = content.Get();
  if (!dragging_ || !c) return;
  glm::vec2 delta = screenPoint - pressPoint_;
  const bool clamped = movementType != MovementType::UNRESTRICTED;
  for (int axis = 0; axis < 2; ++axis) {
    const bool scrolls = axis == 0 ? horizontal : vertical;
    if (!scrolls || (clamped && Hidden(axis) <= 1e-3f)) delta[axis] = 0.0f;
  }
  // Each move starts again from the press position, so rounding and clamping do not add up: a
  // finger 100 px past the end must come back 100 px before the content follows.
  c->SetAnchoredPosition(contentAtPress_);
  MoveContent(delta);
  Clamp();
}

void ScrollRect::EndDrag() {
  dragging_ = false;
  if (!inertia) velocity_ = glm::vec2(0.0f);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.Get();
  const float dt = Time::UnscaledDeltaTime();
  if (!c || dt <= 0.0f) return;
  if (dragging_) {
    // The finger's speed, smoothed over a few frames, becomes the glide speed on release.
    const glm::vec2 now = c->anchoredPosition;
    // The weight is dt * 10: at dt 0.016, 8 units moved is 500 per second, and a velocity of 0
    // becomes 80. From 0.1 s upward the new speed replaces the old.
    velocity_ += ((now - lastContent_) / dt - velocity_) * std::min(1.0f, dt * 10.0f);
    lastContent_ = now;
    return;
  }
  if (!inertia || glm::length(velocity_) < kStopSpeed) {
    velocity_ = glm::vec2(0.0f);
    return;
  }
  c->SetAnchoredPosition(c->anchoredPosition + velocity_ * dt);
  // Raising the share to the power dt makes the slowdown independent of frame rate: two
  // half-second frames keep 0.135 in total, the same as one full second.
  velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
  Clamp();
}

void ScrollRect::OnDisable() {
  // Disabling in mid-drag must not leave a drag or glide to resume on re-enabling.
  dragging_ = false;
  velocity_ = glm::vec2(0.0f);
}

}  // namespace engine
