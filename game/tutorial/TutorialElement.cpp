/*
 * Plays the demonstrations as chains of timed steps: each After starts a routine whose action
 * schedules the next, and the last step asks the controller for a fresh run. Every step looks the
 * hero up again and skips its touch if he is gone, yet the chain still continues.
 */
#include "game/tutorial/TutorialElement.h"

#include "engine/content/Reflect.h"
#include "game/hero/PlayerController.h"
#include "game/tutorial/TutorialController.h"

LUMORA_COMPONENT(Lumora::TutorialElement, TutorialElement) {
  t.Field("controller", &Lumora::TutorialElement::controller);
}
LUMORA_COMPONENT(Lumora::Tutorial1, Tutorial1) { t.Base<Lumora::TutorialElement>(); }
LUMORA_COMPONENT(Lumora::Tutorial3, Tutorial3) { t.Base<Lumora::TutorialElement>(); }

namespace Lumora {

namespace {
void NextRun() {
  if (TutorialController* tutorial = TutorialController::Instance()) tutorial->Reset();
}
}  // namespace

void TutorialElement::Start() {
  if (Controller::PlayerController* hero = Hero()) hero->StartGame();
}

// Both parameters are taken by value so that they live in the coroutine's frame across the wait.
engine::Routine TutorialElement::IE_Event(float time, std::function<void()> action) {
  co_await engine::Wait(time);
  if (action) action();
}

void TutorialElement::After(float time, std::function<void()> action) {
  StartRoutine(IE_Event(time, std::move(action)));
}

Controller::PlayerController* TutorialElement::Hero() const { return controller.Get(); }

void Tutorial1::Init() {
  After(kTouchAt, [this] {
    if (auto* hero = Hero()) hero->OnInputDown();
    After(kHold, [this] {
      if (auto* hero = Hero()) hero->OnInputUp();
      After(kRest, NextRun);
    });
  });
}

void Tutorial3::Init() {
  // Nested delays add up: touch at 2.0 s, release at 2.6 s, Reset at 6.6 s.
  After(kTouchAt, [this] {
    if (auto* hero = Hero()) {
      hero->OnInputDown();
      hero->OnChangeRotTut3();
    }
    After(kHold, [this] {
      if (auto* hero = Hero()) hero->OnInputUp();
      After(kRest, NextRun);
    });
  });
}

}  // namespace Lumora
