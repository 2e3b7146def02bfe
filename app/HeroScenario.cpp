/*
 * Plays the hero from a script: touch steps queue pointer events in reference pixels, "fire_at"
 * builds a whole aiming drag out of them, and "hit_hero" strikes the hero directly. Touches go
 * through the runtime's input queue, one event per frame, so the game receives them as it would a
 * player's. The dump keys read the hero and the main camera and give null when either is absent.
 * Steps look up the hero at each call and keep no pointer between calls.
 */
#include "app/HeroScenario.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>
#include <string>

#include "app/ScenarioRunner.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "game/hero/PlayerController.h"
#include "game/ui/MapView.h"

namespace app {
namespace {

using Lumora::Controller::PlayerController;
using nlohmann::json;

// Scripts give touch points on a screen of this size, so the same script works at other
// resolutions.
constexpr float kReferenceWidth = 1080.0f;
constexpr float kReferenceHeight = 1920.0f;
/// Pixels (reference) the fire_at drag goes from the hero toward the object.
constexpr float kFireDrag = 300.0f;

/// A reference-pixel point [x, y] on the real screen, or an error.
std::string ReadPoint(const json& a, glm::vec2& out) {
  if (!a.is_array() || a.size() != 2 || !a[0].is_number() || !a[1].is_number())
    return "expected a point [x, y] in reference pixels (1080x1920)";
  // Each axis is scaled by itself. On a 540x960 screen the point [540, 960] becomes (270, 480),
  // still the centre. The output is left untouched on error.
  out = {a[0].get<float>() * static_cast<float>(engine::Screen::Width()) / kReferenceWidth,
         a[1].get<float>() * static_cast<float>(engine::Screen::Height()) / kReferenceHeight};
  return {};
}

// Runs a frame after each event, so that a down, a move and an up are never handled together in
// one frame.
void Send(ScenarioRunner& r, engine::PointerEvent::Type type, glm::vec2 screen) {
  r.runtime().input().Queue({type, screen});
  r.RunFrames(1);
}

/// The registered enemy nearest to the hero (alive or not), or null.
const engine::GameObject* NearestEnemy(const glm::vec3& from) {
  if (!Lumora::View::MapView::HasInstance()) return nullptr;
  const engine::GameObject* best = nullptr;
  float bestDistance = 0.0f;
  for (const auto& ref : Lumora::View::MapView::Instance()->listEnemy) {
    const Lumora::View::LevelFoe* enemy = ref.Get();
    // An enemy that has been destroyed leaves an empty reference in the list.
    if (!enemy) continue;
    const float d = glm::distance(enemy->transform()->position(), from);
    // The first enemy is taken whatever its distance, which is why the starting value of 0 does no
    // harm. On a tie the earlier one stays.
    if (!best || d < bestDistance) {
      best = enemy->gameObject();
      bestDistance = d;
    }
  }
  return best;
}

json NameOrNull(const engine::GameObject* o) { return o ? json(o->name()) : json(nullptr); }

// Gives null when the level has no hero, so a script can tell that from a hero in its starting
// state.
json HeroDump() {
  const PlayerController* hero = PlayerController::Instance();
  if (!hero) return nullptr;
  const glm::vec3 p = hero->transform()->position();
  const Lumora::Controller::PlayerAnimationConrtoller* anim = hero->AnimController();
  return json{{"position", {p.x, p.y, p.z}},
              {"facing", hero->Facing()},
              {"actionState", engine::EnumName(hero->ActionState())},
              {"idleState", engine::EnumName(hero->IdleState())},
              {"nextState", engine::EnumName(hero->GetNextState())},
              {"rotState", engine::EnumName(hero->rotState)},
              {"zRotate", hero->zRotate},
              {"isInputDown", hero->isInputDown},
              {"isMove", hero->isMove},
              {"isPull", hero->isPull},
              {"isFail", hero->isFail},
              {"isWin", hero->isWin},
              {"isGameOver", PlayerController::isGameOver},
              {"targetObject", NameOrNull(hero->targetObject.Get())},
              {"lastTarget", NameOrNull(hero->lastTarget.Get())},
              {"itemTarget", NameOrNull(hero->itemTarget.Get())},
              {"enemyTarget", NameOrNull(hero->EnemyTarget())},
              {"anim", anim ? json(anim->poseState()) : json(nullptr)},
              {"canControl", hero->canControl},
              {"isShowPerform", hero->isShowPerform},
              {"isOnHit", hero->isOnHit},
              {"endPvp", hero->endPvp},
              {"hp", hero->hp}};
}

}  // namespace

void AddHeroScenario(ScenarioRunner& runner) {
  runner.AddStep("touch_down", [](const json& a, ScenarioRunner& r) -> std::string {
    glm::vec2 p;
    if (std::string error = ReadPoint(a, p); !error.empty()) return error;
    Send(r, engine::PointerEvent::Type::DOWN, p);
    return {};
  });
  runner.AddStep("touch_move", [](const json& a, ScenarioRunner& r) -> std::string {
    // One point, or a list of points (one frame each).
    if (a.is_array() && !a.empty() && a[0].is_array()) {
      // The whole list is checked before the first move is sent, so a bad point at the end does
      // not leave a drag half done. The error names the point, counted from 0.
      for (size_t i = 0; i < a.size(); ++i) {
        glm::vec2 p;
        if (std::string error = ReadPoint(a[i], p); !error.empty()) return "move " + std::to_string(i) + ": " + error;
      }
      for (const json& point : a) {
        glm::vec2 p;
        // The result can be ignored because the loop above has already accepted this point.
        ReadPoint(point, p);
        Send(r, engine::PointerEvent::Type::MOVE, p);
      }
      return {};
    }
    glm::vec2 p;
    if (std::string error = ReadPoint(a, p); !error.empty()) return error + ", or a list of them";
    Send(r, engine::PointerEvent::Type::MOVE, p);
    return {};
  });
  runner.AddStep("touch_up", [](const json& a, ScenarioRunner& r) -> std::string {
    glm::vec2 p;
    if (std::string error = ReadPoint(a, p); !error.empty()) return error;
    Send(r, engine::PointerEvent::Type::UP, p);
    return {};
  });
  runner.AddStep("fire_at", [](const json& a, ScenarioRunner& r) -> std::string {
    // {"fire_at": "Name", "hold": s} arrives as the object's value "Name"; a full object works too.
    std::string name;
    // Seconds the aim is held when the script gives no "hold".
    double hold = 0.3;
    if (a.is_string()) {
      name = a.get<std::string>();
    } else if (a.is_object() && a.contains("target") && a["target"].is_string()) {
      name = a["target"].get<std::string>();
      if (a.contains("hold")) {
        if (!a["hold"].is_number() || a["hold"].get<double>() < 0.0) return "hold: expected seconds (0 or more)";
        hold = a["hold"].get<double>();
      }
    } else {
      return "expected the name of an object to fire at, e.g. \"WallLeft\"";
    }
    PlayerController* hero = PlayerController::Instance();
    if (!hero) return "the level has no hero";
    engine::GameObject* target = engine::GameObject::Find(name);
    if (!target) return "no active object named \"" + name + "\"";
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return "no main camera to aim on screen with";
    // Hero and target are both projected to the screen and their depth is dropped, since a drag
    // has a direction only on the screen plane.
    const glm::vec3 from3 = camera->WorldToScreenPoint(hero->transform()->position());
    const glm::vec3 to3 = camera->WorldToScreenPoint(target->transform()->position());
    const glm::vec2 from{from3.x, from3.y};
    glm::vec2 along{to3.x - from3.x, to3.y - from3.y};
    // Two objects apart in the world can still fall on the same pixel. Normalizing a zero vector
    // would divide by zero, so this case is refused.
    if (glm::length(along) < 1e-3f) return "\"" + name + "\" is where the hero is on screen";
    along = glm::normalize(along);
    // One factor for both axes keeps the drag's angle; scaling x and y separately would turn the
    // aim on a screen of another shape.
    const float scale = static_cast<float>(engine::Screen::Height()) / kReferenceHeight;
    // The aim origin sits 30 px behind the touch: start there so the drag aims exactly.
    const glm::vec2 down = from + glm::vec2(30.0f * hero->Facing(), 0.0f);
    // Measured from the hero, not from the touch-down point. On a 960-pixel-high screen the factor
    // is 0.5, so a hero at (270, 400) with the target straight above gets an end point of (270,
    // 550).
    const glm::vec2 end = from + along * kFireDrag * scale;
    Send(r, engine::PointerEvent::Type::DOWN, down);
    Send(r, engine::PointerEvent::Type::MOVE, end);
    r.RunSeconds(hold);
    // Released exactly where the last move ended, so the aim does not change with the release.
    Send(r, engine::PointerEvent::Type::UP, end);
    return {};
  });
  runner.AddStep("hit_hero", [](const json& a, ScenarioRunner& r) -> std::string {
    // A blow through the hero's own OnHit: from a world point, or from the nearest enemy.
    PlayerController* hero = PlayerController::Instance();
    if (!hero) return "the level has no hero";
    glm::vec3 from{0.0f};
    if (a.is_array() && a.size() == 3 && a[0].is_number() && a[1].is_number() && a[2].is_number()) {
      from = {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()};
    } else if (a.is_boolean() && a.get<bool>()) {
      // The list is not filtered by life, so the blow may come from where a dead enemy still lies.
      const engine::GameObject* enemy = NearestEnemy(hero->transform()->position());
      if (!enemy) return "no registered enemy to strike from";
      from = enemy->transform()->position();
    } else {
      return "expected the blow's source [x, y, z] in world units, or true for the nearest enemy";
    }
    // Calls the hero directly, with no touch or enemy attack involved. The frame after it lets the
    // game react before the next step or dump.
    hero->OnHit(from, false);
    r.RunFrames(1);
    return {};
  });
  runner.AddDumpField("hero", [] { return HeroDump(); });
  runner.AddDumpField("camera", []() -> json {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return nullptr;
    const glm::vec3 p = camera->transform()->position();
    return json{{"position", {p.x, p.y, p.z}}, {"fieldOfView", camera->fieldOfView}};
  });
}

}  // namespace app
