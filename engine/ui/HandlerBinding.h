// HandlerBinding: "call this handler on that object", the entries of a button's onClick, a
// toggle's onValueChanged and a touch surface's pointer events.
//
// In a file: {"target": "Canvas/Home", "handler": "HomeScreen.ClickStartGame"}. The handler is
// "Class.Method" (or a bare "Method") as registered with LUMORA_COMPONENT; it is called on the
// first component of the target that has it. Reading the JSON needs HandlerBindingCodec.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

struct HandlerBinding {
  Ref<GameObject> target;
  std::string handler;

  /// Calls the handler. When the target is gone or nothing on it has the handler, logs an
  /// error naming `source` (e.g. "Canvas/Home/BtnPlay onClick") and returns false.
  bool Invoke(std::string_view source) const;
};

/// Invokes each binding in order and returns how many reached a handler. Works on a copy, so
/// a handler may change the list (or destroy its owner) safely.
int InvokeAll(const std::vector<HandlerBinding>& bindings, std::string_view source);

/// Whether any binding names exactly this handler.
bool HasHandler(const std::vector<HandlerBinding>& bindings, std::string_view handler);

}  // namespace engine
