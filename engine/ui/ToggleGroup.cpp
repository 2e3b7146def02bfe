/*
 * Keeps the list of toggles that share a group and turns members off, either all but the one just
 * switched on or every one of them. Changes go back through the toggles' own setters, so handlers
 * may run in the middle of a loop; those loops therefore work on copies. Queries prune the list
 * before reading it.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/content/Reflect.h"
#include "engine/ui/Toggle.h"

namespace engine {

LUMORA_COMPONENT(ToggleGroup, ToggleGroup) { t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

void ToggleGroup::Prune() const {
  // Drops destroyed toggles and those whose group now points elsewhere; AnyTogglesOn and
  // ActiveToggles dereference entries without a null check because of this.
  std::erase_if(toggles_, [this](const Ref<Toggle>& t) { return !t || t->group.Get() != this; });
}

void ToggleGroup::Register(Toggle& toggle) {
  Prune();
  for (const Ref<Toggle>& t : toggles_)
    if (t.Get() == &toggle) return;
  toggles_.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) {
  std::erase_if(toggles_, [&toggle](const Ref<Toggle>& t) { return t.Get() == &toggle; });
}

bool ToggleGroup::AnyTogglesOn() const {
  Prune();
  for (const Ref<Toggle>& t : toggles_)
    if (t->isOn) return true;
  return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  Prune();
  std::vector<Toggle*> on;
  for (const Ref<Toggle>& t : toggles_)
    if (t->isOn) on.push_back(t.Get());
  return on;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
  Prune();
  // A copy: a handler may turn toggles on or off, or leave the group.
  const std::vector<Ref<Toggle>> members = toggles_;
  for (const Ref<Toggle>& t : members) {
    if (!t || t.Get() == &toggle || !t->isOn) continue;
    if (notify) {
      t->SetIsOn(false);
    } else {
      t->SetIsOnWithoutNotify(false);
    }
  }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  const bool saved = allowSwitchOff;
  // Raised for the loop, since without it a group keeps its lit toggle on.
  allowSwitchOff = true;
  Prune();
  const std::vector<Ref<Toggle>> members = toggles_;
  for (const Ref<Toggle>& t : members) {
    if (!t) continue;
    if (notify) {
      t->SetIsOn(false);
    } else {
      t->SetIsOnWithoutNotify(false);
    }
  }
  allowSwitchOff = saved;
}

}  // namespace engine
