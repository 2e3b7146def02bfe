/*
 * Runs a scripted test of the game: a JSON array of steps is checked, then played in order against
 * the runtime, with dumps written as JSON lines. Modules extend it by registering named steps and
 * dump fields before the script runs, and the built-in ones are added the same way. Game time
 * advances only when a step asks for frames, each of a fixed length, so timing does not depend on
 * the speed of the machine. A step reports failure through a non-empty string, which ends the run.
 */
#include "app/ScenarioRunner.h"

#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/store/SettingsStore.h"

namespace app {

using nlohmann::json;

ScenarioRunner::ScenarioRunner(engine::Runtime& runtime, std::ostream& out) : runtime_(runtime), out_(out) {
  // The built-in steps and fields come first, so a module that registers one of these names later
  // replaces it. Several of the callbacks keep this object's address, so the runner must stay
  // where it was constructed.
  AddBuiltInSteps();
  AddDumpField("frame", [this] { return json(frame_); });
  AddDumpField("time", [this] { return json(runtime_.time().time); });
  AddDumpField("unscaled_time", [this] { return json(runtime_.time().unscaledTime); });
  AddDumpField("time_scale", [this] { return json(runtime_.time().timeScale); });
  AddDumpField("scene", [this] {
    engine::Scene* s = runtime_.scenes().active();
    return json(s ? s->name() : "");
  });
  AddDumpField("store", [] {
    json store = json::object();
    // Without an open store the field is an empty object, not null.
    if (!engine::Store::HasCurrent()) return store;
    for (const auto& e : engine::Store::Current().All()) {
      if (const auto* i = std::get_if<int32_t>(&e.value))
        store[e.key] = *i;
      else
        store[e.key] = std::get<std::string>(e.value);
    }
    return store;
  });
}

void ScenarioRunner::AddStep(std::string name, Step step) { steps_[std::move(name)] = std::move(step); }

// A name already present is replaced in place, which keeps its position and so the order in which
// fields are evaluated.
void ScenarioRunner::AddDumpField(std::string name, DumpField field) {
  for (auto& [n, f] : dumpFields_)
    if (n == name) {
      f = std::move(field);
      return;
    }
  dumpFields_.emplace_back(std::move(name), std::move(field));
}

engine::Result<json> ScenarioRunner::LoadScript(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return engine::Result<json>::Failure(path + ": cannot open the script");
  std::stringstream text;
  text << in.rdbuf();
  json script;
  try {
    script = json::parse(text.str());
  } catch (const json::parse_error& e) {
    // The parser's exception ends here, so callers handle bad syntax through the same result type
    // as a file that cannot be opened.
    return engine::Result<json>::Failure(path + ": not valid JSON (" + e.what() + ")");
  }
  if (!script.is_array()) return engine::Result<json>::Failure(path + ": a script is a JSON array of steps");
  return script;
}

std::string ScenarioRunner::Run(const json& script) {
  if (!script.is_array()) return "a script is a JSON array of steps";
  // Check every step's kind before running any, so a typo at the end fails at once.
  for (size_t i = 0; i < script.size(); ++i) {
    const json& step = script[i];
    if (!step.is_object() || step.empty())
      return "step " + std::to_string(i) + ": a step is an object with one key naming it, e.g. {\"wait\": 1}";
    // A step with a single key is handled apart so that the message can name the unknown key. With
    // several keys it is unclear which one was meant, and the next check covers that.
    if (step.size() == 1 && !steps_.count(step.begin().key()))
      return "step " + std::to_string(i) + ": unknown step \"" + step.begin().key() + "\"";
    if (step.size() > 1 && KindOf(step).empty())
      return "step " + std::to_string(i) + ": exactly one key of a step names its kind, e.g. {\"fire_at\": \"Enemy\", \"hold\": 0.5}";
  }
  for (size_t i = 0; i < script.size(); ++i) {
    const json& step = script[i];
    const std::string kind = KindOf(step);
    // Options next to the kind ({"fire_at": "Enemy", "hold": 0.5}) arrive as one object with
    // the kind's value under "target".
    json argument = step.at(kind);
    if (step.size() > 1) {
      // {"fire_at": "Enemy", "hold": 0.5} becomes {"hold": 0.5, "target": "Enemy"}. An option that
      // is itself called "target" would be overwritten.
      argument = step;
      argument.erase(kind);
      argument["target"] = step.at(kind);
    }
    // The lookup relies on the first loop, which has already matched each step to a registered
    // kind. The runner passes itself along so that a step can run frames.
    const std::string error = steps_.at(kind)(argument, *this);
    if (!error.empty()) return "step " + std::to_string(i) + " (" + kind + "): " + error;
    // A quit is not an error: the remaining steps are skipped and the run counts as successful.
    if (runtime_.quitRequested()) break;
  }
  return {};
}

// Returns an empty string both when no key is a known step and when two are, as in {"wait": 1,
// "frames": 2}. Other keys are taken as options.
std::string ScenarioRunner::KindOf(const json& step) const {
  std::string kind;
  for (const auto& [key, value] : step.items()) {
    if (!steps_.count(key)) continue;
    if (!kind.empty()) return {};  // two kinds in one step
    kind = key;
  }
  return kind;
}

// Stops early once a quit is requested, so fewer frames may run than asked for, and frame_ counts
// only those that did.
void ScenarioRunner::RunFrames(long frames) {
  for (long i = 0; i < frames && !runtime_.quitRequested(); ++i) {
    runtime_.Frame(kFrameSeconds);
    ++frame_;
  }
}

// Rounds to the nearest whole frame, so a time shorter than half a frame runs none.
void ScenarioRunner::RunSeconds(double seconds) { RunFrames(std::lround(seconds / kFrameSeconds)); }

// Although const here, a field may clear its own record when called, so two dumps in a row can
// differ.
json ScenarioRunner::Dump(const std::string& label) const {
  json line = json::object();
  line["label"] = label;
  for (const auto& [name, field] : dumpFields_) line[name] = field();
  return line;
}

void ScenarioRunner::AddBuiltInSteps() {
  AddStep("wait", [](const json& a, ScenarioRunner& r) -> std::string {
    if (!a.is_number() || a.get<double>() < 0) return "expected a number of seconds (0 or more)";
    r.RunSeconds(a.get<double>());
    return {};
  });
  AddStep("frames", [](const json& a, ScenarioRunner& r) -> std::string {
    // The test is on the JSON type, so 2.0 is refused although its value is whole.
    if (!a.is_number_integer() || a.get<long>() < 0) return "expected a whole number of frames (0 or more)";
    r.RunFrames(a.get<long>());
    return {};
  });
  AddStep("set_store", [](const json& a, ScenarioRunner&) -> std::string {
    if (!a.is_object()) return "expected an object of keys and values";
    if (!engine::Store::HasCurrent()) return "no settings store is open";
    // Values are stored as the loop reaches them, so those before a bad one stay stored.
    for (const auto& [key, value] : a.items()) {
      if (value.is_number_integer()) {
        const auto v = value.get<long long>();
        // Compared as a 64-bit number before narrowing; otherwise a large value would be stored as
        // a different one.
        if (v < INT32_MIN || v > INT32_MAX) return "\"" + key + "\": " + std::to_string(v) + " does not fit in 32 bits";
        engine::Store::SetInt(key, static_cast<int32_t>(v));
      } else if (value.is_string()) {
        engine::Store::SetString(key, value.get<std::string>());
      } else {
        return "\"" + key + "\": a stored value is a whole number or a string";
      }
    }
    return {};
  });
  AddStep("reload", [](const json& a, ScenarioRunner& r) -> std::string {
    if (!a.is_string() || a.get<std::string>().empty()) return "expected a scene name";
    engine::SceneManager::LoadScene(a.get<std::string>());
    const std::string name = a.get<std::string>();
    r.RunFrames(1);  // the load is applied at the end of this frame
    const engine::SceneManager& scenes = r.runtime().scenes();
    // Checked before the name, so a failed load reports its own reason. The name test then catches
    // a load that was requested during the same frame and won.
    if (!scenes.lastError().empty()) return scenes.lastError();
    if (!scenes.active() || scenes.active()->name() != name)
      return "scene \"" + name + "\" did not load (another load replaced it)";
    return {};
  });
  AddStep("dump", [this](const json& a, ScenarioRunner& r) -> std::string {
    if (!a.is_string()) return "expected a label (a string)";
    // Written as a single line and flushed at once, so a reader of the stream gets each dump while
    // the script is still running.
    out_ << r.Dump(a.get<std::string>()).dump() << '\n';
    out_.flush();
    return {};
  });
}

}  // namespace app
