/*
 * Turns the live canvas hierarchies into flat lists of graphics, selectables and touch surfaces,
 * and answers drawing and pointer queries from them. Each query first runs Walk, which visits the
 * root canvases back to front and stores one Node per active object with its layout, clip and
 * group state. List entries point to their node by index. Drawing reads its list forwards, while
 * the pointer queries read theirs backwards to meet the front first. The lists are shared members,
 * so the next query overwrites them.
 */
#include "engine/ui/UiWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchSurface.h"

namespace engine {

UiWorld::UiWorld(Runtime& runtime) : runtime_(runtime), events_(std::make_unique<EventSystem>(*this)) {}

UiWorld::~UiWorld() = default;

UiWorld& UiWorld::Current() { return Runtime::Current().Get<UiWorld>(); }

void UiWorld::Tick() {
  for (const PointerEvent& e : runtime_.input().frameEvents()) events_->Route(e);
}

void UiWorld::Register(Canvas& canvas) {
  for (const Ref<Canvas>& c : canvases_)
    if (c.Get() == &canvas) return;
  canvases_.emplace_back(&canvas);
}

void UiWorld::Unregister(Canvas& canvas) {
  std::erase_if(canvases_, [&canvas](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
}

void UiWorld::Register(TouchSurface& surface) {
  for (const Ref<TouchSurface>& s : surfaces_)
    if (s.Get() == &surface) return;
  surfaces_.emplace_back(&surface);
}

void UiWorld::Unregister(TouchSurface& surface) {
  std::erase_if(surfaces_, [&surface](const Ref<TouchSurface>& s) { return !s || s.Get() == &surface; });
}

void UiWorld::Walk() {
  // A fresh id per walk makes marks left on surfaces by earlier walks stale without clearing them.
  ++walkId_;
  nodes_.clear();
  graphics_.clear();
  selectables_.clear();
  walkedSurfaces_.clear();
  roots_.clear();
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  for (const Ref<Canvas>& ref : canvases_) {
    Canvas* c = ref.Get();
    if (c->IsActiveAndEnabled() && !c->IsDestroying() && !c->gameObject()->IsDestroying() && c->IsRootCanvas())
      roots_.push_back(c);
  }
  std::sort(roots_.begin(), roots_.end(), [](const Canvas* a, const Canvas* b) {
    // Lower sortingOrder is drawn first; equal orders fall back to creation sequence, so the
    // result does not depend on registration order.
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->sequence() < b->sequence();
  });
  for (Canvas* c : roots_) Visit(*c->gameObject(), nullptr, *c);
}

void UiWorld::Visit(GameObject& object, const Node* parent, const Canvas& root) {
  if (!object.activeInHierarchy() || object.IsDestroying()) return;

  Node node;
  if (parent) {
    // Starts from the parent's state, so group, clip and sorting order carry down unless a
    // component below changes them.
    node = *parent;
  } else {
    node.layout = &root.RootLayout();
    node.sortingOrder = root.sortingOrder;
  }
  // The UI components, skipping the Transform every object has first.
  UiBehaviour* found[16];
  size_t count = 0;
  const auto& components = object.components();
  // Found components are capped at 16 per object; further ones take no part in the walk.
  for (size_t i = 1; i < components.size() && count < std::size(found); ++i)
    if (UiBehaviour* ui = AsUiBehaviour(components[i].get()); ui && !ui->IsDestroying()) found[count++] = ui;
  // The layout first: the other components use it.
  if (parent)
    for (size_t i = 0; i < count; ++i)
      if (found[i]->role() == UiRole::RECT_TRANSFORM) {
        // Only the first RectTransform counts; an object without one keeps its parent's layout.
        node.layout = &static_cast<RectTransform*>(found[i])->ResolveIn(*parent->layout);
        break;
      }
  node.bounds = node.layout->frame.Bounds(node.layout->rect);
  node.selectable = parent ? parent->selectable : nullptr;
  node.scroll = parent ? parent->scroll : nullptr;

  // The index this node will get: entries are added before the node itself is pushed, and nothing
  // else pushes in between.
  const auto index = static_cast<uint32_t>(nodes_.size());
  bool ownSelectable = false;
  for (size_t i = 0; i < count; ++i) {
    UiBehaviour* ui = found[i];
    switch (ui->role()) {
      case UiRole::CANVAS_GROUP:
        if (ui->enabled()) static_cast<CanvasGroup*>(ui)->ApplyTo(node.group);
        break;
      case UiRole::RECT_MASK:
        if (ui->enabled()) {
          // Nested masks can only shrink the clip: 0 to 100 inside an outer 50 to 200 leaves 50 to
          // 100. The clip also applies to graphics on the mask's own object, since they share this
          // node.
          node.clip = node.hasClip ? node.clip.Intersect(node.bounds) : node.bounds;
          node.hasClip = true;
        }
        break;
      case UiRole::GRAPHIC:
        // Only the index is stored, so a group or mask listed after the graphic on the same object
        // still affects it.
        if (ui->enabled()) graphics_.push_back({ui, index});
        break;
      case UiRole::SELECTABLE:
        // Listed even when disabled, so CollectSelectables can report it as not interactable; only
        // the first enabled one is passed on to graphics and children.
        selectables_.push_back({ui, index});
        if (ui->enabled() && !ownSelectable) {
          node.selectable = static_cast<Selectable*>(ui);
          ownSelectable = true;
        }
        break;
      case UiRole::SCROLL_RECT:
        if (ui->enabled()) node.scroll = static_cast<ScrollRect*>(ui);
        break;
      case UiRole::TOUCH_SURFACE:
        // Marked so that FrontTouchSurface does not take a surface met inside a canvas, such as
        // one its CanvasGroup stops, for one outside.
        static_cast<TouchSurface*>(ui)->walkMark_ = walkId_;
        if (ui->enabled()) walkedSurfaces_.push_back({ui, index});
        break;
      default:
        break;
    }
  }
  nodes_.push_back(node);

  // The children inherit from the local copy: nodes_ reallocates while they are visited.
  const Transform* t = object.transform();
  for (size_t i = 0; i < t->childCount(); ++i) Visit(*t->GetChild(i)->gameObject(), &node, root);
}

bool UiWorld::Visible(const Node& node) const {
  if (node.group.alpha <= 0.0f || node.bounds.empty()) return false;
  return !node.hasClip || !node.bounds.Intersect(node.clip).empty();
}

void UiWorld::Collect(std::vector<UiDrawItem>& out) {
  out.clear();
  Walk();
  for (const Entry& e : graphics_) {
    const Node& node = nodes_[e.node];
    const auto* g = static_cast<const Graphic*>(e.component);
    const float alpha = g->color.a * node.group.alpha;
    // Written as a negation so that a NaN alpha is skipped as well.
    if (!(alpha > 0.0f) || !Visible(node)) continue;

    UiDrawItem& item = out.emplace_back();
    item.kind = g->kind();
    item.graphic = g;
    switch (item.kind) {
      case UiWidgetKind::IMAGE: item.image = static_cast<const Image*>(g); break;
      case UiWidgetKind::RAW_IMAGE: item.rawImage = static_cast<const RawImage*>(g); break;
      case UiWidgetKind::TEXT: item.text = static_cast<const Text*>(g); break;
    }
    item.rect = node.bounds;
    item.corners = node.layout->frame.Corners(node.layout->rect);
    const glm::mat2& m = node.layout->frame.linear;
    // glm matrices are column-major, so m[0] is the screen image of the widget's x axis. With m[0]
    // = (0, 2) the x scale is 2 and the rotation is atan2(2, 0), or 90 degrees.
    item.scale = {std::sqrt(m[0][0] * m[0][0] + m[0][1] * m[0][1]), std::sqrt(m[1][0] * m[1][0] + m[1][1] * m[1][1])};
    item.rotation = std::atan2(m[0][1], m[0][0]) * 57.2957795f;
    item.color = glm::vec4(glm::vec3(g->color), alpha);
    item.clipped = node.hasClip;
    item.clip = node.clip;
    item.selectable = node.selectable;
    item.sortingOrder = node.sortingOrder;
  }
}

UiWorld::Hit UiWorld::Raycast(glm::vec2 screenPoint) {
  Walk();
  for (auto it = graphics_.rbegin(); it != graphics_.rend(); ++it) {
    const Node& node = nodes_[it->node];
    auto* g = static_cast<Graphic*>(it->component);
    // Alpha is not consulted, so a fully transparent graphic can still take the pointer.
    if (!g->raycastTarget || !node.group.blocksRaycasts) continue;
    if (node.hasClip && !node.clip.Contains(screenPoint)) continue;
    glm::vec2 local;
    // The rect is tested in local space, so a rotated widget is hit only within its real outline
    // and not its screen bounds.
    if (!node.layout->frame.ToLocal(screenPoint, local) || !node.layout->rect.Contains(local)) continue;
    return {g, node.selectable, node.scroll};
  }
  return {};
}

TouchSurface* UiWorld::FrontTouchSurface() {
  Walk();
  for (auto it = walkedSurfaces_.rbegin(); it != walkedSurfaces_.rend(); ++it)
    if (nodes_[it->node].group.blocksRaycasts) return static_cast<TouchSurface*>(it->component);
  // Outside the canvases: behind them all, the latest created in front.
  TouchSurface* best = nullptr;
  std::erase_if(surfaces_, [](const Ref<TouchSurface>& s) { return !s; });
  for (const Ref<TouchSurface>& ref : surfaces_) {
    TouchSurface* s = ref.Get();
    if (s->walkMark_ == walkId_ || !s->IsActiveAndEnabled() || s->IsDestroying()) continue;
    if (!best || s->sequence() > best->sequence()) best = s;
  }
  return best;
}

void UiWorld::CollectSelectables(std::vector<UiSelectableState>& out) {
  out.clear();
  Walk();
  for (auto it = selectables_.rbegin(); it != selectables_.rend(); ++it) {
    const Node& node = nodes_[it->node];
    auto* s = static_cast<Selectable*>(it->component);
    UiSelectableState state;
    state.selectable = s;
    state.rect = node.bounds;
    state.visible = Visible(node);
    state.interactable = s->interactable && s->IsActiveAndEnabled() && node.group.interactable;
    out.push_back(state);
  }
}

}  // namespace engine
