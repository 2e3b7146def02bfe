// AutoplayBot: plays levels the way a player does — touch down, drag to aim, hold, release,
// and re-aim in mid-air — through the engine's input queue, never by calling the game's
// actions. It reads the scene to decide (AimPlanner) and restarts a level it lost, up to a
// number of attempts, each attempt searching other moves.
//
//   app::autoplay::AutoplayBot bot(runtime, {.attempts = 5, .seed = 7});
//   LevelResult r = bot.PlayLevel(3);        // from level 3's home screen
//   std::cout << r.ToLine() << '\n';  // {"level": "Levels/Level 3", "won": true, ...}
//
// A level is won when the level view counts no live enemy while the hero lives — the game's
// own rule; the bot then lets the win screen come (at most WinScreenWait seconds). So a level
// whose level view registered no enemy at all is won at once, without a touch.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "app/autoplay/Kept.h"

namespace engine {
class Runtime;
}
namespace Lumora::UI {
class UIManager;
}

namespace app::autoplay {

class AimPlanner;

struct AutoplayOptions {
  /// Plays of one level before it counts as lost.
  int attempts = 5;
  uint64_t seed = 1;
  /// Game seconds one attempt may last.
  double attemptSeconds = 90.0;
  /// Touches one attempt may use.
  int touchesPerAttempt = 60;
};

struct LevelResult {
  std::string level;  // the level asset, "Levels/Level 3"
  bool won = false;
  int attempts = 0;
  /// Simulated seconds over all attempts (the fixed 60 Hz clock).
  double gameSeconds = 0.0;
  /// Touches over all attempts (a touch is down, drag, hold and release).
  int touches = 0;
  /// Enemies and bosses the level registered (0: won at once).
  int enemies = 0;
  /// Why the last attempt ended: "won", "hero died", "timeout", "no hero", "load failed: ...".
  std::string end;

  /// The line the bot prints: level, won, attempts, game_seconds, touches.
  nlohmann::json ToJson() const;
  /// The one-line report, keys in the order above.
  std::string ToLine() const;

 private:
  nlohmann::ordered_json ToOrderedJson() const;
};

class AutoplayBot {
 public:
  /// Seconds the bot waits, after the last enemy fell, for the win screen.
  static constexpr double kWinScreenWait = 3.5;
  /// Advances the game `frames` frames of 1/60 s (the scenario runner passes its own).
  using FrameRunner = std::function<void(int frames)>;

  AutoplayBot(engine::Runtime& runtime, AutoplayOptions options, FrameRunner run = {});

  /// Main level `level` (its real level, past any tutorial room), from its home screen;
  /// restarted by reloading the game scene until won or out of attempts.
  LevelResult PlayLevel(int level);
  /// One attempt at the level loaded now, from its home screen or already in play, until it
  /// ends or `timeoutSeconds` of game time pass.
  LevelResult PlayLoaded(double timeoutSeconds);
  /// Reloads the game scene with main level `level` (its tutorial room counted as done);
  /// false, with `error`, when the game could not place it.
  bool LoadLevel(int level, std::string& error);
  /// Presses play on the home screen when it shows; waits for the level's start.
  void EnterPlay();

 private:
  enum class Outcome { WON, LOST, TIMEOUT, NO_HERO };
  Outcome PlayAttempt(AimPlanner& planner, double timeoutSeconds, int& touches);
  /// True when the level is over (won or lost); sets `outcome`.
  bool Ended(Outcome& outcome);
  /// The game scene's screens (asked every frame: kept, not searched for each time).
  Lumora::UI::UIManager* Screens();
  /// One touch: down at the screen's centre, a drag along `direction`, held `holdFrames`
  /// frames, released.
  void Fire(const glm::vec2& direction, int holdFrames);
  /// After a release: frames until the hero rests again, re-aiming once in mid-air when a
  /// strike opens up during a flight.
  void Settle(AimPlanner& planner, int& touches);
  void Frames(int n);

  engine::Runtime& runtime_;
  AutoplayOptions options_;
  FrameRunner run_;
  long frames_ = 0;
  uint64_t attemptSeed_ = 0;
  Kept<Lumora::UI::UIManager> screens_;
};

/// "1-10", "3", "1,4,7-9" -> the level numbers, or an empty list for text that is none.
std::vector<int> ParseLevels(const std::string& text);

}  // namespace app::autoplay
