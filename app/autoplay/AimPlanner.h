// AimPlanner: the autoplay bot's eyes. It reads the level (the hero, the live enemies, the
// crates and the surfaces) and answers where to aim next, casting the same rays the hero
// casts when he aims: an aim that reaches an enemy or a crate first is a strike; otherwise
// the aim that lands the hero on a surface from which a strike exists (looking one or two
// flights ahead). It never acts; the bot turns its answer into touches.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "app/autoplay/Kept.h"

namespace engine {
class GameObject;
}
namespace Lumora::View {
class MapView;
}

namespace app::autoplay {

struct Aim {
  enum class Kind { STRIKE, CRATE, MOVE };
  Kind kind = Kind::MOVE;
  /// Unit aim direction in the play plane (x right, y up): the same on screen.
  glm::vec2 direction{1.0f, 0.0f};
  /// Where the hero should end up (the standing spot the surface ray gives).
  glm::vec3 landing{0.0f};
  /// Flights still needed after this one before a strike (0 for a strike).
  int flightsToStrike = 0;
};

class AimPlanner {
 public:
  /// Directions tried around the hero for a move (and, fewer, one flight further).
  static constexpr int kDirections = 32;
  static constexpr int kSecondDirections = 16;

  explicit AimPlanner(uint64_t seed);

  /// The best aim from `from` now, or none when no aim reaches a surface at all.
  std::optional<Aim> Plan(const glm::vec3& from);
  /// A strike from `from` (enemies first, then crates), or none.
  std::optional<Aim> Strike(const glm::vec3& from) const;
  /// A strike at an enemy from `from`, or none: crates are not looked at (a re-aim in
  /// mid-air takes only an enemy).
  std::optional<Aim> StrikeFoe(const glm::vec3& from) const;
  /// Standing spots already reached in this attempt: the planner prefers new ones.
  void Visited(const glm::vec3& spot) { visited_.push_back(spot); }
  void ForgetVisits() { visited_.clear(); }

  /// The live enemies and bosses of the level view (their objects).
  static std::vector<engine::GameObject*> LiveFoes();
  /// Where the hero would stand after flying along `direction` from `from`, or none when the
  /// surface ray meets no surface (or something that is not one).
  static std::optional<glm::vec3> Landing(const glm::vec3& from, const glm::vec2& direction);
  /// The live foes no strike reaches from any standing spot the hero can get to from `start`
  /// in up to `flights` flights (the spots found by the same rays the hero aims with).
  static std::vector<engine::GameObject*> Unreachable(const glm::vec3& start, int flights);
  /// What an aim from `from` at the chest of `foe` meets first ("" when nothing), for reports.
  static std::string FirstHit(const glm::vec3& from, const engine::GameObject& foe);

 private:
  /// What a strike can aim at, read once per question: the scene stands still while the
  /// planner thinks, so the foes, the crates and their centres are the same for every spot.
  struct Target {
    engine::GameObject* object;
    glm::vec3 centre;
  };
  struct Sight {
    std::vector<Target> foes, crates;
  };
  /// The foes of `view` (none without one) and, with `crates`, the crates of the scene.
  static Sight Look(Lumora::View::MapView* view, bool crates);
  std::optional<Aim> StrikeFrom(const glm::vec3& from, const Sight& sight) const;
  std::optional<Aim> StrikeAt(const glm::vec3& from, const Target& target, bool crate) const;
  float Novelty(const glm::vec3& spot) const;

  std::mt19937_64 rng_;
  std::vector<glm::vec3> visited_;
  /// The level view, found once and kept while it lives (a level load destroys it).
  mutable Kept<Lumora::View::MapView> view_;
};

}  // namespace app::autoplay
