// Toggle: an on/off switch; a click flips it. In a ToggleGroup, turning one on turns the
// others off. onValueChanged runs after the value changed (never when it stayed the same);
// the handlers read the new value from Sender().
#pragma once

#include <vector>

#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle final : public Selectable {
 public:
  bool isOn = true;
  Ref<ToggleGroup> group;
  std::vector<HandlerBinding> onValueChanged;

  /// Changes the value and runs onValueChanged (and the group's rule).
  void SetIsOn(bool value) { Set(value, true); }
  /// Changes the value without running any handler; the group's rule still holds, silently.
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }
  void SetGroup(ToggleGroup* newGroup);

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 protected:
  void OnClick() override { SetIsOn(!isOn); }

 private:
  friend class ToggleGroup;
  void Set(bool value, bool notify);
  /// The group, when it and this toggle both take part right now.
  ToggleGroup* ActiveGroup();
};

}  // namespace engine
