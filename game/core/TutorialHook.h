// TutorialHook: how the home screen reaches the tutorial of a tutorial room, which sits above
// the screens in the build. The room's TutorialController installs `play` while it lives.
//
//   UIManager::Instance()->ShowGameScreen();
//   TutorialHook::Play();                   // starts the tutorial when the level has one
#pragma once

#include <functional>

namespace Lumora {

struct TutorialHook {
  static inline std::function<void()> play;

  /// True when a tutorial was there to start.
  static bool Play() {
    if (!play) return false;
    play();
    return true;
  }
};

}  // namespace Lumora
