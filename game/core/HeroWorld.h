// HeroWorld: what the hero asks of the parts that sit above him in the build — the level
// view, the screen flow, the tutorial and the PvP match. Each part installs its answers when
// it wakes and clears them when it goes; a missing answer is that of an empty level with no
// screens (no enemy alive, not a tutorial, no PvP rival, screens that do not show).
//
//   HeroWorld::level.countEnemyAlive = [this] { return CountEnemyAlive(); };   // MapView::Awake
//   if (HeroWorld::CountEnemyAlive() == 0) ...                                // the hero
#pragma once

#include <functional>

namespace engine {
class Transform;
}
namespace Lumora::View {
class LevelFoe;
}

namespace Lumora {

struct HeroWorld {
  struct Level {
    std::function<int()> countEnemyAlive;
    std::function<bool()> isTutorial;
    std::function<bool()> isPvp;
    std::function<void()> stopFollow;
    /// The nearest live enemy within `foresight` world units of `checkObject`, or null.
    std::function<View::LevelFoe*(const engine::Transform* checkObject, float foresight)> checkNearEnemy;
  };
  struct Screens {
    std::function<void()> showWinScreen;
    std::function<void()> showFailScreen;
    std::function<void()> showEndTutorial;
  };
  static inline Level level;
  static inline Screens screens;
  /// The tutorial's picture-in-picture demonstration, hidden when the room is won.
  static inline std::function<void()> hideTutorialMiniScreen;
  /// PvP rivals still standing.
  static inline std::function<int()> countBot;

  static int CountEnemyAlive() { return level.countEnemyAlive ? level.countEnemyAlive() : 0; }
  static bool IsTutorial() { return level.isTutorial && level.isTutorial(); }
  static bool IsPvp() { return level.isPvp && level.isPvp(); }
  static void StopFollow() { Call(level.stopFollow); }
  static void ShowWinScreen() { Call(screens.showWinScreen); }
  static void ShowFailScreen() { Call(screens.showFailScreen); }
  static void ShowEndTutorial() { Call(screens.showEndTutorial); }
  static void HideTutorialMiniScreen() { Call(hideTutorialMiniScreen); }
  static int CountBot() { return countBot ? countBot() : 0; }
  static View::LevelFoe* CheckNearEnemy(const engine::Transform* checkObject, float foresight) {
    return level.checkNearEnemy ? level.checkNearEnemy(checkObject, foresight) : nullptr;
  }

 private:
  static void Call(const std::function<void()>& f) {
    if (f) f();
  }
};

}  // namespace Lumora
