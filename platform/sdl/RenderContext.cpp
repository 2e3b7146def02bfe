/*
 * Builds an off-screen drawing setup in a fixed order: driver choice, hidden window with its GL
 * context, then the renderer that needs it. A failure returns the error, and the half-built object
 * frees what it already holds. Capture then renders and reads back in one call.
 */
#include "platform/sdl/RenderContext.h"

#include <cstdlib>

#include <SDL_hints.h>

namespace platform {

void PreferOffscreenWithoutDisplay() {
  // A variable set to an empty string counts as unset.
  const auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY"))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
}

engine::Result<std::unique_ptr<RenderContext>> RenderContext::Create(GlProfile profile,
                                                                     const RendererSettings& settings) {
  using R = engine::Result<std::unique_ptr<RenderContext>>;
  PreferOffscreenWithoutDisplay();
  std::unique_ptr<RenderContext> ctx(new RenderContext());
  GlWindowConfig config;
  // The window only carries the context; pictures take the runtime's screen size.
  config.width = 64;
  config.height = 64;
  config.hidden = true;
  config.vsync = false;
  config.profile = profile;
  auto window = GlWindow::Open(config);
  if (!window) return R::Failure(window.error());
  ctx->window_ = std::move(*window);
  auto renderer = FrameRenderer::Create(profile, settings);
  if (!renderer) return R::Failure(renderer.error());
  ctx->renderer_ = std::move(*renderer);
  return ctx;
}

void RenderContext::Capture(engine::Runtime& runtime, std::vector<uint8_t>& rgba) {
  renderer_->Render(runtime);
  renderer_->ReadPixels(rgba);
}

}  // namespace platform
