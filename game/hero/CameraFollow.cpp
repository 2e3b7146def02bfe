#include "game/hero/CameraFollow.h"

#include <algorithm>

namespace Lumora {

namespace {
/// Metres above the hero the rig sits at the bottom of the level and inside the band.
constexpr float kLowOffset = 5.35f;
constexpr float kBandOffset = 0.9f;
}  // namespace

float CameraFollowHeight(float y, float yMin, float yBottom, float yTop) {
  if (y < yMin) return y + kLowOffset;
  if (y < yBottom) return y + kLowOffset - (kLowOffset - kBandOffset) * (y - yMin) / (yBottom - yMin);
  return std::min(y, yTop) + kBandOffset;
}

void FollowHero(const engine::Transform& hero, engine::Transform& rig, engine::Transform* background, float yMin,
                float yBottom, float yTop, float startCameraY, float startBgY) {
  glm::vec3 at = rig.position();
  at.y = CameraFollowHeight(hero.position().y, yMin, yBottom, yTop);
  rig.SetPosition(at);
  if (background) {
    glm::vec3 b = background->position();
    b.y = startBgY + (at.y - startCameraY);
    background->SetPosition(b);
  }
}

}  // namespace Lumora
