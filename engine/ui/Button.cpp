/*
 * Exposes the onClick bindings to content files and passes them to Dispatch on a click.
 */
#include "engine/ui/Button.h"

#include "engine/ui/HandlerBindingCodec.h"

namespace engine {

LUMORA_COMPONENT(Button, Button) {
  t.Base<Selectable>();
  t.Field("onClick", &Button::onClick);
}

void Button::OnClick() { Dispatch(onClick, "onClick"); }

}  // namespace engine
