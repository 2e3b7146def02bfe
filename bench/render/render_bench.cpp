// Renderer cost of the render showcase (content/Scenes/Showcase.json) at 1080 x 1920.
//
//   xvfb-run -a build/release/bench/render/bench_render
//   SDL_VIDEODRIVER=offscreen build/release/bench/render/bench_render
//
// BM_ShowcaseRenderCpu: render_cpu_ms is the main thread's CPU time in Render() per frame
// (culling, batching, uploads, GL calls, and the driver's own work on this thread);
// render_wall_ms adds the driver's waits. BM_ShowcaseFrameWithGpu times whole frames up to
// glFinish, which on Mesa's llvmpipe is the CPU rasterising the picture on every core.
// Counters give the draw calls and what was drawn.
#include <memory>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "platform/sdl/RenderContext.h"

namespace {

struct Showcase {
  std::unique_ptr<engine::Runtime> runtime;
  std::unique_ptr<platform::RenderContext> context;
  std::string error;
};

Showcase& Shared() {
  static Showcase s = [] {
    Showcase w;
    auto ctx = platform::RenderContext::Create(platform::GlProfile::CORE);
    if (!ctx) {
      w.error = ctx.error();
      return w;
    }
    w.context = std::move(*ctx);
    w.runtime = std::make_unique<engine::Runtime>();
    w.runtime->SetScreenSize(1080, 1920);
    engine::Resources::SetContentRoot(LUMORA_CONTENT_DIR);
    if (auto layers = engine::Physics::LoadLayers("physics"); !layers) w.error = layers.error();
    engine::SceneLoader::SetLayerResolver([](std::string_view n) { return engine::Physics::NameToLayer(n); });
    engine::SceneLoader::InstallSceneBuilder(w.runtime->scenes());
    if (w.error.empty() && !w.runtime->scenes().LoadNow("Showcase")) w.error = w.runtime->scenes().lastError();
    if (w.error.empty()) {
      w.runtime->RunFrames(30);
      // First frames compile, upload and bake (meshes, sprites, glyphs): not what is measured.
      for (int i = 0; i < 3; ++i) {
        w.context->renderer().Render(*w.runtime);
        glFinish();
      }
    }
    return w;
  }();
  return s;
}

void Report(benchmark::State& state, const platform::FrameRenderer& r) {
  const platform::FrameStats& s = r.stats();
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["batches"] = s.batches;
  state.counters["meshes"] = s.visible;
  state.counters["culled"] = s.culled;
  state.counters["particles"] = s.particles;
  state.counters["ui_items"] = s.uiItems;
}

void BM_ShowcaseRenderCpu(benchmark::State& state) {
  Showcase& w = Shared();
  if (!w.error.empty()) {
    state.SkipWithError(w.error.c_str());
    return;
  }
  platform::FrameRenderer& r = w.context->renderer();
  double wallMs = 0.0, cpuMs = 0.0;
  for (auto _ : state) {
    w.runtime->Frame(1.0 / 60.0);
    r.Render(*w.runtime);
    wallMs += r.renderMilliseconds();
    cpuMs += r.renderCpuMilliseconds();
    state.PauseTiming();
    glFinish();  // the GPU's share is measured by the next benchmark, not here
    state.ResumeTiming();
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["render_cpu_ms"] = cpuMs / n;
  state.counters["render_wall_ms"] = wallMs / n;
  Report(state, r);
}
BENCHMARK(BM_ShowcaseRenderCpu)->Unit(benchmark::kMillisecond);

// Arguments: multisampling (1 = off) and shadows (0 = off), to see what each costs.
void BM_ShowcaseFrameWithGpu(benchmark::State& state) {
  Showcase& w = Shared();
  if (!w.error.empty()) {
    state.SkipWithError(w.error.c_str());
    return;
  }
  platform::FrameRenderer& r = w.context->renderer();
  const platform::RendererSettings saved = r.settings();
  r.settings().msaaSamples = static_cast<int>(state.range(0));
  r.settings().shadows = state.range(1) != 0;
  for (auto _ : state) {
    w.runtime->Frame(1.0 / 60.0);
    r.Render(*w.runtime);
    r.Present(0, {1, 1});
    glFinish();
  }
  Report(state, r);
  r.settings() = saved;
}
BENCHMARK(BM_ShowcaseFrameWithGpu)
    ->ArgsProduct({{4, 1}, {1, 0}})
    ->ArgNames({"samples", "shadows"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
