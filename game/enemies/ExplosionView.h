// ExplosionView: one explosion, taken from the EXPLOSION pool by exploding weapons, bombs and
// barrels. For its first 0.1 s its volume (layer "EnemyAttack") kills the hero who touches it,
// once; then it is spent ("TransparentFX") and 0.5 s later it goes back to its pool. It pushes
// nothing and sets off nothing: an enemy or boss dies of it only when named.
//
//   auto* fx = ControlPool::Instance()->CreatePoolByType(nullptr, POOL_TYPE::EXPLOSION);
//   fx->SetParent(nullptr);
//   fx->SetPosition(at);
//   fx->gameObject()->GetComponent<ExplosionView>()->OnHitEnemy(thrower, blow);   // 0.2 s later
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/routine/Behaviour.h"

namespace engine {
class Collider;
class ParticleSystem;
}  // namespace engine

namespace Lumora::View {
class LevelFoe;
}  // namespace Lumora::View

namespace Lumora {

class ExplosionView : public engine::Behaviour {
 public:
  /// Seconds the explosion is harmful, then spent before it returns to its pool.
  static constexpr float kHarmfulSeconds = 0.1f;
  static constexpr float kSpentSeconds = 0.5f;
  /// Seconds from OnHitEnemy / OnHitBoss to the blow.
  static constexpr float kBlowDelay = 0.2f;

  /// level: the explosion's look (played each time it is taken).
  std::vector<engine::Ref<engine::ParticleSystem>> particles;
  /// level: its trigger volume.
  engine::Ref<engine::Collider> _collider;

  /// Taken from the pool: harmful, and the spend routine starts.
  void OnEnable() override;
  /// The hero on "Player" is hit once (at the centre + 0.2 up, as an explosion).
  void OnTriggerEnter(engine::Collider& other) override;
  /// 0.2 s from now `enemy` gets a blow along `direction`.
  void OnHitEnemy(View::LevelFoe* enemy, glm::vec3 direction);
  void OnHitBoss(View::LevelFoe* boss, glm::vec3 direction);

 private:
  engine::Routine Spend();
  void DelayedBlow(View::LevelFoe* victim, glm::vec3 direction);
};

}  // namespace Lumora
