#include "game/hero/ListenInput.h"

#include "engine/content/Reflect.h"

LUMORA_COMPONENT(Lumora::ListenInput, ListenInput) {
  t.Handler("OnPointerDown", static_cast<void (Lumora::ListenInput::*)()>(&Lumora::ListenInput::OnPointerDown));
  t.Handler("OnPointerUp", static_cast<void (Lumora::ListenInput::*)()>(&Lumora::ListenInput::OnPointerUp));
}

namespace Lumora {

namespace {
// A handler may add or drop handlers while it runs: call a copy.
void InvokeAll(const std::vector<std::function<void()>>& handlers) {
  const std::vector<std::function<void()>> calls = handlers;
  for (const auto& call : calls)
    if (call) call();
}
}  // namespace

void ListenInput::OnPointerDown() { InvokeAll(actionInputDown); }
void ListenInput::OnPointerUp() { InvokeAll(actionInputUp); }

}  // namespace Lumora
