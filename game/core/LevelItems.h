// LevelItems: what the hero calls on the level's objects. He sits below them in the build, so
// the crate view, the cracking rock and the gate switch derive from these and he reaches them
// through GetComponent:
//
//   class BoxView : public Lumora::View::LevelCrate { void OnKickBox() override; ... };
//   if (auto* crate = box->GetComponent<LevelCrate>()) crate->OnKickBox();
//
// The hero finds a rock's LevelRock on the rock's parent node (the rock's pieces hang below
// it) and a switch's LevelSwitch on the switch's own node.
#pragma once

#include "engine/routine/Behaviour.h"

namespace Lumora::View {

/// A crate the web pulls in and the hero kicks at the nearest enemy.
class LevelCrate : public engine::Behaviour {
 public:
  /// Kicked from the end of a pull (or by the hero's trigger volume).
  virtual void OnKickBox() {}
  /// Met by the hero's body and pushed away.
  virtual void OnPull() {}
  /// The web started pulling it: its tutorial hint goes.
  virtual void DeActiveTutorial() {}
  /// True when the end of the pull should kick it.
  virtual bool CheckTutorial() const { return false; }
};

/// A rock that cracks when the web strikes it (CrackingRockController).
class LevelRock : public engine::Behaviour {
 public:
  virtual void OnHit() {}
};

/// A gate switch the web flips (GateSwitchView).
class LevelSwitch : public engine::Behaviour {
 public:
  virtual void ChangeState() {}
};

}  // namespace Lumora::View
