#include "app/autoplay/AutoplayBot.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include <glm/geometric.hpp>

#include "app/autoplay/AimPlanner.h"
#include "engine/content/Reflect.h"
#include "engine/core/Find.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiAutomation.h"
#include "game/core/Config.h"
#include "game/core/HeroWorld.h"
#include "game/core/LoadLevel.h"
#include "game/core/ModeFlags.h"
#include "game/core/StoreKeys.h"
#include "game/hero/PlayerController.h"
#include "game/ui/MapView.h"
#include "game/ui/UIManager.h"

namespace app::autoplay {
namespace {

using Lumora::Controller::ACTION_STATE;
using Lumora::Controller::PlayerController;
using Lumora::UI::SCREEN_CODE;

constexpr int kFps = 60;
/// Reference pixels (1080x1920 screen) of the aiming drag; the hero's aim origin sits 30 px
/// behind the touch-down point.
constexpr float kDrag = 300.0f, kAimOriginShift = 30.0f;
/// Frames the finger stays down after the drag: long enough to pass the tap filter.
constexpr int kHoldFrames = 10, kReaimHoldFrames = 6;
/// Frames a release may take to come to rest before the bot plans again anyway.
constexpr int kSettleFrames = 4 * kFps;
/// Frames of a level's start before its enemies are awake (the level view wakes them 0.2 s in).
constexpr int kWakeFrames = 20;
/// Frames the game may take to show the home screen after a reload.
constexpr int kLoadFrames = 3 * kFps;
/// Frames a freshly placed level needs before play can start (its components' Start).
constexpr int kSettleInFrames = 3;
/// The buttons that close what may cover the home screen's play button.
constexpr std::string_view kClosePopups[] = {"XmasPopup.ClickButtonClose"};

/// LUMORA_AUTOPLAY_TRACE=1 writes every decision to standard error.
bool Tracing() {
  static const bool on = std::getenv("LUMORA_AUTOPLAY_TRACE") != nullptr;
  return on;
}

const char* KindName(Aim::Kind k) { return k == Aim::Kind::STRIKE ? "strike" : k == Aim::Kind::CRATE ? "crate" : "move"; }

int RegisteredFoes() {
  const auto* view = engine::FindObjectOfType<Lumora::View::MapView>();
  return view ? static_cast<int>(view->listEnemy.size() + view->listBoss.size()) : 0;
}

std::string LoadedAsset() {
  const auto* loader = engine::FindObjectOfType<Lumora::LoadLevel>();
  return loader ? loader->loadedAsset() : std::string();
}

/// The hero rests: no move, no pull, not aiming, not flying.
bool Resting(const PlayerController& hero) {
  return !hero.CheckMove() && !hero.isPull && !hero.isInputDown && hero.ActionState() != ACTION_STATE::FLY;
}

}  // namespace

nlohmann::json LevelResult::ToJson() const { return nlohmann::json(ToOrderedJson()); }

std::string LevelResult::ToLine() const { return ToOrderedJson().dump(); }

nlohmann::ordered_json LevelResult::ToOrderedJson() const {
  return {{"level", level},
          {"won", won},
          {"attempts", attempts},
          {"game_seconds", std::round(gameSeconds * 10.0) / 10.0},
          {"touches", touches}};
}

AutoplayBot::AutoplayBot(engine::Runtime& runtime, AutoplayOptions options, FrameRunner run)
    : runtime_(runtime), options_(options), run_(std::move(run)) {}

void AutoplayBot::Frames(int n) {
  if (n <= 0) return;
  frames_ += n;
  if (run_)
    run_(n);
  else
    runtime_.RunFrames(n, 1.0 / kFps);
}

void AutoplayBot::Fire(const glm::vec2& direction, int holdFrames) {
  const PlayerController* hero = PlayerController::Instance();
  const float facing = hero ? hero->Facing() : 1.0f;
  const float scale = static_cast<float>(engine::Screen::Height()) / 1920.0f;
  const glm::vec2 down{engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f};
  const glm::vec2 origin = down - glm::vec2(kAimOriginShift * scale * facing, 0.0f);
  const glm::vec2 end = origin + glm::normalize(direction) * kDrag * scale;
  engine::Input& input = runtime_.input();
  input.Queue({engine::PointerEvent::Type::DOWN, down});
  Frames(1);
  input.Queue({engine::PointerEvent::Type::MOVE, end});
  Frames(holdFrames);
  input.Queue({engine::PointerEvent::Type::UP, end});
  Frames(1);
}

Lumora::UI::UIManager* AutoplayBot::Screens() { return screens_.Get(); }

bool AutoplayBot::Ended(Outcome& outcome) {
  const Lumora::UI::UIManager* screens = Screens();
  if (PlayerController::isGameOver || (screens && screens->CurrentScreen() == SCREEN_CODE::LOSE)) {
    outcome = Outcome::LOST;
    return true;
  }
  if (Lumora::HeroWorld::CountEnemyAlive() == 0) {
    outcome = Outcome::WON;
    return true;
  }
  return false;
}

void AutoplayBot::Settle(AimPlanner& planner, int& touches) {
  bool reaimed = false;
  int still = 0;
  glm::vec3 last{1e9f};
  for (int i = 0; i < kSettleFrames; ++i) {
    Frames(1);
    Outcome outcome;
    if (Ended(outcome)) return;
    PlayerController* hero = PlayerController::Instance();
    if (!hero) return;
    const glm::vec3 at = hero->transform()->position();
    // In flight toward a surface, a strike that opens up is taken at once: a touch in mid-air
    // stops the flight (slow motion) and aims anew.
    if (!reaimed && hero->CheckMove() && hero->ActionState() == ACTION_STATE::FLY && !hero->isAttack && i % 4 == 0 &&
        touches < options_.touchesPerAttempt) {
      if (std::optional<Aim> strike = planner.StrikeFoe(at)) {
        Fire(strike->direction, kReaimHoldFrames);
        ++touches;
        reaimed = true;
        continue;
      }
    }
    still = Resting(*hero) && glm::distance(at, last) < 1e-3f ? still + 1 : 0;
    last = at;
    if (still >= 3) {
      planner.Visited(at);
      return;
    }
  }
}

AutoplayBot::Outcome AutoplayBot::PlayAttempt(AimPlanner& planner, double timeoutSeconds, int& touches) {
  const long endFrame = frames_ + static_cast<long>(timeoutSeconds * kFps);
  while (frames_ < endFrame) {
    Outcome outcome;
    if (Ended(outcome)) {
      if (outcome == Outcome::WON && RegisteredFoes() > 0) {
        // Let the game play its victory and show its win screen.
        for (int i = 0; i < static_cast<int>(kWinScreenWait * kFps); ++i) {
          const Lumora::UI::UIManager* screens = Screens();
          if (screens && screens->CurrentScreen() == SCREEN_CODE::WIN) break;
          Frames(1);
        }
      }
      return outcome;
    }
    PlayerController* hero = PlayerController::Instance();
    if (!hero) return Outcome::NO_HERO;
    if (touches >= options_.touchesPerAttempt) return Outcome::TIMEOUT;
    const glm::vec3 from = hero->transform()->position();
    std::optional<Aim> aim = planner.Plan(from);
    if (!aim) {
      // Nothing reachable from here (a surface ray that meets no surface): wait a moment,
      // the hero may still be falling.
      Frames(6);
      planner.ForgetVisits();
      continue;
    }
    if (Tracing())
      std::cerr << "autoplay: from (" << from.x << ", " << from.y << ") " << KindName(aim->kind) << " aim ("
                << aim->direction.x << ", " << aim->direction.y << ") to (" << aim->landing.x << ", " << aim->landing.y
                << "), " << aim->flightsToStrike << " flights to a strike\n";
    Fire(aim->direction, kHoldFrames);
    ++touches;
    Settle(planner, touches);
    if (Tracing()) {
      const glm::vec3 at = hero->transform()->position();
      std::cerr << "autoplay:   now at (" << at.x << ", " << at.y << ") " << engine::EnumName(hero->ActionState())
                << ", live enemies " << Lumora::HeroWorld::CountEnemyAlive() << "\n";
    }
  }
  return Outcome::TIMEOUT;
}

void AutoplayBot::EnterPlay() {
  // The level view hands the start signal to the hero it met in its Start: a level placed in
  // this very frame must get there first.
  Frames(kSettleInFrames);
  for (int i = 0; i < kLoadFrames; ++i) {
    const Lumora::UI::UIManager* screens = Screens();
    if (screens && screens->CurrentScreen() != SCREEN_CODE::HOME) break;
    // A popup may open over the home screen (the Christmas invitation):
    // a player closes it and then taps play.
    for (std::string_view close : kClosePopups)
      if (engine::Selectable* button = engine::ui::FindPressable(close)) engine::ui::Press(*button);
    if (engine::Selectable* play = engine::ui::FindPressable("HomeScreen.ClickStartGame");
        play && engine::ui::Press(*play))
      break;
    Frames(1);
  }
  Frames(kWakeFrames);
}

bool AutoplayBot::LoadLevel(int level, std::string& error) {
  // Straight to the level itself: its tutorial room counts as done.
  for (const Lumora::IntKey& room : {Lumora::Keys::TUT_ROOM_1, Lumora::Keys::TUT_ROOM_2, Lumora::Keys::TUT_ROOM_3})
    room.Set(1);
  engine::Store::SetInt(Lumora::CONFIG::KEY_PLAY_LEVEL, level);
  engine::Store::SetInt(Lumora::CONFIG::KEY_LEVEL, level);
  Lumora::ModeFlags::MainMode = true;
  Lumora::ModeFlags::PvpMode = false;
  PlayerController::isGameOver = false;
  engine::SceneManager::LoadScene(Lumora::View::MapView::kGameScene);
  Frames(2);
  const std::string wanted = Lumora::LoadLevel::MainLevelAsset(level);
  if (LoadedAsset() != wanted) {
    error = "load failed: the game placed \"" + LoadedAsset() + "\" instead of \"" + wanted + "\"";
    return false;
  }
  return true;
}

LevelResult AutoplayBot::PlayLevel(int level) {
  LevelResult result;
  result.level = Lumora::LoadLevel::MainLevelAsset(level);
  const long startFrame = frames_;
  for (int attempt = 1; attempt <= options_.attempts && !result.won; ++attempt) {
    result.attempts = attempt;
    std::string error;
    if (!LoadLevel(level, error)) {
      result.end = error;
      break;
    }
    EnterPlay();
    result.enemies = RegisteredFoes();
    AimPlanner planner(options_.seed * 1000003u + static_cast<uint64_t>(level) * 101u + static_cast<uint64_t>(attempt));
    const Outcome outcome = PlayAttempt(planner, options_.attemptSeconds, result.touches);
    result.won = outcome == Outcome::WON;
    result.end = outcome == Outcome::WON    ? "won"
                 : outcome == Outcome::LOST ? "hero died"
                 : outcome == Outcome::NO_HERO ? "no hero"
                                               : "timeout";
    if (outcome == Outcome::NO_HERO) break;
  }
  result.gameSeconds = static_cast<double>(frames_ - startFrame) / kFps;
  return result;
}

LevelResult AutoplayBot::PlayLoaded(double timeoutSeconds) {
  LevelResult result;
  result.level = LoadedAsset();
  result.attempts = 1;
  const long startFrame = frames_;
  const Lumora::UI::UIManager* screens = Screens();
  if (!screens || screens->CurrentScreen() == SCREEN_CODE::HOME) EnterPlay();
  result.enemies = RegisteredFoes();
  AimPlanner planner(options_.seed);
  const Outcome outcome = PlayAttempt(planner, timeoutSeconds, result.touches);
  result.won = outcome == Outcome::WON;
  result.end = outcome == Outcome::WON    ? "won"
               : outcome == Outcome::LOST ? "hero died"
               : outcome == Outcome::NO_HERO ? "no hero"
                                             : "timeout";
  result.gameSeconds = static_cast<double>(frames_ - startFrame) / kFps;
  return result;
}

std::vector<int> ParseLevels(const std::string& text) {
  std::vector<int> levels;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t comma = text.find(',', start);
    const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    int a = 0, b = 0;
    const char* end = part.data() + part.size();
    auto [p, e] = std::from_chars(part.data(), end, a);
    if (e != std::errc() || a < 1) return {};
    b = a;
    if (p != end) {
      if (*p != '-') return {};
      auto [q, e2] = std::from_chars(p + 1, end, b);
      if (e2 != std::errc() || q != end || b < a) return {};
    }
    for (int n = a; n <= b; ++n) levels.push_back(n);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return levels;
}

}  // namespace app::autoplay
