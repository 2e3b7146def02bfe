// TouchSurface: the full-screen catcher behind the UI. A pointer that goes down where no
// widget takes it goes to the front-most active surface, which keeps it until it comes up:
// down, every drag, then up, all to the same surface, and none of it to any widget.
//
// Three ways to listen, called in this order:
//   - components on the surface's own object that implement IPointerListener;
//   - listeners added in code: surface->AddListener(*myComponent);
//   - bindings from the scene: "onPointerDown": [{"target": "Hero", "handler": "ListenInput.OnPointerDown"}]
//     (a bound handler takes no arguments: it reads TouchSurface::Current()).
//
// Front-most: surfaces inside a canvas in draw order (front first, skipping those a
// CanvasGroup stops), then surfaces outside any canvas, the latest created first.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/HandlerBinding.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

/// One pointer's state, screen pixels with the origin at the bottom-left.
struct PointerData {
  glm::vec2 position{0.0f};
  glm::vec2 pressPosition{0.0f};  // where it went down
  glm::vec2 delta{0.0f};          // moved since the previous event
};

class IPointerListener {
 public:
  virtual ~IPointerListener() = default;
  virtual void OnPointerDown(const PointerData&) {}
  virtual void OnPointerUp(const PointerData&) {}
  virtual void OnPointerDrag(const PointerData&) {}
};

class TouchSurface final : public UiBehaviour {
 public:
  enum class Phase { DOWN, DRAG, UP };

  TouchSurface() : UiBehaviour(UiRole::TOUCH_SURFACE) {}

  std::vector<HandlerBinding> onPointerDown;
  std::vector<HandlerBinding> onPointerUp;
  std::vector<HandlerBinding> onPointerDrag;

  /// `listener` is a component implementing IPointerListener; it is dropped once destroyed.
  template <class T>
  void AddListener(T& listener) {
    static_assert(std::is_base_of_v<Component, T> && std::is_base_of_v<IPointerListener, T>,
                  "a touch listener is a component implementing IPointerListener");
    AddListenerComponent(listener);
  }
  void RemoveListener(Component& listener);

  /// The pointer being dispatched (inside a handler), else the last one routed.
  static const PointerData& Current();

  /// Creation order: among surfaces outside canvases the latest is in front.
  uint64_t sequence() const { return sequence_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class EventSystem;
  friend class UiWorld;
  void AddListenerComponent(Component& listener);
  void Dispatch(Phase phase, const PointerData& data);

  std::vector<Ref<Component>> listeners_;
  uint64_t sequence_ = 0;
  uint64_t walkMark_ = 0;  // the UiWorld walk that last met it inside a canvas
};

}  // namespace engine
