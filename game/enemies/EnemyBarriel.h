// EnemyBarriel: the barrel a thrower sits in. It soaks up the first blow (the hero touching
// its volume, tagged "Barriel", or a blow on the enemy): the enemy's DestroyBarriel bursts it
// through OnExplosion, the staves fly and are cleared 10 s later.
//
//   {"name": "Barrel", "tag": "Barriel", "components": [
//     {"type": "BoxCollider", "isTrigger": true},
//     {"type": "EnemyBarriel", "enemy": "..", "armor": "./Armor", "content": "./Staves"}]}
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/LevelFoe.h"

namespace Lumora::Controller {

class EnemyBarriel : public View::FoePart {
 public:
  /// Seconds from the burst to the clearing of the staves.
  static constexpr float kClearSeconds = 10.0f;

  /// level: the broken staves (hidden until the burst).
  engine::Ref<engine::GameObject> content;
  /// level: the whole barrel.
  engine::Ref<engine::GameObject> armor;

  void Start() override;
  /// A blow on the barrel: its enemy's DestroyBarriel.
  void OnHit();
  /// Bursts: staves out and flung, the barrel left in world space, cleared 10 s later.
  void OnExplosion();
  bool IsBroken() const { return broken_; }

 private:
  bool broken_ = false;
};

}  // namespace Lumora::Controller
