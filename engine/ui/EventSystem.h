// EventSystem: routes the pointer to the UI, run by UiWorld at the start of each frame.
//
//   - Down: the front-most raycast target under the pointer takes it (a CanvasGroup that
//     blocks no raycasts lets it through). If that graphic's widget (the nearest Selectable
//     at or above it) is interactable, the widget is pressed; if not, the pointer is
//     swallowed. With no widget there, the front-most TouchSurface gets it.
//   - Move: a pressed widget shows pressed only while the pointer is over it. Inside a
//     ScrollRect, moving dragThreshold pixels from the press turns the press into a scroll.
//   - Up: over the same widget (and not scrolled), the widget is clicked.
// A pointer keeps its owner from down to up: a widget press never reaches a touch surface,
// and a surface's pointer never presses a widget.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Input.h"
#include "engine/core/Ref.h"
#include "engine/ui/TouchSurface.h"

namespace engine {

class ScrollRect;
class Selectable;
class UiWorld;

class EventSystem {
 public:
  explicit EventSystem(UiWorld& world) : world_(world) {}

  /// The running Runtime's router.
  static EventSystem& Current();
  /// Whether a raycast target is under the pointer's current position.
  static bool IsPointerOverUI();

  /// Whether the held pointer went down on a widget (so it is none of the game's business).
  bool IsPointerCapturedByUI() const { return pointer_.owner == Owner::WIDGET; }
  /// The pointer being dispatched (inside handlers), else the last one routed.
  const PointerData& currentPointer() const { return current_; }

  /// How far (screen pixels) a press inside a scroll view moves before it becomes a scroll.
  float dragThreshold = 16.0f;

  /// Routes one event of the real pointer.
  void Route(const PointerEvent& e);
  /// A down and an up at a point, routed at once like a real tap but on a pointer of its
  /// own (the held real pointer is left alone). Returns the widget it clicked, or nullptr.
  Selectable* Tap(glm::vec2 screenPoint);

 private:
  enum class Owner { NONE, WIDGET, SURFACE };
  struct Pointer {
    bool down = false;
    Owner owner = Owner::NONE;
    Ref<Selectable> press;  // the interactable widget pressed, if any
    Ref<ScrollRect> scroll;
    Ref<TouchSurface> surface;
    bool dragging = false;
    bool eligibleForClick = false;
    PointerData data;
  };

  void Down(Pointer& p, glm::vec2 position);
  void Move(Pointer& p, glm::vec2 position);
  /// Returns the widget clicked, if any.
  Selectable* Up(Pointer& p, glm::vec2 position);
  void SendToSurface(Pointer& p, TouchSurface::Phase phase);

  UiWorld& world_;
  Pointer pointer_;
  PointerData current_;
};

}  // namespace engine
