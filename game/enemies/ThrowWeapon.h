// ThrowWeapon: a weapon a thrower takes from its pool (a knife, an axe). In the hand it is
// harmless; Active() makes it harmful, grows it to the throw size and spins it while the
// thrower's tween carries it along its straight path. A weapon knocked back by the flying hero
// looks ahead on its way home: while a live enemy lies within reach in front of it, the main
// game runs in the kill slow motion.
//
//   weapon->SetEnemy(thrower);              // armed in the hand, owned by the thrower
//   weapon->Active(timeMove, facing);        // thrown: trail on, spinning for timeMove seconds
//   weapon->OnKick(direction);               // the ahead check runs along direction
//
// Pool object layout: the root carries ThrowWeapon; its child `item` is the part that spins;
// the EnemyAttack volume sits under `item` (so the volume's grandparent is the pooled root).
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/routine/Behaviour.h"

namespace engine {
class Renderer;
}  // namespace engine

namespace Lumora::Controller {

class EnemyAttack;
class EnemyController;

class ThrowWeapon : public engine::Behaviour {
 public:
  /// level: the origins of the ahead rays.
  std::vector<engine::Ref<engine::Transform>> checkPoint;
  /// level: the weapon's damage volume.
  engine::Ref<EnemyAttack> enemyAttack;
  /// level: the part that spins.
  engine::Ref<engine::Transform> item;
  /// level: the weapon's renderer.
  engine::Ref<engine::Renderer> mesh;
  /// level: when set, given to `mesh` on arming.
  engine::SharedMaterial mar;
  /// The live enemy currently ahead (it slowed time).
  engine::Ref<engine::GameObject> enemyAboutAttack;
  /// The ahead check runs.
  bool isActive = false;
  /// The ahead check's direction (need not be unit).
  glm::vec3 dir{0.0f};

  // ---- overridable ------------------------------------------------------------------------
  /// The per-frame step: the ahead check while isActive.
  void Update() override;

  // ---- the rest ---------------------------------------------------------------------------
  void Awake() override;
  void OnDisable() override;
  /// A (pooled) weapon joins `enemy`'s hand: harmless, at its hand size, not spinning.
  void SetEnemy(EnemyController* enemy);
  /// Thrown: harmful with its trail, at ScaleThrowWeaponFactor, and `item` turns about z by
  /// timeMove x -720 x spinDir degrees over timeMove seconds (two turns a second).
  void Active(float timeMove, float spinDir);
  /// The ahead check runs along `direction`.
  void OnKick(const glm::vec3& direction);

  /// The global time scale (capped at 1) and the physics step with it; main levels only.
  static void SetTimeScale(float value);

 private:
  /// The first live enemy a ray from a checkPoint along dir meets within reach, or null.
  EnemyController* LiveEnemyAhead() const;
  /// The weapon's scale in the hand, as its template has it.
  glm::vec3 handScale_{1.0f};
};

}  // namespace Lumora::Controller
