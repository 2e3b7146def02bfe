/*
 * Adds one step and five dump fields to a scenario runner. The callbacks capture nothing and look
 * up the live screens again on each call, so no pointer is kept from one scene to the next. A
 * screen that is not found becomes JSON null, which lets a dump run in whatever scene is loaded.
 * The step works through UIManager and the global ModeFlags, and the mode flags it changes are not
 * put back here.
 */
#include "app/ScreensScenario.h"

#include <string>

#include <nlohmann/json.hpp>

#include "app/ScenarioRunner.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Data.h"
#include "game/core/HeroWorld.h"
#include "game/core/ModeFlags.h"
#include "game/ui/GamePlayScreen.h"
#include "game/ui/HeaderView.h"
#include "game/ui/HomeScreen.h"
#include "game/ui/ResultScreen.h"
#include "game/ui/UIManager.h"

namespace app {
namespace {

using json = nlohmann::json;

// A missing label gives null and an empty one gives "", so a script can tell the two apart.
json TextOf(const engine::Ref<engine::Text>& ref) {
  const engine::Text* text = ref.Get();
  return text ? json(text->text) : json(nullptr);
}

json Interactable(const engine::Ref<engine::Button>& ref) {
  const engine::Button* button = ref.Get();
  return button ? json(button->interactable) : json(nullptr);
}

// A reference to nothing counts as hidden, so the caller gets false and never null.
bool Shown(const engine::Ref<engine::GameObject>& ref) {
  const engine::GameObject* object = ref.Get();
  return object && object->activeInHierarchy();
}

json ResultDump() {
  // No ResultScreen makes the whole field null, while an inactive one still gives an object, with
  // "panel" null.
  auto* result = engine::FindObjectOfType<Lumora::UI::ResultScreen>(true);
  if (!result) return nullptr;
  json panel = nullptr;
  if (result->gameObject()->activeInHierarchy()) {
    // There is no break, so the last active candidate in this order wins: with winObj and
    // winPvpObj both active, the name of winPvpObj is reported.
    for (const engine::Ref<engine::GameObject>* candidate :
         {&result->winObj, &result->failObj, &result->loseObj, &result->endTutObj, &result->winXmasObj,
          &result->winPvpObj, &result->failPvpObj})
      if (const engine::GameObject* shown = candidate->Get(); shown && shown->activeSelf()) panel = shown->name();
  }
  return {{"panel", panel},
          {"progress", TextOf(result->lbProgress)},
          {"xmas_progress", TextOf(result->lbXmasProgress)},
          {"btnAds", Interactable(result->btnAds)},
          {"btnNo", Interactable(result->btnNo)}};
}

json HomeDump() {
  auto* home = engine::FindObjectOfType<Lumora::UI::HomeScreen>(true);
  if (!home) return nullptr;
  // The count is read only while its icon shows, so text left in a hidden label is not reported as
  // matches left.
  return {{"shown", home->gameObject()->activeInHierarchy()},
          {"shopBadge", Shown(home->notifyShop)},
          {"xmas", Shown(home->btnSpecialMode)},
          {"xmasBadge", Shown(home->notifySpecial)},
          {"main", Shown(home->btnMainMode)},
          {"pvp", Shown(home->btnPvp)},
          {"pvpLeft", Shown(home->iconNotifyPvp) ? TextOf(home->lbNumbPvp) : json(nullptr)},
          {"pvpAds", Shown(home->iconAdsPvp)}};
}

json EnemyRowDump() {
  auto* game = engine::FindObjectOfType<Lumora::UI::GamePlayScreen>(true);
  if (!game) return nullptr;
  json icons = json::array();
  // An icon counts as defeated when it carries the defeat sprite of the mode set at dump time; any
  // other sprite counts as alive. Dead references are skipped, so an array position matches
  // listIcon only while every reference is live.
  for (const auto& ref : game->listIcon)
    if (const engine::Image* icon = ref.Get())
      icons.push_back(icon->sprite == (Lumora::ModeFlags::MainMode ? game->spriIconDefeat : game->sprXmasDefeat)
                          ? "defeated"
                          : "alive");
  return icons;
}

// Takes a plain string or an object with "target"; any other shape leaves the kind empty and fails
// the check below. All checks come before the first flag or screen is touched, so a refused step
// changes nothing.
std::string ShowResult(const json& a) {
  const std::string kind = a.is_string() ? a.get<std::string>()
                           : a.is_object() && a.contains("target") && a["target"].is_string()
                               ? a["target"].get<std::string>()
                               : "";
  static const char* const kKinds = R"(expected "win", "fail", "tutorial", "xmas", "pvp_win" or "pvp_fail")";
  if (kind != "win" && kind != "fail" && kind != "tutorial" && kind != "xmas" && kind != "pvp_win" &&
      kind != "pvp_fail")
    return kKinds;
  int stars = 3;
  // The range is checked for every kind although only "xmas" uses it: {"target": "win", "stars":
  // 5} is refused. A fraction such as 2.0 is refused too, being no JSON integer.
  if (a.is_object() && a.contains("stars")) {
    if (!a["stars"].is_number_integer() || a["stars"].get<int>() < 0 || a["stars"].get<int>() > 3)
      return "stars: expected a whole number from 0 to 3";
    stars = a["stars"].get<int>();
  }
  Lumora::UI::UIManager* flow = Lumora::UI::UIManager::Instance();
  if (!flow) return "no game scene is up (no UIManager)";
  // PvP endings share the ordinary win and fail calls, and this flag is the only difference made
  // here. It goes up first so that code run by those calls already sees PvP mode.
  if (kind == "pvp_win" || kind == "pvp_fail") Lumora::ModeFlags::PvpMode = true;
  if (kind == "win" || kind == "pvp_win") flow->ShowWinScreen();
  if (kind == "fail" || kind == "pvp_fail") flow->ShowFailScreen();
  if (kind == "tutorial") {
    Lumora::HeroWorld::HideTutorialMiniScreen();  // as the hero does when he wins a room
    flow->ShowEndTutorial();
  }
  if (kind == "xmas") {
    // A Christmas level is played in the Christmas mode; the win itself goes back to the main one.
    Lumora::ModeFlags::MainMode = false;
    flow->ShowWinXmasScreen(stars);
  }
  return {};
}

}  // namespace

void AddScreensScenario(ScenarioRunner& runner) {
  runner.AddStep("show_result", [](const json& a, ScenarioRunner&) { return ShowResult(a); });
  runner.AddDumpField("money", [] { return json(Lumora::Data::GetMoney()); });
  // The return type is spelled out because nullptr and a braced list give the compiler no common
  // type to deduce.
  runner.AddDumpField("header", []() -> json {
    const Lumora::UI::HeaderView* header = Lumora::UI::HeaderView::Instance();
    if (!header) return nullptr;
    return {{"level", TextOf(header->lbLevel)}, {"money", TextOf(header->lbMoney)}};
  });
  runner.AddDumpField("result", [] { return ResultDump(); });
  runner.AddDumpField("home", [] { return HomeDump(); });
  runner.AddDumpField("enemy_row", [] { return EnemyRowDump(); });
}

}  // namespace app
