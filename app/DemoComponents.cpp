// Two small components for the engine demo scene (content/Scenes/Demo.json): a sphere that
// spins with a looping tween, and a reporter that logs how many crates have come to rest.
#include <string>

#include "engine/content/Reflect.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routine/Behaviour.h"
#include "engine/tween/Tween.h"

namespace app {

class DemoSpinner : public engine::Behaviour {
 public:
  float turnSeconds = 2.0f;  // seconds of scaled time per full turn

  void Start() override {
    engine::Tween::Rotate(transform(), {0.0f, 360.0f, 0.0f}, turnSeconds)
        .Ease(engine::Ease::LINEAR)
        .SetLoops(-1);
  }
};

class DemoReporter : public engine::Behaviour {
 public:
  void Start() override { StartRoutine(Report()); }

 private:
  engine::Routine Report() {
    for (int second = 1;; ++second) {
      co_await engine::Wait(1.0f);
      int resting = 0, bodies = 0;
      for (engine::Rigidbody* body : engine::FindObjectsOfType<engine::Rigidbody>()) {
        ++bodies;
        if (glm::length(body->velocity()) < 0.05f) ++resting;
      }
      engine::Log::Line("demo: " + std::to_string(second) + " s, " + std::to_string(resting) + " of " +
                        std::to_string(bodies) + " crates resting");
    }
  }
};

}  // namespace app

LUMORA_COMPONENT(app::DemoSpinner, DemoSpinner) { t.Field("turnSeconds", &app::DemoSpinner::turnSeconds); }
LUMORA_COMPONENT(app::DemoReporter, DemoReporter) {}
