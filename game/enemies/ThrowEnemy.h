// ThrowEnemy: a thrower. It holds a weapon from its pool in the hand anchor, throws it at
// where the hero stood when the attack began (and a little beyond), and re-arms. The model's
// throw clip drives it through FlyWeaponContoller: OnCreate arms, OnThrow lets go.
//
//   DYNAMIC   armed at start and again 1.5 s after every attack
//   BOX       armed at the moment of each attack
//
// A tutorial thrower (attackTutorial 1) throws once, at posAttackTutorial[0], and its weapon
// then drifts to posAttackTutorial[1] and stays. An exploding thrower's weapon blows up where
// its flight ends. A thrower may sit in a barrel (isHasBarriel) that soaks up the first blow.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/enemies/EnemyController.h"
#include "game/services/pools/PoolType.h"

namespace Lumora::Controller {

class FlyWeaponContoller;
class ThrowWeapon;

class ThrowEnemy : public EnemyController {
 public:
  /// level: the hand anchor a new weapon is placed under.
  engine::Ref<engine::Transform> contentWeapon;
  /// level: the event relay on the model.
  engine::Ref<FlyWeaponContoller> weaponController;
  /// level: the pool the weapon comes from (DYNAMIC or AXE).
  POOL_TYPE weaponPool = POOL_TYPE::DYNAMIC;
  /// level: the thrown weapon explodes where its flight ends.
  bool isExplosion = false;
  /// level, tutorial thrower: [0] the throw's end point, [1] where the weapon then drifts.
  std::vector<engine::Ref<engine::Transform>> posAttackTutorial;
  /// level: the barrel the thrower sits in (with isHasBarriel).
  engine::Ref<engine::GameObject> barriel;
  /// The hero's position when the attack started (world).
  glm::vec3 playerPos{0.0f};

  // ---- overrides --------------------------------------------------------------------------
  /// The enemy's start-up, then ranged timing, "attack2", and a DYNAMIC thrower arms.
  void Start() override;
  /// The attack timer's throw: arms a BOX thrower, plays "attack2", schedules the re-arm and
  /// records where the hero stands.
  void Attack(bool isTrigger) override;
  /// The barrel bursts and the thrower drops (gravity on); the barrel goes 3 s later.
  void DestroyBarriel() override;

  // ---- the rest ---------------------------------------------------------------------------
  /// The release: the weapon leaves the hand on its straight, timed path.
  void OnThrow();
  /// A weapon from weaponPool into the hand (kept when one is already there).
  void OnCreateWeapon();

  /// Where a throw aimed at the recorded hero position ends (world).
  glm::vec3 ThrowTarget() const;
  /// The weapon in the hand, or null.
  ThrowWeapon* WeaponInHand() const;

 private:
  /// The end of a throw's flight: back to the pool (with the explosion), or the tutorial drift.
  void OnWeaponArrived(engine::Transform* weaponNode, glm::vec3 target);
  bool warnedNoPool_ = false;
};

}  // namespace Lumora::Controller
