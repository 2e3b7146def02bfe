// Shared by the platform tests: headless drivers, a GL context or a skip, and pixel reads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/sdl/RenderContext.h"

namespace sdltest {

/// SDL's offscreen video (unless a display or a driver is named) and dummy audio (unless a
/// driver is named): the tests never need a screen or a sound card.
void UseHeadlessDrivers();

/// A hidden window with the renderer, or the reason there is none (the test then skips).
struct Gl {
  std::unique_ptr<platform::RenderContext> context;
  std::string error;
};
Gl MakeGl(platform::GlProfile profile);

/// A frame read back from the renderer: RGBA, top row first.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  /// The pixel at screen point `p` (the engine's pixels: origin bottom-left), 0..255 each.
  glm::ivec4 At(glm::vec2 p) const;
};

}  // namespace sdltest
