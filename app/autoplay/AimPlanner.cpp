#include "app/autoplay/AimPlanner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/core/LevelFoe.h"
#include "game/hero/ReferenceENV.h"
#include "game/ui/MapView.h"

namespace app::autoplay {
namespace {

using engine::GameObject;
using engine::LayerMask;
using engine::Physics;
using engine::RaycastHit;

constexpr float kPi = 3.14159265358979f;
/// The hero's standing offsets from a surface line (CONFIG.POS_GROUND, POS_CELING, POS_WALL).
constexpr float kGround = 0.8f, kCeiling = -1.2f, kWall = 0.47f;
/// Heights above an enemy's feet the bot aims at (its chest first).
constexpr float kFoeHeights[] = {0.9f, 0.5f, 1.3f};
/// A flight shorter than this (metres) gets the hero nowhere.
constexpr float kMinFlight = 0.6f;

int SurfaceMask() { return LayerMask::GetMask({"Default"}); }
int AttackMask() { return LayerMask::GetMask({"Enemy", "Default", "Box", "ItemTouch"}); }

bool IsSurface(const GameObject& o) { return o.tag() == "Ground" || o.tag() == "Wall" || o.tag() == "Celing"; }

/// Whether `hit` belongs to `target`: its object or a child of it.
bool Belongs(const GameObject* hit, const GameObject* target) {
  for (const engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
    if (t->gameObject() == target) return true;
  return false;
}

/// The colliders anywhere under an object, active or not, kept while its hierarchy keeps its
/// shape (the transform's structure version): an enemy's rig is deep, and the bot asks for
/// its centre at every decision. Ids, so a collider gone meanwhile is noticed.
struct KeptColliders {
  uint64_t structure = 0;
  std::vector<engine::ObjectId> ids;
};

const std::vector<engine::ObjectId>& CollidersUnder(const GameObject& o) {
  static std::unordered_map<uint64_t, KeptColliders> kept;  // by the object's id
  if (kept.size() > 512) kept.clear();  // ids of objects long gone
  const engine::ObjectId id = o.Id();
  KeptColliders& entry = kept[(static_cast<uint64_t>(id.index) << 32) | id.generation];
  const uint64_t structure = o.transform()->structureVersion();
  bool current = entry.structure == structure;
  for (size_t i = 0; current && i < entry.ids.size(); ++i) current = engine::Object::Resolve(entry.ids[i]) != nullptr;
  if (!current) {
    entry.structure = structure;
    entry.ids.clear();
    for (const engine::Collider* c : o.GetComponentsInChildren<engine::Collider>(true)) entry.ids.push_back(c->Id());
  }
  return entry.ids;
}

/// The centre of the colliders on the object's active part (as GetComponentsInChildren sees
/// them), or its position when there are none.
glm::vec3 Centre(const GameObject& o) {
  std::optional<engine::Aabb> box;
  for (const engine::ObjectId id : CollidersUnder(o)) {
    const auto* c = static_cast<const engine::Collider*>(engine::Object::Resolve(id));
    if (c->IsDestroying() || !c->gameObject()->activeInHierarchy()) continue;
    const engine::Aabb bounds = c->bounds();
    if (!box) {
      box = bounds;
    } else {
      box->Encapsulate(bounds.min);
      box->Encapsulate(bounds.max);
    }
  }
  return box ? box->center() : o.transform()->position();
}

glm::vec3 Ray(const glm::vec2& d) { return {d.x, d.y, 0.0f}; }

/// The live enemies and bosses of `view` (their objects).
std::vector<GameObject*> FoesOf(const Lumora::View::MapView* view) {
  std::vector<GameObject*> foes;
  if (!view) return foes;
  for (const auto* list : {&view->listEnemy, &view->listBoss})
    for (const auto& ref : *list)
      if (Lumora::View::LevelFoe* foe = ref.Get(); foe && foe->isAlive && foe->gameObject()->activeInHierarchy())
        foes.push_back(foe->gameObject());
  return foes;
}

}  // namespace

AimPlanner::AimPlanner(uint64_t seed) : rng_(seed) {}

std::vector<GameObject*> AimPlanner::LiveFoes() { return FoesOf(engine::FindObjectOfType<Lumora::View::MapView>()); }

std::optional<glm::vec3> AimPlanner::Landing(const glm::vec3& from, const glm::vec2& direction) {
  RaycastHit hit;
  if (!Physics::Raycast(from, Ray(direction), hit, Physics::INFINITE_DISTANCE, SurfaceMask())) return std::nullopt;
  GameObject* surface = hit.collider->gameObject();
  if (!IsSurface(*surface)) return std::nullopt;
  glm::vec3 spot = hit.point;
  const auto* env = surface->GetComponent<Lumora::ReferenceENV>();
  const glm::vec3 line = env ? env->Line() : hit.point;
  if (surface->tag() == "Ground") spot.y = line.y + kGround;
  if (surface->tag() == "Celing") spot.y = line.y + kCeiling;
  if (surface->tag() == "Wall")
    spot.x = line.x + (env && env->envType == Lumora::ENV_TYPE::WALL_RIGHT ? -kWall : kWall);
  spot.z = from.z;
  return spot;
}

AimPlanner::Sight AimPlanner::Look(Lumora::View::MapView* view, bool crates) {
  Sight sight;
  for (GameObject* foe : FoesOf(view)) sight.foes.push_back({foe, Centre(*foe)});
  if (!crates) return sight;
  // The crates: active objects tagged "Box" with a collider, in scene order. The tag is
  // looked at first, so only a crate's components are searched.
  for (engine::Scene* scene : engine::SceneManager::Instance().LoadedScenes())
    for (const auto& go : scene->objects())
      if (go && !go->IsDestroying() && go->activeInHierarchy() && go->CompareTag("Box") &&
          go->GetComponent<engine::Collider>())
        sight.crates.push_back({go.get(), Centre(*go)});
  return sight;
}

std::optional<Aim> AimPlanner::StrikeAt(const glm::vec3& from, const Target& target, bool crate) const {
  GameObject* foe = target.object;
  const glm::vec3 centre = target.centre;
  const glm::vec3 feet = foe->transform()->position();
  std::vector<glm::vec3> points = {centre};
  if (!crate)
    for (float h : kFoeHeights) points.push_back({feet.x, feet.y + h, feet.z});
  for (const glm::vec3& p : points) {
    glm::vec2 d{p.x - from.x, p.y - from.y};
    if (glm::length(d) < 1e-3f) continue;
    d = glm::normalize(d);
    RaycastHit hit;
    if (!Physics::Raycast(from, Ray(d), hit, Physics::INFINITE_DISTANCE, AttackMask())) continue;
    GameObject* first = hit.collider->gameObject();
    // A shield in front turns the hero back: that is no strike.
    if (first->tag() == "Shield") continue;
    bool reaches = Belongs(first, foe);
    if (!reaches && !crate) {
      // A carried barrel stands in for its thrower: striking it is what the hero does.
      if (auto* part = first->GetComponent<Lumora::View::FoePart>())
        reaches = part->enemy.Get() && part->enemy.Get()->gameObject() == foe;
    }
    if (!reaches) continue;
    // The hero flies on to the surface behind: that ray must find one.
    const std::optional<glm::vec3> landing = Landing(from, d);
    if (!landing) continue;
    return Aim{crate ? Aim::Kind::CRATE : Aim::Kind::STRIKE, d, *landing, 0};
  }
  return std::nullopt;
}

std::optional<Aim> AimPlanner::Strike(const glm::vec3& from) const {
  engine::PhysicsQueryBatch still;
  return StrikeFrom(from, Look(view_.Get(), true));
}

std::optional<Aim> AimPlanner::StrikeFoe(const glm::vec3& from) const {
  engine::PhysicsQueryBatch still;
  return StrikeFrom(from, Look(view_.Get(), false));
}

std::optional<Aim> AimPlanner::StrikeFrom(const glm::vec3& from, const Sight& sight) const {
  if (sight.foes.empty()) return std::nullopt;
  std::vector<const Target*> foes;
  foes.reserve(sight.foes.size());
  for (const Target& t : sight.foes) foes.push_back(&t);
  std::sort(foes.begin(), foes.end(), [&](const Target* a, const Target* b) {
    return glm::distance(a->object->transform()->position(), from) <
           glm::distance(b->object->transform()->position(), from);
  });
  for (const Target* foe : foes)
    if (auto aim = StrikeAt(from, *foe, false)) return aim;
  // A crate kicked by the web flies at the nearest enemy.
  for (const Target& box : sight.crates)
    if (auto aim = StrikeAt(from, box, true)) return aim;
  return std::nullopt;
}

float AimPlanner::Novelty(const glm::vec3& spot) const {
  float nearest = 1e9f;
  for (const glm::vec3& v : visited_) nearest = std::min(nearest, glm::distance(v, spot));
  return std::min(nearest, 4.0f);
}

std::optional<Aim> AimPlanner::Plan(const glm::vec3& from) {
  engine::PhysicsQueryBatch still;
  const Sight sight = Look(view_.Get(), true);
  if (auto strike = StrikeFrom(from, sight)) return strike;
  // Each attempt turns the fan of directions by its own random offset: a restart searches
  // other moves.
  std::uniform_real_distribution<float> jitter(0.0f, 2.0f * kPi / kDirections);
  std::uniform_real_distribution<float> tie(0.0f, 0.5f);
  const float turn = jitter(rng_);
  struct Option {
    glm::vec2 direction;
    glm::vec3 spot;
    float novelty = 0.0f, distance = 0.0f, nudge = 0.0f;
    int flights = 3;
  };
  std::vector<Option> options;
  for (int i = 0; i < kDirections; ++i) {
    const float a = turn + 2.0f * kPi * static_cast<float>(i) / kDirections;
    const glm::vec2 d{std::cos(a), std::sin(a)};
    const std::optional<glm::vec3> spot = Landing(from, d);
    if (!spot || glm::distance(*spot, from) < kMinFlight) continue;
    options.push_back({d, *spot});
  }
  // A random nudge per option, drawn in the options' order, breaks ties differently on each
  // attempt.
  for (Option& o : options) {
    o.novelty = Novelty(o.spot);
    o.distance = glm::distance(o.spot, from);
    o.nudge = tie(rng_);
  }
  // Fewer flights first, then places not seen yet, then shorter flights.
  const auto score = [](const Option& o, int flights) {
    return -10.0f * static_cast<float>(flights) + o.novelty - 0.05f * o.distance + o.nudge;
  };
  const auto strikeFrom = [&](const Option& o) { return StrikeFrom(o.spot, sight).has_value(); };
  const auto strikeAfter = [&](const Option& o) {
    for (int j = 0; j < kSecondDirections; ++j) {
      const float b = 2.0f * kPi * (static_cast<float>(j) + 0.5f) / kSecondDirections;
      const std::optional<glm::vec3> next = Landing(o.spot, {std::cos(b), std::sin(b)});
      if (next && glm::distance(*next, o.spot) >= kMinFlight && StrikeFrom(*next, sight)) return true;
    }
    return false;
  };
  // Whether every option scored as `flights` outscores every option scored as one more: then
  // the choice is the best-scored option with a strike that many flights away, if any.
  const auto outscores = [&](int flights) {
    float worst = 1e9f, best = -1e9f;
    for (const Option& o : options) {
      worst = std::min(worst, score(o, flights));
      best = std::max(best, score(o, flights + 1));
    }
    return worst > best;
  };
  const auto pick = [&](const Option& o, int flights) {
    return Aim{Aim::Kind::MOVE, o.direction, o.spot, flights};
  };
  // Finding an option's flights costs rays, so when the scores allow it the options are asked
  // best-scored first and the first with a strike so near is the choice: the same choice as
  // asking them all. The scores spread far less than the 10 a flight costs, so they always do.
  if (!options.empty() && outscores(1) && outscores(2)) {
    std::vector<const Option*> ranked;
    for (const Option& o : options) ranked.push_back(&o);
    for (int flights : {1, 2, 3}) {
      // Highest score first, the earlier option on a tie.
      std::stable_sort(ranked.begin(), ranked.end(),
                       [&](const Option* a, const Option* b) { return score(*a, flights) > score(*b, flights); });
      for (const Option* o : ranked)
        if (flights == 3 || (flights == 1 ? strikeFrom(*o) : strikeAfter(*o))) return pick(*o, flights);
    }
  }
  // Otherwise every option's flights, then the best score. Only when no spot one flight away
  // has a strike: look one flight further.
  bool strikeNext = false;
  for (Option& o : options) {
    o.flights = strikeFrom(o) ? 1 : 3;
    strikeNext = strikeNext || o.flights == 1;
  }
  if (!strikeNext)
    for (Option& o : options)
      if (strikeAfter(o)) o.flights = 2;
  std::optional<Aim> best;
  float bestScore = -1e9f;
  for (const Option& o : options) {
    if (const float s = score(o, o.flights); s > bestScore) {
      bestScore = s;
      best = pick(o, o.flights);
    }
  }
  return best;
}

std::vector<GameObject*> AimPlanner::Unreachable(const glm::vec3& start, int flights) {
  // Breadth first over standing spots, merged on a grid of kSpotGrid metres.
  constexpr float kSpotGrid = 0.4f;
  constexpr size_t kMaxSpots = 600;
  engine::PhysicsQueryBatch still;
  std::vector<glm::vec3> spots = {start};
  size_t frontier = 0;
  for (int depth = 0; depth < flights && frontier < spots.size(); ++depth) {
    const size_t end = spots.size();
    for (; frontier < end && spots.size() < kMaxSpots; ++frontier) {
      for (int i = 0; i < kDirections; ++i) {
        const float a = 2.0f * kPi * (static_cast<float>(i) + 0.5f) / kDirections;
        const std::optional<glm::vec3> spot = Landing(spots[frontier], {std::cos(a), std::sin(a)});
        if (!spot) continue;
        const bool known = std::any_of(spots.begin(), spots.end(),
                                       [&](const glm::vec3& s) { return glm::distance(s, *spot) < kSpotGrid; });
        if (!known) spots.push_back(*spot);
      }
    }
  }
  AimPlanner planner(0);
  std::vector<GameObject*> unreachable;
  for (const Target& foe : Look(engine::FindObjectOfType<Lumora::View::MapView>(), false).foes) {
    const bool reached = std::any_of(spots.begin(), spots.end(),
                                     [&](const glm::vec3& s) { return planner.StrikeAt(s, foe, false).has_value(); });
    if (!reached) unreachable.push_back(foe.object);
  }
  return unreachable;
}

std::string AimPlanner::FirstHit(const glm::vec3& from, const GameObject& foe) {
  const glm::vec3 feet = foe.transform()->position();
  glm::vec2 d{feet.x - from.x, feet.y + kFoeHeights[0] - from.y};
  if (glm::length(d) < 1e-3f) return "";
  d = glm::normalize(d);
  RaycastHit hit;
  if (!Physics::Raycast(from, Ray(d), hit, Physics::INFINITE_DISTANCE, AttackMask())) return "";
  const GameObject* first = hit.collider->gameObject();
  std::string path = first->name();
  for (const engine::Transform* t = first->transform()->parent(); t; t = t->parent())
    path = t->gameObject()->name() + "/" + path;
  return path;
}

}  // namespace app::autoplay
