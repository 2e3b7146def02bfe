/*
 * Draws a game frame into an off-screen target, then hands it to a framebuffer or to memory.
 * Create() probes the context, limits the settings to what it can do and builds the parts the
 * scene and UI renderers share. Render() clears the target, draws the cameras in the order
 * RenderWorld lists them, then the UI on top. Present() and ReadPixels() take their picture from
 * that same target, so they follow a Render(). All of it needs the GL context current.
 */
#include "platform/sdl/FrameRenderer.h"

#include <chrono>
#include <ctime>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SystemInfo.h"
#include "engine/ui/UiWorld.h"

namespace platform {
namespace {

// Time spent asleep or blocked does not count. 2 s and 500000 ns give 2000.5.
double ThreadCpuMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

}  // namespace

engine::Result<std::unique_ptr<FrameRenderer>> FrameRenderer::Create(GlProfile profile,
                                                                     const RendererSettings& settings) {
  using R = engine::Result<std::unique_ptr<FrameRenderer>>;
  std::unique_ptr<FrameRenderer> r(new FrameRenderer());
  r->profile_ = profile;
  r->settings_ = settings;
  r->caps_ = GlCaps::Probe(profile);
  // Requests are clamped rather than refused: 8 samples become 4 where the limit is 4, and 0
  // becomes 1. The renderers below receive the clamped values.
  r->settings_.msaaSamples = std::clamp(settings.msaaSamples, 1, r->caps_.maxSamples());
  r->settings_.shadowMapSize = std::clamp(settings.shadowMapSize, 256, r->caps_.maxTextureSize());
  auto shaders = Shaders::Build(profile);
  if (!shaders) return R::Failure(shaders.error());
  r->shaders_ = std::move(*shaders);
  r->meshes_ = std::make_unique<GpuMeshes>();
  r->textures_ = std::make_unique<Textures>();
  r->targets_ = std::make_unique<TextureTargets>(r->caps_);
  r->scene_ = std::make_unique<SceneRenderer>(*r->shaders_, *r->meshes_, *r->textures_, r->settings_);
  r->ui_ = std::make_unique<UiRenderer>(*r->shaders_, *r->textures_, *r->targets_);
  // The query captures its own copy of the caps, so it holds no pointer into the renderer.
  const GlCaps caps = r->caps_;
  engine::SystemInfo::SetRenderTextureFormatQuery([caps](engine::RenderTextureFormat f) { return caps.Supports(f); });
  return r;
}

FrameRenderer::~FrameRenderer() { engine::SystemInfo::SetRenderTextureFormatQuery({}); }

void FrameRenderer::Render(engine::Runtime& runtime) {
  const auto started = std::chrono::steady_clock::now();
  const double cpuStarted = ThreadCpuMilliseconds();
  stats_ = FrameStats{};
  const glm::ivec2 size(runtime.screenWidth(), runtime.screenHeight());
  // If the multisampled target cannot be made, a single-sampled one is tried. When both fail the
  // frame is skipped, with the stats zeroed and the timings left from the previous call.
  if (!frame_.Ensure(size, settings_.msaaSamples) && !frame_.Ensure(size, 1)) return;

  // Whatever no camera covers is black, as on a phone.
  frame_.BindForDrawing();
  // glClear obeys the scissor box and the depth mask, so state left by earlier drawing could
  // otherwise leave parts of the target uncleared.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  engine::RenderWorld::Cameras(cameras_);
  for (engine::Camera* camera : cameras_) {
    if (camera->targetTexture) {
      const TextureTarget& t = targets_->Get(camera->targetTexture);
      scene_->DrawCamera(*camera, t.fbo, t.size, stats_);
    } else {
      scene_->DrawCamera(*camera, frame_.drawFramebuffer(), size, stats_);
    }
  }

  // The last camera may have left its render texture's framebuffer bound.
  frame_.BindForDrawing();
  ui_->Draw(engine::UiWorld::Current(), size, runtime.time().unscaledTime, stats_);

  if (++framesSinceSweep_ >= 120) {
    framesSinceSweep_ = 0;
    targets_->Sweep();
  }
  // GL may queue commands and return early, so this is not the time the GPU needs to finish the
  // frame.
  renderMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  renderCpuMs_ = ThreadCpuMilliseconds() - cpuStarted;
}

void FrameRenderer::Present(GLuint framebuffer, glm::ivec2 size) {
  // glReadPixels cannot read a multisampled framebuffer, so the samples are resolved before the
  // frame is used, here and in ReadPixels().
  frame_.Resolve();
  frame_.CopyTo(framebuffer, size);
}

void FrameRenderer::ReadPixels(std::vector<uint8_t>& rgba) {
  frame_.Resolve();
  frame_.ReadPixels(rgba);
}

}  // namespace platform
