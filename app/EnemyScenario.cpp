/*
 * Gives scenario scripts control over the foes of a level and reports them in dumps. One step
 * strikes the foes through their own OnHit, another swaps the level for a different asset, and the
 * dump keys list enemies and bosses separately. Foes are found through the lists of the current
 * MapView, so without one the lists are empty and the count is 0. Both steps run frames before
 * they return, so a following dump sees the result.
 */
#include "app/EnemyScenario.h"

#include <string>

#include <nlohmann/json.hpp>

#include "app/ScenarioRunner.h"
#include "engine/content/Reflect.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "game/core/LevelFoe.h"
#include "game/core/LoadLevel.h"
#include "game/enemies/EnemyController.h"
#include "game/ui/MapView.h"

namespace app {
namespace {

using Lumora::Controller::EnemyController;
using Lumora::View::LevelFoe;
using Lumora::View::MapView;
using nlohmann::json;

/// Blows a kill_all_enemies gives one foe at most: a barrel takes one, a boss its hit points.
constexpr int kMaxBlows = 16;

json Position(const LevelFoe& foe) {
  const glm::vec3 p = foe.transform()->position();
  return {p.x, p.y, p.z};
}

// Describes one foe. An EnemyController reports its enum type and its state; another kind of foe
// reports its registered class name and a null state, so readers must accept both forms. Hit
// points appear for bosses only.
json FoeDump(const LevelFoe& foe, bool isBoss) {
  json entry{{"name", foe.name()}, {"isAlive", foe.isAlive}, {"active", foe.gameObject()->activeInHierarchy()},
             {"position", Position(foe)}};
  if (const auto* enemy = dynamic_cast<const EnemyController*>(&foe)) {
    entry["type"] = engine::EnumName(enemy->type);
    entry["state"] = enemy->state;
  } else {
    const engine::TypeInfo* info = engine::TypeRegistry::Instance().Of(foe);
    entry["type"] = info ? info->name : "LevelFoe";
    entry["state"] = nullptr;
  }
  if (isBoss) entry["hp"] = foe.Hp();
  return entry;
}

// References whose foe is gone are skipped, so an entry's index in the dump need not match its
// index in the level view's list.
json ListDump(bool bosses) {
  json list = json::array();
  if (!MapView::HasInstance()) return list;
  const auto& refs = bosses ? MapView::Instance()->listBoss : MapView::Instance()->listEnemy;
  for (const auto& ref : refs) {
    if (const LevelFoe* foe = ref.Get()) list.push_back(FoeDump(*foe, bosses));
  }
  return list;
}

std::string KillAll(const json& argument, ScenarioRunner& runner) {
  // Stays zero when the argument is true, so those blows carry no direction.
  glm::vec3 direction(0.0f);
  if (argument.is_array()) {
    if (argument.size() != 3 || !argument[0].is_number() || !argument[1].is_number() || !argument[2].is_number())
      return "expected true, or a blow direction [x, y, z]";
    direction = {argument[0].get<float>(), argument[1].get<float>(), argument[2].get<float>()};
  } else if (argument != json(true)) {
    return "expected true, or a blow direction [x, y, z]";
  }
  if (!MapView::HasInstance()) return "the scene has no level view";
  MapView* map = MapView::Instance();
  // Copies: a blow may register nothing new, but keep the walk independent of the lists.
  std::vector<engine::Ref<LevelFoe>> foes = map->listEnemy;
  foes.insert(foes.end(), map->listBoss.begin(), map->listBoss.end());
  for (const auto& ref : foes) {
    for (int blow = 0; blow < kMaxBlows; ++blow) {
      // The reference is read again before each blow, because the previous one may have killed,
      // deactivated or destroyed the foe. A foe that dies at the first blow ends the loop on the
      // second pass.
      LevelFoe* foe = ref.Get();
      if (!foe || !foe->isAlive || !foe->gameObject()->activeInHierarchy()) break;
      foe->OnHit(direction, false);
    }
  }
  runner.RunFrames(1);
  return {};
}

// Everything that can be checked is checked before the old level is destroyed, so a wrong path or
// a missing loader leaves the scene as it was.
std::string PlaceLevel(const json& argument, ScenarioRunner& runner) {
  if (!argument.is_string()) return "expected a level asset path, e.g. \"Levels/Level 7\"";
  const std::string asset = argument.get<std::string>();
  // Comes before the existence test, so a rejected path is never looked up.
  if (!engine::Resources::IsSafePath(asset)) return "\"" + asset + "\" is not a safe asset path";
  if (!engine::Resources::Exists(asset)) return "no level asset \"" + asset + "\"";
  auto* loader = engine::FindObjectOfType<Lumora::LoadLevel>();
  if (!loader) return "the scene has no level loader (reload \"GamePlay\" first)";
  engine::Transform* parent = nullptr;
  if (engine::GameObject* old = loader->levelRoot()) {
    // Read before the old root is destroyed, so that the new level takes the same place in the
    // hierarchy. With no old root the parent stays null.
    parent = old->transform()->parent();
    engine::Destroy(old);
  }
  // The old level view goes at the end of this frame; the new one must come after it.
  runner.RunFrames(1);
  auto placed = engine::SceneLoader::Instantiate(asset, parent);
  // At this point the old level is already gone, so a failure here leaves the scene without one.
  if (!placed) return placed.error();
  runner.RunFrames(1);
  return {};
}

}  // namespace

void AddEnemyScenario(ScenarioRunner& runner) {
  runner.AddStep("kill_all_enemies", KillAll);
  runner.AddStep("place_level", PlaceLevel);
  runner.AddDumpField("enemies", [] { return ListDump(false); });
  runner.AddDumpField("bosses", [] { return ListDump(true); });
  runner.AddDumpField("enemies_alive",
                      []() -> json { return MapView::HasInstance() ? MapView::Instance()->CountEnemyAlive() : 0; });
}

}  // namespace app
