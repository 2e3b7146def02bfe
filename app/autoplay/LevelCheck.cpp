/*
 * Checks levels in three stages, each relying on the one before: the structure of the level file,
 * then the level as placed in the running game, then a playthrough by the bot. The stages fill one
 * row per level; a stage that fails writes the row's problem, which ends the work on that level
 * before the next one begins. Main levels and the tutorial room go through all the stages, other
 * levels only through the first. The table is printed from the finished rows alone, without
 * touching the game.
 */
#include "app/autoplay/LevelCheck.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "app/autoplay/AimPlanner.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Config.h"
#include "game/core/LoadLevel.h"
#include "game/core/ModeFlags.h"
#include "game/core/StoreKeys.h"
#include "game/hero/PlayerController.h"
#include "game/ui/MapView.h"

namespace app::autoplay {
namespace {

using Lumora::Controller::PlayerController;

constexpr std::string_view kMainPrefix = "Levels/Level ";

/// The main level number of "Levels/Level 7", or 0.
int MainLevelNumber(const std::string& asset) {
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  if (asset.rfind(kMainPrefix, 0) != 0) return 0;
  const std::string digits = asset.substr(kMainPrefix.size());
  // std::stoi throws on empty text and stops at the first non-digit, so "Levels/Level 7b" would
  // pass as level 7 without this test.
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  return std::stoi(digits);
}

/// Levels in play order: main levels by number, then the others by name.
bool PlayOrder(const std::string& a, const std::string& b) {
  // By number, "Levels/Level 2" comes before "Levels/Level 10"; comparing the names as text would
  // swap them.
  const int na = MainLevelNumber(a), nb = MainLevelNumber(b);
  if ((na > 0) != (nb > 0)) return na > 0;
  if (na > 0) return na < nb;
  return a < b;
}

std::string Fixed(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

}  // namespace

LevelCheck::LevelCheck(engine::Runtime& runtime, std::filesystem::path contentDir, AutoplayOptions options)
    : runtime_(runtime), contentDir_(std::move(contentDir)), options_(options), bot_(runtime, options) {}

std::vector<LevelCheckRow> LevelCheck::Run() {
  std::vector<std::string> assets;
  // Directory iteration has no fixed order, hence the sort below. The stem drops the extension:
  // "Level 7.json" becomes "Levels/Level 7".
  for (const auto& entry : std::filesystem::directory_iterator(contentDir_ / "Levels"))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      assets.push_back("Levels/" + entry.path().stem().string());
  std::sort(assets.begin(), assets.end(), PlayOrder);
  std::vector<LevelCheckRow> rows;
  for (const std::string& asset : assets) rows.push_back(Check(asset));
  return rows;
}

void LevelCheck::CheckFile(const std::string& asset, LevelCheckRow& row) const {
  auto loaded = engine::Resources::LoadPrefab(asset);
  if (!loaded) {
    row.problem = "does not load: " + loaded.error();
    return;
  }
  const engine::GameObject* root = *loaded;
  const auto* view = root->GetComponent<Lumora::View::MapView>();
  if (!view) {
    row.problem = "no MapView on the level's root";
    return;
  }
  const std::vector<PlayerController*> heroes = root->GetComponentsInChildren<PlayerController>(true);
  // none_of is also true for an empty list, so a level without heroes and one with only bot heroes
  // both fail here.
  if (std::none_of(heroes.begin(), heroes.end(), [](const PlayerController* h) { return !h->isBot; })) {
    row.problem = "no hero with a PlayerController";
    return;
  }
  const engine::Transform* yMin = view->_cameraAnchorMinTrans.Get();
  const engine::Transform* yBottom = view->_cameraAnchorBottomTrans.Get();
  const engine::Transform* yTop = view->_cameraAnchorTopTrans.Get();
  if (!yMin || !yBottom || !yTop) {
    row.problem = "MapView camera anchors missing (_cameraAnchorMinTrans, _cameraAnchorBottomTrans, _cameraAnchorTopTrans)";
    return;
  }
  const float a = yMin->position().y, b = yBottom->position().y, c = yTop->position().y;
  // Both comparisons are strict, so two anchors at the same height are refused too: min 0.0,
  // bottom 0.0, top 5.0 fails.
  if (!(a < b && b < c))
    row.problem = "camera anchors out of order: min " + Fixed(a) + ", bottom " + Fixed(b) + ", top " + Fixed(c) +
                  " (expected min < bottom < top)";
}

// Needs the level already placed and not yet played, because it reads the live scene. The enemy
// count is stored before the hero test, so a row without a hero still shows it.
void LevelCheck::CheckReach(LevelCheckRow& row) const {
  const PlayerController* hero = PlayerController::Instance();
  const std::vector<engine::GameObject*> foes = AimPlanner::LiveFoes();
  row.enemies = static_cast<int>(foes.size());
  if (!hero) {
    row.problem = "the placed level has no hero";
    return;
  }
  const std::vector<engine::GameObject*> cut = AimPlanner::Unreachable(hero->transform()->position(), kSearchFlights);
  // With 5 live foes and 2 of them cut off, reachable is 3 and the table shows "3/5".
  row.reachable = row.enemies - static_cast<int>(cut.size());
  if (!cut.empty()) {
    // Only the first foe cut off is reported. What blocks the aim is looked up from the hero's
    // start alone, as a hint, though the search covered other standing spots as well.
    const std::string first = AimPlanner::FirstHit(hero->transform()->position(), *cut.front());
    const glm::vec3 at = cut.front()->transform()->position();
    row.problem = "no strike reaches \"" + cut.front()->name() + "\" at (" + Fixed(at.x) + ", " + Fixed(at.y) + ", " +
                  Fixed(at.z) + ") from any standing spot" +
                  (first.empty() ? std::string()
                                   : " (from the hero's start (" + Fixed(hero->transform()->position().x) + ", " +
                                         Fixed(hero->transform()->position().y) + ") the aim at it meets \"" + first +
                                         "\" first)");
  }
}

LevelCheckRow LevelCheck::Check(const std::string& asset) {
  LevelCheckRow row;
  row.asset = asset;
  CheckFile(asset, row);
  if (!row.ok()) return row;
  const int number = MainLevelNumber(asset);
  const bool tutorial = asset == Lumora::LoadLevel::kTutorialRoomAsset;
  if (number == 0 && !tutorial) return row;  // the PvP arena is played by its own rules

  // Place it through the game, as the level loader does, and look at it before playing.
  std::string error;
  if (tutorial) {
    // The opposite of AutoplayBot::LoadLevel, which sets these keys to 1 to go past the tutorial
    // room.
    for (const Lumora::IntKey& room : {Lumora::Keys::TUT_ROOM_1, Lumora::Keys::TUT_ROOM_2, Lumora::Keys::TUT_ROOM_3})
      room.Set(0);
    engine::Store::SetInt(Lumora::CONFIG::KEY_PLAY_LEVEL, 1);
    Lumora::ModeFlags::MainMode = true;
    Lumora::ModeFlags::PvpMode = false;
    engine::SceneManager::LoadScene(Lumora::View::MapView::kGameScene);
    runtime_.RunFrames(3, 1.0 / 60.0);
  } else if (!bot_.LoadLevel(number, error)) {
    row.problem = error;
    return row;
  } else {
    // LoadLevel has already run 2 frames, so with this one both branches look at the level after
    // 3.
    runtime_.RunFrames(1, 1.0 / 60.0);
  }
  CheckReach(row);
  if (!row.ok()) return row;

  row.played = true;
  if (tutorial) {
    // Entering play first keeps the start-up frames out of the result's seconds, as PlayLoaded
    // starts its count when called. PlayLevel counts its loading and start-up frames.
    bot_.EnterPlay();
    row.result = bot_.PlayLoaded(options_.attemptSeconds);
    row.result.level = asset;
  } else {
    // PlayLevel reloads the scene for each attempt, so play starts from a fresh copy, not from the
    // one examined above.
    row.result = bot_.PlayLevel(number);
  }
  if (!row.result.won)
    row.problem = "the bot did not win it in " + std::to_string(row.result.attempts) + " attempts (" + row.result.end + ")";
  return row;
}

void LevelCheck::PrintTable(std::ostream& out, const std::vector<LevelCheckRow>& rows) {
  char line[256];
  std::snprintf(line, sizeof line, "%-22s %-7s %-9s %-5s %-8s %-7s %-8s  %s\n", "level", "enemies", "reachable",
                "won", "attempts", "touches", "seconds", "result");
  out << line;
  for (const LevelCheckRow& r : rows) {
    // A negative count marks a value that was not determined and prints as "-", while 0 is a real
    // count.
    const std::string enemies = r.enemies < 0 ? "-" : std::to_string(r.enemies);
    const std::string reach = r.reachable < 0 ? "-" : std::to_string(r.reachable) + "/" + std::to_string(r.enemies);
    const std::string won = !r.played ? "-" : r.result.won ? "yes" : "no";
    const std::string attempts = r.played ? std::to_string(r.result.attempts) : "-";
    const std::string touches = r.played ? std::to_string(r.result.touches) : "-";
    const std::string seconds = r.played ? Fixed(r.result.gameSeconds) : "-";
    std::string verdict = r.ok() ? "ok" : "FAIL: " + r.problem;
    // A played row that is still ok was won, since Check records a problem for any other ending.
    if (r.ok() && r.played && r.enemies == 0) verdict = "ok (no enemies: won at once)";
    if (r.ok() && !r.played) verdict = "ok (checked, not played)";
    std::snprintf(line, sizeof line, "%-22s %-7s %-9s %-5s %-8s %-7s %-8s  ", r.asset.c_str(), enemies.c_str(),
                  reach.c_str(), won.c_str(), attempts.c_str(), touches.c_str(), seconds.c_str());
    // The verdict is streamed apart from the fixed buffer, so a long problem text is not cut off
    // by its size.
    out << line << verdict << '\n';
  }
}

}  // namespace app::autoplay
