// ScenarioRunner: plays a scripted scenario headless on the fixed 60 Hz frame clock.
//
// A script is a JSON array of steps, each an object with one key naming the step:
//   [ {"wait": 1.5}, {"set_store": {"LRX_LEVEL": 3}}, {"reload": "GamePlay"}, {"dump": "after"} ]
// `dump` prints one JSON line to standard output; everything else logs to standard error.
// Step kinds and dump fields are registered, so game modules add their own (docs/scenarios.md).
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace engine {
class Runtime;
}

namespace app {

class ScenarioRunner {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  /// A step gets its argument (the value under its key); returns "" or an error message.
  using Step = std::function<std::string(const nlohmann::json& argument, ScenarioRunner& runner)>;
  /// A dump field's value at the moment of the dump.
  using DumpField = std::function<nlohmann::json()>;

  ScenarioRunner(engine::Runtime& runtime, std::ostream& out);

  void AddStep(std::string name, Step step);
  void AddDumpField(std::string name, DumpField field);

  /// Parses a script file; errors name the file.
  static engine::Result<nlohmann::json> LoadScript(const std::string& path);
  /// Runs every step in order. Returns "" on success, else "step N (kind): message".
  std::string Run(const nlohmann::json& script);

  /// Runs frames on the fixed clock.
  void RunFrames(long frames);
  void RunSeconds(double seconds);
  engine::Runtime& runtime() { return runtime_; }
  /// Frames run since the runner started.
  long frame() const { return frame_; }

  nlohmann::json Dump(const std::string& label) const;

 private:
  void AddBuiltInSteps();
  /// The one key of a step that names a registered kind, or "" (none, or more than one).
  std::string KindOf(const nlohmann::json& step) const;

  engine::Runtime& runtime_;
  std::ostream& out_;
  std::map<std::string, Step> steps_;
  std::vector<std::pair<std::string, DumpField>> dumpFields_;
  long frame_ = 0;
};

}  // namespace app
