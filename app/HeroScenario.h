// HeroScenario: the hero's steps and dump key for the scenario runner (docs/scenarios.md).
//
//   app::AddHeroScenario(runner);
//
// Steps (touch positions in reference pixels of a 1080x1920 portrait screen, bottom-left
// origin, scaled to the real screen; each event takes one frame):
//   {"touch_down": [540, 960]}   {"touch_move": [[600, 960], [700, 1000]]}   {"touch_up": [700, 1000]}
//   {"fire_at": "WallLeft", "hold": 0.3}   touch down at the hero, drag toward the object on
//                                          screen, hold that many seconds, release
//   {"hit_hero": [x, y, z]}  {"hit_hero": true}   the hero's OnHit from a world point, or from
//                                          the nearest registered enemy; one frame runs
// Dump keys "hero": the hero's position, facing, states, flags, targets and pose; "camera":
// the main camera's position and field of view.
#pragma once

namespace app {

class ScenarioRunner;

void AddHeroScenario(ScenarioRunner& runner);

}  // namespace app
