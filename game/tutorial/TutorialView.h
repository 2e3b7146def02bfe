// TutorialView: a hint that goes away at the player's first touch.
#pragma once

#include "engine/routine/Behaviour.h"

class TutorialView : public engine::Behaviour {
 public:
  /// Listens to the input listener's touch-down.
  void Start() override;
  void Hide();
};
