// ButtonValue: the whole number a button hands to its click handler, for handlers that take
// one (the PvP result's coin buttons: ResultScreen.ClickGetMoney pays the pressed button's
// value). Scene bindings call handlers without arguments; the handler reads it from the
// button that fired:
//
//   { "type": "Button", "onClick": [{"target": "Canvas/Result", "handler": "ResultScreen.ClickGetMoney"}] },
//   { "type": "ButtonValue", "value": 150 }
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Component.h"

namespace Lumora::UI {

class ButtonValue : public engine::Component {
 public:
  int32_t value = 0;

  /// The value on the widget whose handlers are running, or nothing outside a click or when
  /// that widget carries no ButtonValue.
  static std::optional<int32_t> OfSender();
};

}  // namespace Lumora::UI
