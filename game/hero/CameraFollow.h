// CameraFollow: the rule by which the level's camera rig follows the hero up and down inside
// the band of the level's three anchor heights (yMin < yBottom < yTop); the level view runs it
// every frame, and the background keeps its height relative to the rig.
//
//   rig.y = CameraFollowHeight(hero.y, yMin, yBottom, yTop);
#pragma once

#include "engine/core/Transform.h"

namespace Lumora {

/// World height of the rig: 5.35 above a hero below yMin, sliding to 0.9 above him at yBottom,
/// then 0.9 above him but never above yTop + 0.9.
float CameraFollowHeight(float y, float yMin, float yBottom, float yTop);

/// Moves `rig` (and `background`, when given) to follow `hero`; x and depth stay.
/// startCameraY and startBgY: the heights of the rig and the background when the level began.
void FollowHero(const engine::Transform& hero, engine::Transform& rig, engine::Transform* background, float yMin,
                float yBottom, float yTop, float startCameraY, float startBgY);

}  // namespace Lumora
