// Button: a click invokes every onClick binding in order.
//   {"type": "Button", "onClick": [{"target": "Canvas/Home", "handler": "HomeScreen.ClickStartGame"}]}
#pragma once

#include <vector>

#include "engine/ui/Selectable.h"

namespace engine {

class Button final : public Selectable {
 public:
  std::vector<HandlerBinding> onClick;

 protected:
  void OnClick() override;
};

}  // namespace engine
