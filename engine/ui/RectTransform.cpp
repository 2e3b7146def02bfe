/*
 * Computes where a UI rect lands on screen from its anchors, pivot, offsets and the Transform's
 * scale and rotation. Resolve() climbs through ParentLayout() to a root canvas, or to the screen
 * itself, and ResolveIn() then works out each level on the way back down. A layout's stamp is part
 * of its child's cached inputs, so a recomputed parent invalidates the layouts below it when they
 * are next queried.
 */
#include "engine/ui/RectTransform.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "engine/content/Reflect.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
[[maybe_unused]] const bool kAxisRegistered = RegisterEnum<RectTransform::Axis>(
    "RectAxis", {{"HORIZONTAL", RectTransform::Axis::HORIZONTAL}, {"VERTICAL", RectTransform::Axis::VERTICAL}});

// Outside any canvas: the screen itself, one pixel per unit, centred like a canvas.
const UiLayout& ScreenLayout() {
  static UiLayout layout;
  // No screen has a negative size, so the first call fills the layout. Afterwards the stamp
  // changes only on a resize, which keeps the caches below valid.
  static glm::vec2 madeFor{-1.0f};
  const glm::vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  if (screen != madeFor) {
    madeFor = screen;
    layout.frame.origin = screen * 0.5f;
    layout.frame.linear = glm::mat2(1.0f);
    layout.rect = {-screen.x * 0.5f, -screen.y * 0.5f, screen.x, screen.y};
    layout.stamp = detail::NextLayoutStamp();
  }
  return layout;
}

const Canvas* RootCanvasOn(const GameObject& go) {
  const Canvas* c = go.GetComponent<Canvas>();
  return c && c->enabled() && c->IsRootCanvas() ? c : nullptr;
}
}  // namespace

LUMORA_COMPONENT(RectTransform, RectTransform) {
  t.Field("anchorMin", &RectTransform::anchorMin);
  t.Field("anchorMax", &RectTransform::anchorMax);
  t.Field("pivot", &RectTransform::pivot);
  t.Field("anchoredPosition", &RectTransform::anchoredPosition);
  t.Field("sizeDelta", &RectTransform::sizeDelta);
}

RectTransform* RectTransform::ParentRect() const {
  GameObject* parent = gameObject()->ParentObject();
  return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
  Canvas* found = nullptr;
  // Does not stop at the first hit: the last enabled canvas found is the topmost one.
  for (GameObject* go = gameObject(); go; go = go->ParentObject())
    if (Canvas* c = go->GetComponent<Canvas>(); c && c->enabled()) found = c;
  return found;
}

const UiLayout& RectTransform::Resolve() const {
  // On a root canvas object the canvas decides the layout, and the anchors and offsets here are
  // ignored.
  if (const Canvas* c = RootCanvasOn(*gameObject())) return c->RootLayout();
  return ResolveIn(ParentLayout());
}

const UiLayout& RectTransform::ParentLayout() const {
  // Objects in between without a RectTransform pass their parent's layout through.
  for (GameObject* go = gameObject()->ParentObject(); go; go = go->ParentObject()) {
    if (const RectTransform* parent = go->GetComponent<RectTransform>()) return parent->Resolve();
    if (const Canvas* c = RootCanvasOn(*go)) return c->RootLayout();
  }
  return ScreenLayout();
}

RectTransform::Inputs RectTransform::CurrentInputs(uint64_t parentStamp) const {
  const Transform* t = transform();
  return {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, t->localScale(), t->localRotation(), parentStamp};
}

const UiLayout& RectTransform::ResolveIn(const UiLayout& parent) const {
  const Inputs now = CurrentInputs(parent.stamp);
  // A zero stamp means nothing has been computed yet, so matching inputs alone are not enough.
  if (layout_.stamp != 0 && now == inputs_) return layout_;
  inputs_ = now;

  const glm::vec2 parentMin = parent.rect.min();
  const glm::vec2 parentSize = parent.rect.size();
  const glm::vec2 spanMin = parentMin + anchorMin * parentSize;
  const glm::vec2 spanMax = parentMin + anchorMax * parentSize;
  // In a centred 1920 x 1080 parent, anchors (0, 1) and (1, 1), pivot (0.5, 1) and sizeDelta (0,
  // 200) span (-960, 540) to (960, 540), so the size is (1920, 200) and, with no offset, the pivot
  // lands at (0, 540).
  const glm::vec2 size = spanMax - spanMin + sizeDelta;
  const glm::vec2 pivotInParent = spanMin + (spanMax - spanMin) * pivot + anchoredPosition;

  // The rotation seen from the front: the screen-plane part of the 3D rotation.
  const glm::mat3 r = glm::mat3_cast(now.rotation);
  const glm::mat2 rotation(r[0][0], r[0][1], r[1][0], r[1][1]);
  const glm::mat2 scale(now.scale.x, 0.0f, 0.0f, now.scale.y);

  layout_.frame.origin = parent.frame.ToScreen(pivotInParent);
  // Scale applies first, then rotation, then what is inherited from above; the frame's origin is
  // the pivot, so both act about it.
  layout_.frame.linear = parent.frame.linear * rotation * scale;
  layout_.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  layout_.stamp = detail::NextLayoutStamp();
  return layout_;
}

UiRect RectTransform::GetWorldRect() const {
  const UiLayout& l = Resolve();
  return l.frame.Bounds(l.rect);
}

std::array<glm::vec2, 4> RectTransform::GetWorldCorners() const {
  const UiLayout& l = Resolve();
  return l.frame.Corners(l.rect);
}

bool RectTransform::Contains(glm::vec2 screenPoint) const {
  const UiLayout& l = Resolve();
  glm::vec2 local;
  return l.frame.ToLocal(screenPoint, local) && l.rect.Contains(local);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = axis == Axis::HORIZONTAL ? 0 : 1;
  const float parentSize = ParentLayout().rect.size()[i];
  // Solves the size formula in ResolveIn() for sizeDelta: a parent of 1000 with anchors 0.25 and
  // 0.75 spans 500, so a size of 600 stores 100. With the anchors apart, a later parent resize
  // changes the size again.
  sizeDelta[i] = size - parentSize * (anchorMax[i] - anchorMin[i]);
}

}  // namespace engine
