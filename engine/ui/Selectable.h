// Selectable: the base of widgets the pointer presses (Button, Toggle).
//
// A press goes to the nearest enabled Selectable at or above the graphic under the pointer.
// It counts only while IsInteractable(); a non-interactable one still swallows the pointer.
// Handlers bound to its events read the widget that fired through Selectable::Sender():
//   void Shop::ChangeTab() { auto* tab = dynamic_cast<engine::Toggle*>(engine::Selectable::Sender()); ... }
#pragma once

#include <string_view>
#include <vector>

#include "engine/ui/HandlerBinding.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

class Selectable : public UiBehaviour {
 public:
  Selectable() : UiBehaviour(UiRole::SELECTABLE) {}

  bool interactable = true;

  void SetInteractable(bool value) { interactable = value; }
  /// The field, and this component active and enabled, and every CanvasGroup above letting
  /// the pointer interact.
  bool IsInteractable() const;
  /// Held down by the pointer, which is still over it (for the renderer's press feedback).
  bool IsPressed() const { return pressed_; }
  /// When the current (or last) press began: real seconds since start, unscaled.
  double pressTime() const { return pressTime_; }

  /// The widget whose event handlers are running, or nullptr outside them.
  static Selectable* Sender();

  void OnDisable() override { pressed_ = false; }

 protected:
  /// A completed click: the pointer went down and came up over this widget.
  virtual void OnClick() {}
  /// Invokes `bindings` with this widget as the Sender(); errors name the widget and `event`.
  int Dispatch(const std::vector<HandlerBinding>& bindings, std::string_view event);

 private:
  friend class EventSystem;
  void SetPressed(bool pressed);

  bool pressed_ = false;
  double pressTime_ = 0.0;
};

}  // namespace engine
