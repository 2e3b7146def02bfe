// MyUtils: small helpers shared across the game.
//
//   auto format = Utils::MyUtils::GetRenderTextureFormat();       // what the device can draw into
//   GameObject* skin = Utils::MyUtils::createGO(model, hero->transform(), {1, 1, 1}, {0, 0, 0}, {0, 0, 0});
#pragma once

#include <glm/vec3.hpp>

#include "engine/render/RenderTexture.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Utils {

class MyUtils {
 public:
  /// The formats the picture-in-picture may use, best first.
  static constexpr engine::RenderTextureFormat kFormatPreference[] = {
      engine::RenderTextureFormat::ARGB64,    engine::RenderTextureFormat::ARGB32,
      engine::RenderTextureFormat::ARGB_HALF, engine::RenderTextureFormat::RGB565,
      engine::RenderTextureFormat::DEFAULT_HDR, engine::RenderTextureFormat::ARGB_FLOAT,
  };

  /// The first format of kFormatPreference the device can render into; DEFAULT when none.
  static engine::RenderTextureFormat GetRenderTextureFormat();

  /// A copy of `original` under `parent` at the given local scale, position and rotation
  /// (Euler degrees). A zero scale (squared length below 1e-10) means scale one. Null when
  /// there is no template.
  static engine::GameObject* createGO(engine::GameObject* original, engine::Transform* parent,
                                      const glm::vec3& localScale, const glm::vec3& localPos,
                                      const glm::vec3& localEuler);
};

}  // namespace Utils
