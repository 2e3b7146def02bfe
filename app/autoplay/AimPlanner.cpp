#include "app/autoplay/AimPlanner.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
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

/// The centre of an object's colliders, or its position.
glm::vec3 Centre(const GameObject& o) {
  std::vector<engine::Collider*> colliders = o.GetComponentsInChildren<engine::Collider>();
  if (colliders.empty()) return o.transform()->position();
  engine::Aabb box = colliders.front()->bounds();
  for (const engine::Collider* c : colliders) {
    box.Encapsulate(c->bounds().min);
    box.Encapsulate(c->bounds().max);
  }
  return box.center();
}

glm::vec3 Ray(const glm::vec2& d) { return {d.x, d.y, 0.0f}; }

}  // namespace

AimPlanner::AimPlanner(uint64_t seed) : rng_(seed) {}

std::vector<GameObject*> AimPlanner::LiveFoes() {
  std::vector<GameObject*> foes;
  auto* view = engine::FindObjectOfType<Lumora::View::MapView>();
  if (!view) return foes;
  for (const auto* list : {&view->listEnemy, &view->listBoss})
    for (const auto& ref : *list)
      if (Lumora::View::LevelFoe* foe = ref.Get(); foe && foe->isAlive && foe->gameObject()->activeInHierarchy())
        foes.push_back(foe->gameObject());
  return foes;
}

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

AimPlanner::Sight AimPlanner::Look() {
  Sight sight;
  for (GameObject* foe : LiveFoes()) sight.foes.push_back({foe, Centre(*foe)});
  GameObject* last = nullptr;
  for (engine::Collider* c : engine::FindObjectsOfType<engine::Collider>()) {
    GameObject* box = c->gameObject();
    if (box == last || box->tag() != "Box") continue;
    last = box;
    sight.crates.push_back({box, Centre(*box)});
  }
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
  return StrikeFrom(from, Look());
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
  const Sight sight = Look();
  if (auto strike = StrikeFrom(from, sight)) return strike;
  // Each attempt turns the fan of directions by its own random offset: a restart searches
  // other moves.
  std::uniform_real_distribution<float> jitter(0.0f, 2.0f * kPi / kDirections);
  std::uniform_real_distribution<float> tie(0.0f, 0.5f);
  const float turn = jitter(rng_);
  struct Option {
    glm::vec2 direction;
    glm::vec3 spot;
    int flights;
  };
  std::vector<Option> options;
  bool strikeNext = false;
  for (int i = 0; i < kDirections; ++i) {
    const float a = turn + 2.0f * kPi * static_cast<float>(i) / kDirections;
    const glm::vec2 d{std::cos(a), std::sin(a)};
    const std::optional<glm::vec3> spot = Landing(from, d);
    if (!spot || glm::distance(*spot, from) < kMinFlight) continue;
    const bool strike = StrikeFrom(*spot, sight).has_value();
    strikeNext = strikeNext || strike;
    options.push_back({d, *spot, strike ? 1 : 3});
  }
  // Only when no spot one flight away has a strike: look one flight further.
  if (!strikeNext) {
    for (Option& o : options) {
      for (int j = 0; j < kSecondDirections && o.flights > 2; ++j) {
        const float b = 2.0f * kPi * (static_cast<float>(j) + 0.5f) / kSecondDirections;
        const std::optional<glm::vec3> next = Landing(o.spot, {std::cos(b), std::sin(b)});
        if (next && glm::distance(*next, o.spot) >= kMinFlight && StrikeFrom(*next, sight)) o.flights = 2;
      }
    }
  }
  std::optional<Aim> best;
  float bestScore = -1e9f;
  for (const Option& o : options) {
    // Fewer flights first, then places not seen yet, then shorter flights; a random nudge
    // breaks ties differently on each attempt.
    const float score = -10.0f * static_cast<float>(o.flights) + Novelty(o.spot) -
                        0.05f * glm::distance(o.spot, from) + tie(rng_);
    if (score > bestScore) {
      bestScore = score;
      best = Aim{Aim::Kind::MOVE, o.direction, o.spot, o.flights};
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
  for (const Target& foe : Look().foes) {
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
