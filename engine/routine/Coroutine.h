// Coroutine: the one place the engine includes <coroutine>.
//
// The browser build's standard library has only <experimental/coroutine>; it swaps a small
// shim in here that brings the same names into std, so nothing else has to change.
// Engine code names the types through the aliases below, never std:: directly.
#pragma once

#include <coroutine>

namespace engine {

template <class Promise = void>
using CoroutineHandle = std::coroutine_handle<Promise>;
using SuspendAlways = std::suspend_always;
using SuspendNever = std::suspend_never;

/// A handle that does nothing when resumed: "return to whoever resumed me".
inline CoroutineHandle<> NoopCoroutine() noexcept { return std::noop_coroutine(); }

}  // namespace engine
