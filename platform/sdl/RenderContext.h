// RenderContext: a hidden window with a GL context and the renderer — everything needed to
// draw frames without showing them (screenshots, tests, benchmarks).
//
//   auto ctx = RenderContext::Create(GlProfile::CORE);       // error when no GL can be had
//   runtime.SetScreenSize(1080, 1920);                        // the picture's size
//   std::vector<uint8_t> rgba;
//   (*ctx)->Capture(runtime, rgba);                           // top row first
//
// With no display in the environment (no DISPLAY, no WAYLAND_DISPLAY, no SDL_VIDEODRIVER)
// it asks SDL for its offscreen driver, which renders through EGL without any X server.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Result.h"
#include "platform/sdl/FrameRenderer.h"
#include "platform/sdl/GlWindow.h"

namespace platform {

/// Picks SDL's offscreen video driver when nothing says where a window could go.
void PreferOffscreenWithoutDisplay();

class RenderContext {
 public:
  static engine::Result<std::unique_ptr<RenderContext>> Create(GlProfile profile = GlProfile::CORE,
                                                               const RendererSettings& settings = {});

  GlWindow& window() { return *window_; }
  FrameRenderer& renderer() { return *renderer_; }

  /// Renders `runtime`'s world at its screen size and reads the picture back.
  void Capture(engine::Runtime& runtime, std::vector<uint8_t>& rgba);

 private:
  RenderContext() = default;
  // Declared in this order so the renderer's GL objects go before the context holding them.
  std::unique_ptr<GlWindow> window_;
  std::unique_ptr<FrameRenderer> renderer_;
};

}  // namespace platform
