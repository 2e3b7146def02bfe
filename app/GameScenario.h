// GameScenario: the game's steps and dump keys for the scenario runner (docs/scenarios.md).
//
//   app::ScenarioRunner runner(runtime, std::cout);
//   app::AddGameScenario(runner);
//
// Steps: "press" (a visible, interactable button or toggle bound to a handler),
// "set_remote" (remote values as the remote-configuration fetch stores them), "focus".
// Dump keys: "screen", "active", "level_asset", "flags", and, for what happened since the
// previous dump, "sounds", "vibrations", "analytics", "attribution", "log". It also installs
// the recording sound device, so the sounds can be listed.
#pragma once

namespace app {

class ScenarioRunner;

void AddGameScenario(ScenarioRunner& runner);

}  // namespace app
