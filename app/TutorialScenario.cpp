/*
 * Adds an "autoplay" step, which lets a bot play the loaded level, and two dump fields, one for
 * the bot's last result and one for the tutorial's state. The step and its field share one JSON
 * value on the heap, which lives as long as the runner keeps either callback. The tutorial field
 * keeps nothing and reads the current controller at each dump.
 */
#include "app/TutorialScenario.h"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ScenarioRunner.h"
#include "app/autoplay/AutoplayBot.h"
#include "game/tutorial/TutorialController.h"

namespace app {
namespace {

using nlohmann::json;

// Seconds the bot may play when the script sets no timeout.
constexpr double kDefaultTimeout = 60.0;

json TutorialDump() {
  const TutorialController* tutorial = TutorialController::Instance();
  if (!tutorial) return nullptr;
  const engine::GameObject* clone = tutorial->clone.Get();
  const engine::GameObject* view = tutorial->view.Get();
  const engine::Transform* mini = tutorial->miniScreen.Get();
  const engine::GameObject* hand = tutorial->hand.Get();
  // One active mark is enough; the dump does not say which.
  bool marksShown = false;
  for (const auto& m : tutorial->mark)
    if (m.Get() && m.Get()->activeSelf()) marksShown = true;
  return json{{"state", tutorial->state},
              {"view", view && view->activeInHierarchy()},
              {"miniScreen", mini && mini->gameObject()->activeInHierarchy()},
              {"marks", marksShown},
              {"hand", hand && hand->activeInHierarchy()},
              {"demonstration", clone ? json(clone->name()) : json(nullptr)}};
}

}  // namespace

void AddTutorialScenario(ScenarioRunner& runner) {
  // The last autoplay result, for the dump.
  auto last = std::make_shared<json>(nullptr);
  // The shared pointer is captured by value because this callback outlives the function that
  // registers it.
  runner.AddStep("autoplay", [last](const json& a, ScenarioRunner& r) -> std::string {
    // {"autoplay": true} or {"autoplay": {"timeout": 30, "seed": 2}}
    double timeout = kDefaultTimeout;
    autoplay::AutoplayOptions options;
    // An unknown key is an error, so a misspelt option cannot pass unnoticed. A boolean or null
    // carries no options and plays with the defaults.
    if (a.is_object()) {
      for (const auto& [key, value] : a.items()) {
        if (key == "timeout") {
          if (!value.is_number() || value.get<double>() <= 0.0) return "timeout: expected seconds above 0";
          timeout = value.get<double>();
        } else if (key == "seed") {
          // The JSON parser stores whole numbers without a minus sign as unsigned, so 2 passes
          // while -1 and 2.0 are refused.
          if (!value.is_number_unsigned()) return "seed: expected a whole number of 0 or more";
          options.seed = value.get<uint64_t>();
        } else if (key == "touches") {
          if (!value.is_number_integer() || value.get<int>() < 1) return "touches: expected a whole number above 0";
          options.touchesPerAttempt = value.get<int>();
        } else {
          return "unknown option \"" + key + "\" (expected timeout, seed or touches)";
        }
      }
    } else if (!a.is_boolean() && !a.is_null()) {
      return "expected true or an object of options {\"timeout\": s, \"seed\": n, \"touches\": n}";
    }
    // The bot advances time only through this callback, so its frames count in the runner's
    // frame() as those of other steps do.
    autoplay::AutoplayBot bot(r.runtime(), options, [&r](int frames) { r.RunFrames(frames); });
    const autoplay::LevelResult result = bot.PlayLoaded(timeout);
    *last = result.ToJson();
    (*last)["end"] = result.end;
    // The result is stored before this check, so a dump can show it even when the step fails. Any
    // other end counts as a successful step, and the script reads it from "end".
    if (result.end == "no hero") return "the loaded level has no hero to play";
    return {};
  });
  // Null until the first autoplay step has played; each later one replaces the value.
  runner.AddDumpField("autoplay", [last] { return *last; });
  runner.AddDumpField("tutorial", [] { return TutorialDump(); });
}

}  // namespace app
