#include "app/ScreensScenario.h"

#include <string>

#include <nlohmann/json.hpp>

#include "app/ScenarioRunner.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Data.h"
#include "game/ui/HeaderView.h"
#include "game/ui/ResultScreen.h"
#include "game/ui/UIManager.h"

namespace app {
namespace {

using json = nlohmann::json;

json TextOf(const engine::Ref<engine::Text>& ref) {
  const engine::Text* text = ref.Get();
  return text ? json(text->text) : json(nullptr);
}

json Interactable(const engine::Ref<engine::Button>& ref) {
  const engine::Button* button = ref.Get();
  return button ? json(button->interactable) : json(nullptr);
}

json ResultDump() {
  auto* result = engine::FindObjectOfType<Lumora::UI::ResultScreen>(true);
  if (!result) return nullptr;
  json panel = nullptr;
  if (result->gameObject()->activeInHierarchy()) {
    for (const engine::Ref<engine::GameObject>* candidate : {&result->winObj, &result->failObj, &result->endTutObj})
      if (const engine::GameObject* shown = candidate->Get(); shown && shown->activeSelf()) panel = shown->name();
  }
  return {{"panel", panel}, {"progress", TextOf(result->lbProgress)}, {"btnAds", Interactable(result->btnAds)},
          {"btnNo", Interactable(result->btnNo)}};
}

}  // namespace

void AddScreensScenario(ScenarioRunner& runner) {
  runner.AddStep("show_result", [](const json& a, ScenarioRunner&) -> std::string {
    const std::string kind = a.is_string() ? a.get<std::string>() : "";
    if (kind != "win" && kind != "fail" && kind != "tutorial") return "expected \"win\", \"fail\" or \"tutorial\"";
    Lumora::UI::UIManager* flow = Lumora::UI::UIManager::Instance();
    if (!flow) return "no game scene is up (no UIManager)";
    if (kind == "win") flow->ShowWinScreen();
    if (kind == "fail") flow->ShowFailScreen();
    if (kind == "tutorial") flow->ShowEndTutorial();
    return {};
  });
  runner.AddDumpField("money", [] { return json(Lumora::Data::GetMoney()); });
  runner.AddDumpField("header", []() -> json {
    const Lumora::UI::HeaderView* header = Lumora::UI::HeaderView::Instance();
    if (!header) return nullptr;
    return {{"level", TextOf(header->lbLevel)}, {"money", TextOf(header->lbMoney)}};
  });
  runner.AddDumpField("result", [] { return ResultDump(); });
}

}  // namespace app
