#include "engine/ui/Toggle.h"

#include "engine/ui/HandlerBindingCodec.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

LUMORA_COMPONENT(Toggle, Toggle) {
  t.Base<Selectable>();
  t.Field("isOn", &Toggle::isOn);
  t.Field("group", &Toggle::group);
  t.Field("onValueChanged", &Toggle::onValueChanged);
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
  if (ToggleGroup* old = group.Get(); old && old != newGroup) old->Unregister(*this);
  group = newGroup;
  if (newGroup && IsActiveAndEnabled()) {
    newGroup->Register(*this);
    // Joining while on follows the rule at once, as if it had just been turned on.
    if (isOn && newGroup->IsActiveAndEnabled()) newGroup->NotifyToggleOn(*this, false);
  }
}

void Toggle::OnEnable() {
  if (ToggleGroup* g = group.Get()) g->Register(*this);
}

void Toggle::Start() {
  // The loader may resolve `group` after OnEnable; joining again is harmless.
  if (ToggleGroup* g = group.Get()) g->Register(*this);
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = group.Get()) g->Unregister(*this);
}

ToggleGroup* Toggle::ActiveGroup() {
  ToggleGroup* g = group.Get();
  if (!g || !g->IsActiveAndEnabled() || !IsActiveAndEnabled()) return nullptr;
  g->Register(*this);
  return g;
}

void Toggle::Set(bool value, bool notify) {
  if (isOn == value) return;
  isOn = value;
  if (ToggleGroup* g = ActiveGroup()) {
    // Switching off the only toggle that is on is refused unless the group allows it.
    if (isOn || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      isOn = true;
      g->NotifyToggleOn(*this, notify);
    }
  }
  if (isOn == value && notify) Dispatch(onValueChanged, "onValueChanged");
}

}  // namespace engine
