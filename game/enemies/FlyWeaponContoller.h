// FlyWeaponContoller: sits on a thrower's model (the Animator's object) and relays the throw
// clip's events to the thrower, which lives on the enemy's root node.
//
//   "events": [{"time": 0.32, "function": "OnCreate"}, {"time": 0.55, "function": "OnThrow"}]
//
// OnCreate arms the thrower (a weapon into the hand), OnThrow lets the weapon go.
#pragma once

#include "engine/core/Ref.h"
#include "engine/routine/Behaviour.h"

namespace Lumora::Controller {

class ThrowEnemy;

class FlyWeaponContoller : public engine::Behaviour {
 public:
  /// level: the thrower the events go to.
  engine::Ref<ThrowEnemy> enemy;

  /// The release moment of the throw.
  void OnThrow();
  /// A new weapon goes into the hand.
  void OnCreate();
};

}  // namespace Lumora::Controller
