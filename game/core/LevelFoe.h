// LevelFoe: what the level view and the hero need from an enemy or a boss. EnemyController
// and BossController derive from it; each registers itself with the level view when it starts:
//
//   void EnemyController::Start() { if (!isTutorialEnemy) MapView::Instance()->AddEnemy(this); ... }
//
// The level view counts the live ones (isAlive), finds the nearest enemy, and wakes them all
// 0.2 s after play starts (OnStartGame). Dead foes stay registered with isAlive false.
//
// The hero sits below the enemies in the build, so he reaches them only through this class:
//
//   if (auto* foe = other->GetComponent<LevelFoe>()) foe->OnHit(hero->direction, true);
#pragma once

#include <glm/vec3.hpp>

#include "engine/routine/Behaviour.h"

namespace Lumora::View {

class LevelFoe : public engine::Behaviour {
 public:
  /// False from the moment it died.
  bool isAlive = true;

  /// Play has started: start looking for the hero.
  virtual void OnStartGame() {}
  /// Christmas levels: the hero's score changed; compare it with this foe's.
  virtual void CheckScore(int /*playerScore*/) {}
  /// A blow along direction; isPlayer when the hero dealt it. A dead foe ignores it.
  virtual void OnHit(glm::vec3 /*direction*/, bool /*isPlayer*/) {}
  /// The barrel this foe carries was struck.
  virtual void DestroyBarriel() {}
  /// A thrower still carrying its barrel: the hero's about-to-hit scan leaves it alone.
  virtual bool HasBarriel() const { return false; }
  /// The carried barrel's object while HasBarriel(): the hero's aim targets it instead.
  virtual engine::GameObject* Barriel() const { return nullptr; }
  /// A shield walker: the about-to-hit scan leaves it alone too.
  virtual bool HasShield() const { return false; }
  /// Hit points left (bosses; an enemy dies at the first blow).
  virtual int Hp() const { return 1; }
};

/// A part of a foe that the hero's trigger meets on its own (the carried barrel): it names
/// the foe that owns it.
class FoePart : public engine::Behaviour {
 public:
  engine::Ref<LevelFoe> enemy;
};

}  // namespace Lumora::View
