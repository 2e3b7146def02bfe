// Light: a light source. The game's rooms have one sun (a directional light) that may cast
// shadows; point lights are for small glows.
//
//   if (Light* sun = Light::Main()) sun->shadows = LightShadows::NONE;   // "OffShadow"
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

enum class LightType : uint8_t { DIRECTIONAL, POINT };
enum class LightShadows : uint8_t { NONE, HARD, SOFT };

class Light final : public Component {
 public:
  /// The first active, enabled directional light (the sun), or nullptr.
  static Light* Main();
  /// Every active, enabled light, in the order they were enabled.
  static const std::vector<Light*>& All();

  LightType type = LightType::DIRECTIONAL;
  glm::vec4 color{1.0f, 0.96f, 0.84f, 1.0f};  // linear RGB; alpha unused
  float intensity = 1.0f;
  float range = 10.0f;  // metres, POINT only
  LightShadows shadows = LightShadows::NONE;
  float shadowStrength = 1.0f;  // 0..1: how dark the shadow is
  uint32_t cullingMask = ~0u;   // bit n: lights objects on layer n

  /// Where a directional light shines: its transform's forward.
  glm::vec3 direction() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
