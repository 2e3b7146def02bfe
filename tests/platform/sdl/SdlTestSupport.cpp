/*
 * Lets tests create a GL context without a display or sound hardware, and read single pixels from
 * the pictures they capture.
 */
#include "SdlTestSupport.h"

#include <algorithm>
#include <cstdlib>

namespace sdltest {

void UseHeadlessDrivers() {
  platform::PreferOffscreenWithoutDisplay();
  // The final 0 keeps a driver already set in the environment.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

Gl MakeGl(platform::GlProfile profile) {
  UseHeadlessDrivers();
  Gl gl;
  auto ctx = platform::RenderContext::Create(profile);
  if (ctx) {
    gl.context = std::move(*ctx);
  } else {
    gl.error = ctx.error();
  }
  return gl;
}

glm::ivec4 Picture::At(glm::vec2 p) const {
  const int x = std::clamp(static_cast<int>(p.x), 0, width - 1);
  // Rows are stored bottom first, so y = 0 reads row height - 1; points outside clamp to the edge.
  const int row = std::clamp(height - 1 - static_cast<int>(p.y), 0, height - 1);
  const uint8_t* px = &rgba[(static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  return {px[0], px[1], px[2], px[3]};
}

}  // namespace sdltest
