// UiBehaviour: the base of every UI component. Its role lets the widget walk sort an
// object's components with one cast instead of one per kind.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {

enum class UiRole { RECT_TRANSFORM, CANVAS, CANVAS_GROUP, RECT_MASK, GRAPHIC, SELECTABLE, SCROLL_RECT, TOUCH_SURFACE, OTHER };

class UiBehaviour : public Component {
 public:
  UiRole role() const { return role_; }

 protected:
  explicit UiBehaviour(UiRole role) : role_(role) {}

 private:
  UiRole role_;
};

/// The component as a UiBehaviour, or nullptr. The answer is cached per concrete type, which
/// makes the widget walk several times cheaper than a dynamic_cast per component.
UiBehaviour* AsUiBehaviour(Component* component);

/// "Canvas/Home/BtnPlay": the object's path from its root, for log lines.
std::string UiPath(const GameObject* object);

}  // namespace engine
