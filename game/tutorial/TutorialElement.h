// TutorialElement: the script of a tutorial demonstration, inside the room's demonstration
// set. Init() (called on each fresh copy) chains timed steps that work the demonstration
// hero's own touch operations as a finger would, and ends the run with
// TutorialController::Instance()->Reset(), so the demonstration loops.
//
//   Tutorial1: hold 1 s, release; next run 4 s later (6 s a run).
//   Tutorial3: hold 0.6 s while the aim sweeps up and to the right; next run 4 s later (6.6 s).
#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/routine/Behaviour.h"

namespace Lumora::Controller {
class PlayerController;
}

namespace Lumora {

class TutorialElement : public engine::Behaviour {
 public:
  /// The demonstration hero takes part at once: it never waits for the level's start signal.
  void Start() override;
  /// Starts the run's script; nothing in the base.
  virtual void Init() {}

  /// The demonstration hero (set in the demonstration set; a computer-driven hero, never the
  /// player's).
  engine::Ref<Controller::PlayerController> controller;

 protected:
  /// Waits `time` seconds of scaled time, then calls `action`.
  engine::Routine IE_Event(float time, std::function<void()> action);
  /// Starts IE_Event(time, action) on this script.
  void After(float time, std::function<void()> action);
  /// The script's hero, when it still exists.
  Controller::PlayerController* Hero() const;
};

class Tutorial1 : public TutorialElement {
 public:
  static constexpr float kTouchAt = 1.0f, kHold = 1.0f, kRest = 4.0f;
  void Init() override;
};

class Tutorial3 : public TutorialElement {
 public:
  static constexpr float kTouchAt = 2.0f, kHold = 0.6f, kRest = 4.0f;
  void Init() override;
};

}  // namespace Lumora
