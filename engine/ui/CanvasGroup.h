// CanvasGroup: fades and locks a whole UI subtree.
//
// Nested groups multiply their alpha and AND their flags, unless a group ignores its parents.
// As players of most engines expect, alpha 0 only hides: a hidden group still takes the
// pointer until blocksRaycasts is turned off too.
//   group->SetAlpha(0); group->SetBlocksRaycasts(false);   // a popup that is gone for good
#pragma once

#include "engine/ui/UiBehaviour.h"

namespace engine {

class CanvasGroup final : public UiBehaviour {
 public:
  /// What the groups on an object and its ancestors add up to.
  struct State {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
  };

  CanvasGroup() : UiBehaviour(UiRole::CANVAS_GROUP) {}

  float alpha = 1.0f;  // 0..1, multiplies every graphic below
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  /// Clamped to 0..1 (a tween overshooting its ease stays in range).
  void SetAlpha(float value);
  void SetInteractable(bool value) { interactable = value; }
  void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }

  /// Folds this group into the state of the groups above it.
  void ApplyTo(State& state) const;
  /// The state at `object`: every enabled group on it and its ancestors.
  static State Resolve(const GameObject& object);
};

}  // namespace engine
