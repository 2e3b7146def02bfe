// EnemyController: an ordinary enemy of a level. It registers with the level view when it
// starts, wakes its sight volume when play begins, spots the hero (EnemySee), turns to face
// him, runs the attack timer of the armed kinds, notices falls and landings, and on a blow
// dies as a ragdoll, fades to grey, reports the kill and later disappears.
//
//   auto* enemy = node->GetComponent<EnemyController>();
//   enemy->OnHit({1, 0, 0}, true);          // the hero flew into it from the left
//   if (!enemy->isAlive) ...                // dead from the moment of the blow
//
// The shield walker and the thrower derive from it and override the virtual steps in the
// order they are declared here; the hero reaches it only through View::LevelFoe.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"
#include "game/core/LevelFoe.h"

namespace engine {
class Animator;
class Material;
class Renderer;
class Rigidbody;
}  // namespace engine

namespace Lumora::Controller {

class PlayerController;
class EnemyAnimationController;

/// An enemy's kind as the level author sets it. Files name it ("SWORD") or number it.
enum class ENEMY_TYPE : int32_t {
  NO_WEAPON = 0,  // sees and faces the hero, never attacks
  SWORD = 1,      // melee: "attack1", melee timing
  DYNAMIC = 2,    // thrower, weapon made at start and after each throw: "attack2", ranged timing
  BOX = 3,        // thrower, weapon made at each attack: "attack2", ranged timing
  SHIELD = 4,     // shield walker: never attacks
};

class EnemyController : public View::LevelFoe {
 public:
  // ---- fields, in declaration order; "level" ones are set by the level author -------------
  /// level: the sight trigger object (a box or sphere trigger and an EnemySee).
  engine::Ref<engine::GameObject> seeCollider;
  /// level
  ENEMY_TYPE type = ENEMY_TYPE::NO_WEAPON;
  /// level
  engine::Ref<EnemyAnimationController> animController;
  /// level: drives the "spotted" marker above the enemy; its node's scale is tweened.
  engine::Ref<engine::Animator> animSpotted;
  /// level: a barrel absorbs the first blow.
  bool isHasBarriel = false;
  /// The hero this enemy has seen; null until the first sighting, never cleared.
  engine::Ref<PlayerController> player;
  /// level: the body renderer whose material is swapped at death (every renderer of the
  /// model but the weapon's shares the death material with it).
  engine::Ref<engine::Renderer> mesh;
  /// The uniform size, read from the node's local scale y at start; facing is the sign of z.
  float scaleFactor = 1.0f;
  /// level for a sword enemy; a thrower's weapon in hand.
  engine::Ref<engine::Transform> weapon;
  /// level: not registered with the level view, no kill reactions, runs before play starts.
  bool isTutorial = false;
  /// Move the enemy to depth -6.9 at start.
  bool isChangeZ = true;
  /// level: keeps facing and attacking the hero whatever the distance.
  bool autoAttack = false;
  /// level: 0 normal; 1 a tutorial thrower that attacks once; 2 after that attack.
  int32_t attackTutorial = 0;
  /// level: the death material's number ("Material/EnemyDie" + enemyType).
  int32_t enemyType = 0;
  /// 0 unaware, 1 has seen the hero and waits for the first attack, 2 attacking repeatedly.
  int32_t state = 0;
  /// Seconds of game time: the attack timer.
  float countTime = 0.0f;
  /// Seconds from spotting to the first attack, and between later attacks.
  float _timeStartAttack = 0.0f;
  float _timeDistanceAttack = 0.0f;
  /// The attack animation state ("attack1", "attack2"); empty for kinds that never attack.
  std::string _attackName;
  /// Seconds left of the grey fade after death.
  float countTimeAlive = 0.0f;
  /// This enemy's own death material copies (body, weapon); null while alive.
  std::shared_ptr<engine::Material> enemyMar, weaponMar;
  /// Falling.
  bool isFail = false;
  /// The enemy's own body, fetched at start.
  engine::Ref<engine::Rigidbody> rig;
  /// Seconds of grace before a new fall can be detected.
  float countDelayFail = 0.0f;
  /// Beyond this distance (metres) a spotted hero is lost; recomputed at start.
  float distanceSee = 5.0f;
  /// Seconds from the blow to the shrink of the model, and again to the hide: 5 after a
  /// directed blow, 0.5 after an undirected one.
  float timeHide = 5.0f;

  // ---- overridable, in this order ---------------------------------------------------------
  /// The start-up step.
  void Start() override;
  /// EnemySee: the hero (node) entered the sight volume.
  virtual void SeePlayer(engine::Transform* playerNode);
  /// The hero left the sight volume or went farther than distanceSee.
  virtual void PlayerExit();
  /// Struck along `direction` (zero: a blow without direction); isPlayer when the hero's body.
  void OnHit(glm::vec3 direction, bool isPlayer) override;
  /// The attack animation (run by the attack timer).
  virtual void Attack(bool isTrigger);
  /// The per-frame step.
  void Update() override;
  /// The carried barrel was struck: base clears isHasBarriel.
  void DestroyBarriel() override;
  /// A falling weight asks the enemy to turn round (shield walker); base does nothing.
  virtual void ChangeDirectionMove() {}
  /// Christmas levels; base does nothing.
  void CheckScore(int /*playerScore*/) override {}

  // ---- the rest ---------------------------------------------------------------------------
  /// Play begins: the sight object wakes (a tutorial thrower gets a 5 s head start).
  void OnStartGame() override;
  /// The enemy's weapon reached the hero (node); a dead enemy ignores it.
  void HitPlayer(engine::Transform* playerNode);
  /// The "die" trigger; the capsule shrinks to height 0.5.
  void OnDie();
  bool CheckTutorial() const { return isTutorial; }
  /// A public hook: the global time scale back to 1.
  void Test();

  bool HasBarriel() const override { return isHasBarriel; }
  /// The carried barrel's object (an EnemyBarriel among the children) while it is whole.
  engine::GameObject* Barriel() const override;

 protected:
  /// Lays the node's turn and facing on the one convention: rotated 90 degrees about y, facing
  /// by the sign of the z scale (a level may have turned the enemy with a rotation instead).
  void NormalizeFacing();
  /// While unaware: falls and landings (a ray down on "Default" for "Ground").
  void FallCheck();
  /// Turns the node to face x (uniform scaleFactor, z negative when the hero is to the left).
  void FaceTowards(float heroX);
  /// The grey fade of the death materials (body, and the weapon's when there is one).
  void UpdateGrayFade();
  /// Kill count, blood and hit effects; `side` > 0 splashes to the right.
  void ShowBloodEffects(float side);
  /// The hero that gets the kill reactions: the one seen, else the level's.
  PlayerController* KillHero() const;
  /// The shrink and the hide after the blow (timeHide each).
  engine::Routine HideAfterDeath();

 private:
  void ApplyDeathMaterials();
};

}  // namespace Lumora::Controller
