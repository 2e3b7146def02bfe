/*
 * Runs the engine either live in a window or once into a PNG. RunWindowed opens the window, then
 * the renderer, then the sound, calls the start function, and from then on loops over events, one
 * Runtime::Frame, drawing and a wait. RenderScreenshot takes the same kind of start function but
 * plays the world through a run function or a fixed number of frames before a single capture. Both
 * return an empty string on success or an error text, though a sound device that fails to open
 * only costs the sound.
 */
#include "platform/sdl/Platform.h"

#include "platform/sdl/AdOverlays.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include <SDL.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/sdl/DevOverlay.h"
#include "platform/sdl/FrameRenderer.h"
#include "platform/sdl/PointerInput.h"
#include "platform/sdl/RenderContext.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlAudio.h"

namespace platform {
namespace {

// Both the length the loop pads a pass towards and the step handed to the runtime when the clock
// shows no progress.
constexpr double kFrameSeconds = 1.0 / 60.0;

// Counts from an arbitrary origin, so only the difference between two calls means anything.
double Seconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

int CountObjects(engine::Runtime& runtime) {
  size_t n = 0;
  for (engine::Scene* scene : runtime.scenes().LoadedScenes()) n += scene->objects().size();
  return static_cast<int>(n);
}

/// The sound device for the window's lifetime; the silent backend comes back afterwards.
class SoundScope {
 public:
  // Installs the mixer backend only when it opens; with sound off or a failed open, installed_
  // stays false and the destructor leaves the audio system untouched. The runtime is held by
  // reference and has to outlive the scope.
  SoundScope(engine::Runtime& runtime, const WindowOptions& options) : runtime_(runtime) {
    if (!options.sound) return;
    auto backend = MixerAudioBackend::Open(options.soundChannels);
    if (!backend) {
      engine::Log::Warning(backend.error() + "; playing silently");
      return;
    }
    runtime.Get<engine::AudioSystem>().SetBackend(std::move(*backend));
    installed_ = true;
  }
  ~SoundScope() {
    if (installed_) runtime_.Get<engine::AudioSystem>().SetBackend(nullptr);
  }
  SoundScope(const SoundScope&) = delete;
  SoundScope& operator=(const SoundScope&) = delete;

 private:
  engine::Runtime& runtime_;
  bool installed_ = false;
};

}  // namespace

// Splits at the first x or X and wants both halves to be whole numbers: in "1x2x3" the second half
// is "2x3", parsing stops at its x and the text is refused. Empty halves, spaces, a plus sign and
// numbers too big for int fail as well, while "-5x10" parses and falls to the range check. The
// results go through locals, so the outputs change only on success.
bool ParseSize(std::string_view text, int& width, int& height) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  int w = 0, h = 0;
  const auto parse = [](std::string_view s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
  };
  if (!parse(text.substr(0, x), w) || !parse(text.substr(x + 1), h)) return false;
  if (w < 1 || h < 1 || w > 8192 || h > 8192) return false;
  width = w;
  height = h;
  return true;
}

