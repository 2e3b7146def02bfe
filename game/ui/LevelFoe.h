// LevelFoe: what the level view needs from an enemy or a boss. EnemyController and
// BossController derive from it; each registers itself when it starts:
//
//   void EnemyController::Start() { if (!isTutorialEnemy) MapView::Instance()->AddEnemy(this); ... }
//
// The level view counts the live ones (isAlive), finds the nearest enemy, and wakes them all
// 0.2 s after play starts (OnStartGame). Dead foes stay registered with isAlive false.
#pragma once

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
};

}  // namespace Lumora::View
