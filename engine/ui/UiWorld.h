// UiWorld: the UI of one Runtime — its canvases, the widget walk that orders them, the draw
// list for the renderer and the pointer router (EventSystem) it runs at the start of each frame.
//
// Draw order, back to front: root canvases by sortingOrder (then creation), and inside a
// canvas the hierarchy depth-first: a parent before its children, earlier siblings before
// later ones, an object's graphics in component order. The pointer goes to the front-most
// raycast target, so the same order decides both.
//
//   std::vector<engine::UiDrawItem> items;
//   engine::UiWorld::Current().Collect(items);          // the renderer, once per frame
//
// Every query walks the live hierarchy (layouts are cached in the RectTransforms), so it
// sees changes made a moment earlier, even by the handler of a click in the same frame.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

class Canvas;
class EventSystem;
class Image;
class RawImage;
class ScrollRect;
class Selectable;
class Text;
class TouchSurface;

/// One graphic to draw. The pointers stay valid until objects are next destroyed (the end
/// of a frame): read them in the same frame.
struct UiDrawItem {
  UiWidgetKind kind = UiWidgetKind::IMAGE;
  const Graphic* graphic = nullptr;
  const Image* image = nullptr;        // set for IMAGE: sprite, type, fill, border ...
  const RawImage* rawImage = nullptr;  // set for RAW_IMAGE: texture, uvRect
  const Text* text = nullptr;          // set for TEXT: text, font size, alignment, outline ...
  UiRect rect;                         // screen pixels, axis-aligned bounds
  std::array<glm::vec2, 4> corners{};  // screen pixels: bottom-left, top-left, top-right, bottom-right
  glm::vec2 scale{1.0f};               // screen pixels per reference unit along the widget's axes
  float rotation = 0.0f;               // degrees, counter-clockwise
  glm::vec4 color{1.0f};               // the graphic's colour, alpha times the CanvasGroup alphas
  bool clipped = false;                // draw only inside `clip` (screen pixels)
  UiRect clip;
  /// The widget this graphic belongs to (itself or the nearest above), for press feedback.
  const Selectable* selectable = nullptr;
  int sortingOrder = 0;  // of its root canvas
};

/// A Selectable as the pointer would find it.
struct UiSelectableState {
  Selectable* selectable = nullptr;
  UiRect rect;                 // screen pixels
  bool visible = false;        // group alpha above 0, a non-empty rect not wholly clipped
  bool interactable = false;   // IsInteractable(), CanvasGroups included
};

class UiWorld final : public Subsystem {
 public:
  explicit UiWorld(Runtime& runtime);
  ~UiWorld() override;

  /// The running Runtime's UI (made on first use).
  static UiWorld& Current();

  SubsystemOrder Order() const override { return SubsystemOrder::INPUT; }
  /// Routes this frame's pointer events.
  void Tick() override;

  EventSystem& events() { return *events_; }

  /// Visible graphics back to front (cleared first; reuse the vector to avoid allocations).
  void Collect(std::vector<UiDrawItem>& out);

  struct Hit {
    Graphic* graphic = nullptr;        // the front-most raycast target, or nullptr
    Selectable* selectable = nullptr;  // the nearest enabled Selectable at or above it
    ScrollRect* scroll = nullptr;      // the nearest active ScrollRect at or above it
  };
  /// What the pointer would hit at a screen point.
  Hit Raycast(glm::vec2 screenPoint);
  /// The surface that gets a pointer no widget takes, or nullptr.
  TouchSurface* FrontTouchSurface();
  /// Every Selectable under a canvas, front to back (cleared first).
  void CollectSelectables(std::vector<UiSelectableState>& out);

  // Called by the components.
  void Register(Canvas& canvas);
  void Unregister(Canvas& canvas);
  void Register(TouchSurface& surface);
  void Unregister(TouchSurface& surface);

 private:
  struct Node {
    const UiLayout* layout = nullptr;
    UiRect bounds;  // screen pixels
    CanvasGroup::State group;
    bool hasClip = false;
    UiRect clip;
    Selectable* selectable = nullptr;
    ScrollRect* scroll = nullptr;
    int sortingOrder = 0;
  };
  struct Entry {
    UiBehaviour* component;
    uint32_t node;
  };

  void Walk();
  /// `parent` is null for a root canvas's own object.
  void Visit(GameObject& object, const Node* parent, const Canvas& root);
  bool Visible(const Node& node) const;

  Runtime& runtime_;
  std::unique_ptr<EventSystem> events_;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Ref<TouchSurface>> surfaces_;
  std::vector<Canvas*> roots_;
  std::vector<Node> nodes_;
  std::vector<Entry> graphics_;     // back to front
  std::vector<Entry> selectables_;  // back to front
  std::vector<Entry> walkedSurfaces_;
  uint64_t walkId_ = 0;
};

}  // namespace engine
