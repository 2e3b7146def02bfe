// ToggleGroup: at most one of its toggles is on. Without allowSwitchOff, clicking the toggle
// that is on leaves it on, so exactly one stays on once one was.
//
// Members are the active, enabled toggles whose `group` is this one. Like most engines the
// group does not pick a toggle by itself when none is on at start: content sets one.
#pragma once

#include <vector>

#include "engine/ui/UiBehaviour.h"

namespace engine {

class Toggle;

class ToggleGroup final : public UiBehaviour {
 public:
  ToggleGroup() : UiBehaviour(UiRole::OTHER) {}

  bool allowSwitchOff = false;

  void SetAllowSwitchOff(bool value) { allowSwitchOff = value; }
  bool AnyTogglesOn() const;
  /// The members that are on, in the order they joined.
  std::vector<Toggle*> ActiveToggles() const;
  /// Turns every member off (allowed even without allowSwitchOff), running their handlers
  /// when `notify`.
  void SetAllTogglesOff(bool notify = true);

  // Called by Toggle.
  void Register(Toggle& toggle);
  void Unregister(Toggle& toggle);
  void NotifyToggleOn(Toggle& toggle, bool notify);

 private:
  void Prune() const;
  mutable std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
