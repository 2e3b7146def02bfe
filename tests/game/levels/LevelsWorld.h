// The real game for the level tests: FlowWorld's fresh install, plus a scenario runner with
// every step the lumora program knows, playing a script and collecting its dump lines.
#pragma once

#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameScenarios.h"
#include "app/ScenarioRunner.h"
#include "tests/game/flow/FlowWorld.h"

namespace levelstest {

using nlohmann::json;

class LevelsWorld : public flowtest::FlowWorld {
 protected:
  /// Plays `script` in the running game; returns the dump lines by label and the runner's
  /// error ("" when every step ran).
  std::string Play(const json& script, std::map<std::string, json>& dumps) {
    std::ostringstream out;
    app::ScenarioRunner runner(runtime(), out);
    app::AddGameScenarios(runner);
    const std::string error = runner.Run(script);
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) {
      json dump = json::parse(line);
      // Steps may print lines of their own (the autoplay result); dumps carry a label.
      if (!dump.contains("label") || !dump["label"].is_string()) continue;
      const std::string label = dump["label"].get<std::string>();
      dumps[label] = std::move(dump);
    }
    return error;
  }

  /// The progress keys of a dump's store (the ones a player's progress lives in).
  static json Progress(const json& dump) {
    json keys = json::object();
    for (const auto& [key, value] : dump["store"].items())
      if (key.starts_with("LRX_") || key.starts_with("TUT_ROOM_")) keys[key] = value;
    return keys;
  }
};

}  // namespace levelstest
