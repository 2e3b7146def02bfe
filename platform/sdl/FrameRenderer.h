// FrameRenderer: one frame of the game on the GPU — every camera (into the screen or its
// render texture), then the UI over them — in a multisampled target of the screen's size.
//
//   auto renderer = FrameRenderer::Create(GlProfile::CORE, {});   // with a current GL context
//   renderer->Render(runtime);                 // after runtime.Frame(dt)
//   renderer->Present(0, window.drawableSize());  // to the window
//   renderer->ReadPixels(rgba);                // or back to memory (screenshots, tests)
//
// While it exists, SystemInfo answers render-texture format questions from this context.
#pragma once

#include <memory>
#include <vector>

#include <epoxy/gl.h>
#include <glm/vec2.hpp>

#include "engine/core/Result.h"
#include "platform/sdl/GlCaps.h"
#include "platform/sdl/GlWindow.h"
#include "platform/sdl/GpuMeshes.h"
#include "platform/sdl/RenderTargets.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/Shaders.h"
#include "platform/sdl/Textures.h"
#include "platform/sdl/UiRenderer.h"

namespace engine {
class Camera;
class Runtime;
}  // namespace engine

namespace platform {

class FrameRenderer {
 public:
  static engine::Result<std::unique_ptr<FrameRenderer>> Create(GlProfile profile, const RendererSettings& settings);
  ~FrameRenderer();
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  /// Draws `runtime`'s world at its screen size (Runtime::screenWidth/Height).
  void Render(engine::Runtime& runtime);
  /// Copies the last frame into `framebuffer` (0: the window's) of `size` pixels.
  void Present(GLuint framebuffer, glm::ivec2 size);
  /// The last frame as RGBA bytes, top row first (opaque).
  void ReadPixels(std::vector<uint8_t>& rgba);

  const FrameStats& stats() const { return stats_; }
  /// Wall time of the last Render() call, milliseconds. Includes waits inside the driver
  /// (a software rasteriser finishes a render texture before it is sampled).
  double renderMilliseconds() const { return renderMs_; }
  /// CPU time the calling thread spent in the last Render() call, milliseconds: our code
  /// plus the driver's work on this thread, without its waits.
  double renderCpuMilliseconds() const { return renderCpuMs_; }
  glm::ivec2 frameSize() const { return frame_.size(); }
  const GlCaps& caps() const { return caps_; }
  RendererSettings& settings() { return settings_; }
  GlProfile profile() const { return profile_; }
  UiRenderer& ui() { return *ui_; }

 private:
  FrameRenderer() = default;

  GlProfile profile_ = GlProfile::CORE;
  RendererSettings settings_;
  GlCaps caps_;
  std::unique_ptr<Shaders> shaders_;
  std::unique_ptr<GpuMeshes> meshes_;
  std::unique_ptr<Textures> textures_;
  std::unique_ptr<TextureTargets> targets_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<UiRenderer> ui_;
  FrameTarget frame_;
  FrameStats stats_;
  double renderMs_ = 0.0;
  double renderCpuMs_ = 0.0;
  std::vector<engine::Camera*> cameras_;
  int framesSinceSweep_ = 0;
};

}  // namespace platform
