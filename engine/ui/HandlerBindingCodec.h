// Reading and writing HandlerBinding fields: {"target": <reference>, "handler": "Class.Method"}.
// Include it in the .cpp that registers a component with such a field.
#pragma once

#include "engine/content/Reflect.h"
#include "engine/ui/HandlerBinding.h"

namespace engine {

/// A missing target or handler is allowed here (the binding logs when used); unknown keys,
/// wrong types and a "Class.Method" that names no registered handler are errors.
template <>
struct FieldCodec<HandlerBinding> {
  static bool Read(HandlerBinding& binding, const Json& j, ReadContext& ctx);
  static Json Write(const HandlerBinding& binding, WriteContext& ctx);
};

}  // namespace engine