std::string RunWindowed(engine::Runtime& runtime, const WindowOptions& options, const StartFunction& start,
                        const FrameFunction& beforeFrame) {
  // One pointer from one source: no mouse events made up from touches, nor the reverse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  GlWindowConfig config;
  config.width = options.width;
  config.height = options.height;
  config.fullscreen = options.fullscreen;
  config.vsync = options.vsync;
  config.profile = options.profile;
  config.title = options.title;
  auto opened = GlWindow::Open(config);
  if (!opened) return opened.error();
  GlWindow& window = **opened;
  // The order of these locals matters: the renderer is declared after the window and the sound
  // scope after both, so a later return tears down the sound, then the renderer, then the window
  // that holds the GL context.
  auto created = FrameRenderer::Create(options.profile, options.renderer);
  if (!created) return created.error();
  FrameRenderer& renderer = **created;
  engine::Log::Info(std::string("window: ") + window.description() + (window.vsync() ? ", vsync" : ", timed frames"));

  glm::ivec2 drawable = window.drawableSize();
  runtime.SetScreenSize(drawable.x, drawable.y);
  SoundScope sound(runtime, options);
  if (start) {
    if (std::string error = start(runtime); !error.empty()) return error;
    InstallAdOverlays();
  }

  PointerInput pointer;
  // Mouse events come in window units and the engine wants drawable pixels, so the pointer needs
  // both sizes; they can differ on high-DPI displays.
  pointer.SetSizes(window.windowSize(), drawable);
  DevOverlay overlay(window);
  if (options.overlay && options.overlayVisible) overlay.Toggle();
  OverlayStats overlayStats;
  bool minimized = false;
  double last = Seconds();
  bool running = true;
  while (running) {
    const double frameStart = Seconds();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      // The overlay sees events first, and one it takes reaches neither the window handling nor
      // the game's pointer.
      if (options.overlay && overlay.HandleEvent(e)) continue;
      switch (e.type) {
        case SDL_QUIT: running = false; break;
        case SDL_WINDOWEVENT:
          switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED: runtime.SetApplicationFocus(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
              // A press cut short by losing focus may never deliver its release, so an UP is
              // queued before the runtime hears of the loss.
              pointer.Release(runtime.input());
              runtime.SetApplicationFocus(false);
              break;
            case SDL_WINDOWEVENT_MINIMIZED: minimized = true; break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED: minimized = false; break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
              // The runtime's screen, the pointer's scale and the size passed to Present all
              // derive from the drawable, so they change together.
              drawable = window.drawableSize();
              runtime.SetScreenSize(drawable.x, drawable.y);
              pointer.SetSizes(window.windowSize(), drawable);
              break;
            default: break;
          }
          break;
        default: pointer.Handle(e, runtime.input()); break;
      }
    }
    // Quitting takes effect once the event queue is drained, and then no further frame is played.
    if (!running) break;
    if (beforeFrame && !beforeFrame(runtime)) break;

    const double now = Seconds();
    // Caps the step after a stall, so a two-second hang advances the game by 0.25 s. A zero step
    // becomes 1/60 s in the call below.
    const double dt = std::clamp(now - last, 0.0, 0.25);
    last = now;
    runtime.Frame(dt > 0.0 ? dt : kFrameSeconds);
    const double updated = Seconds();
    if (runtime.quitRequested()) break;

    // While minimized the game keeps updating; just the drawing and the swap stop, and the wait
    // below still holds the pace.
    if (!minimized) {
      renderer.Render(runtime);
      renderer.Present(0, drawable);
      if (overlay.visible()) {
        overlayStats.frame = renderer.stats();
        overlayStats.renderMs = renderer.renderMilliseconds();
        overlayStats.renderCpuMs = renderer.renderCpuMilliseconds();
        // Covers runtime.Frame alone, since now was taken after the events and beforeFrame.
        overlayStats.updateMs = (updated - now) * 1000.0;
        overlayStats.objects = CountObjects(runtime);
        if (auto* physics = runtime.Find<engine::PhysicsWorld>()) {
          overlayStats.bodies = physics->BodyCount();
          overlayStats.awakeBodies = physics->AwakeBodyCount();
        }
        overlayStats.timeScale = runtime.time().timeScale;
        overlay.Draw(overlayStats, renderer.settings().shadows);
      }
      window.Swap();
    }
    // Waits out the rest of the 60 Hz frame: a swap that waits for the display has used it
    // up already, and some drivers grant vsync without ever waiting (offscreen, Xvfb).
    const double spent = Seconds() - frameStart;
    // The cast cuts to whole milliseconds: 10 ms spent leaves 6.67 ms and asks for a delay of 6.
    if (spent < kFrameSeconds)
      SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000.0));
    const double frameMs = (Seconds() - frameStart) * 1000.0;
    // Smooths the displayed time: the first sample is taken whole and later ones count for a
    // tenth, so 16 ms followed by a 26 ms frame gives 17 ms.
    overlayStats.frameMs = overlayStats.frameMs > 0.0 ? overlayStats.frameMs * 0.9 + frameMs * 0.1 : frameMs;
  }
  return {};
}

std::string RenderScreenshot(engine::Runtime& runtime, const ScreenshotOptions& options, const StartFunction& start,
                             const RunFunction& run) {
  if (options.output.empty()) return "no file to write the screenshot to";
  if (options.width < 1 || options.height < 1) return "the screenshot needs a size of at least 1 x 1";
  auto ctx = RenderContext::Create(options.profile, options.renderer);
  if (!ctx) return ctx.error();
  runtime.SetScreenSize(options.width, options.height);
  if (start) {
    if (std::string error = start(runtime); !error.empty()) return error;
    InstallAdOverlays();
  }
  // A run function replaces the frame count altogether; without one, a negative count plays no
  // frames.
  if (run) {
    if (std::string error = run(runtime); !error.empty()) return error;
  } else {
    runtime.RunFrames(std::max(options.frames, 0));
  }
  std::vector<uint8_t> rgba;
  (*ctx)->Capture(runtime, rgba);
  // Read after the capture, because the bytes are laid out for the size the renderer drew at.
  const glm::ivec2 size = (*ctx)->renderer().frameSize();
  return WritePng(options.output, size.x, size.y, rgba);
}

}  // namespace platform
