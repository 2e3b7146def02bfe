// AutoDestroy: a pooled effect that goes back to its pool by itself after `time` seconds of
// game time. Each time the pool hands it out the count starts again; given back early, it is
// not given back a second time.
//
//   {"type": "AutoDestroy", "time": 1.0}     // on the effect's template
#pragma once

#include "engine/routine/Behaviour.h"

namespace Lumora {

class AutoDestroy : public engine::Behaviour {
 public:
  /// Seconds of scaled time the object stays out of its pool.
  float time = 1.0f;

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine ReturnLater();
  engine::RoutineHandle routine_;
};

}  // namespace Lumora
