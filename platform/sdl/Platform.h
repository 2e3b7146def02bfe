// platform/sdl: Lumora in a window — SDL2 window and loop, the OpenGL 3.3 / ES 3.0 renderer,
// touch and mouse input, SDL2_mixer sound, the F1 developer overlay and PNG screenshots.
// The app keeps its own start-up and scenario code and hands it to one of two entry points:
//
//   engine::Runtime runtime(engine::RuntimeConfig{seed});
//   app::Game game;
//   auto start = [&](engine::Runtime& rt) { return game.Start(rt, options); };  // "" or an error
//
//   platform::WindowOptions window;            // 540 x 960 portrait, vsync
//   std::string error = platform::RunWindowed(runtime, window, start);        // until closed
//
//   platform::ScreenshotOptions shot;
//   shot.output = "shot.png";
//   error = platform::RenderScreenshot(runtime, shot, start,
//                                      [&](engine::Runtime&) { return runner.Run(steps); });
//
// Both size the runtime's screen before `start` runs, so canvases and cameras lay out for the
// real picture. The window loop keeps the headless frame order (input, Runtime::Frame, then
// drawing) at 60 Hz: vsync when the display grants it, a timed wait otherwise.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/sdl/GlWindow.h"
#include "platform/sdl/SceneRenderer.h"

namespace engine {
class Runtime;
}

namespace platform {

/// Loads the game into the runtime (after the window, GL and sound are ready). Returns ""
/// or an error message.
using StartFunction = std::function<std::string(engine::Runtime&)>;
/// Called before every frame of the window loop; false ends the loop (a finished script).
using FrameFunction = std::function<bool(engine::Runtime&)>;
/// Plays the world up to the moment of the screenshot (a scenario). Returns "" or an error.
using RunFunction = std::function<std::string(engine::Runtime&)>;

struct WindowOptions {
  int width = 540;  // window size; the drawable (and the runtime's screen) may be larger on high-DPI
  int height = 960;
  bool fullscreen = false;
  bool vsync = true;
  GlProfile profile = GlProfile::CORE;
  std::string title = "Lumora";
  bool sound = true;  // SDL2_mixer; when it cannot open, the silent backend stays
  int soundChannels = 16;
  bool overlay = true;  // F1 shows the developer overlay (desktop GL only)
  bool overlayVisible = false;  // and it starts shown
  RendererSettings renderer;
};

struct ScreenshotOptions {
  std::filesystem::path output;  // the PNG to write
  int width = 540;               // pixels of the picture (and the runtime's screen)
  int height = 960;
  GlProfile profile = GlProfile::CORE;
  /// Without a RunFunction: frames of 1/60 s played before the picture (effects settle).
  int frames = 30;
  RendererSettings renderer;
};

/// Opens the window and runs the game until the window closes or the game asks to quit.
/// Returns "" or why it could not run.
std::string RunWindowed(engine::Runtime& runtime, const WindowOptions& options, const StartFunction& start,
                        const FrameFunction& beforeFrame = {});

/// Renders one frame after `run` (or options.frames frames) and writes it as a PNG. Works
/// with SDL_VIDEODRIVER=offscreen and under xvfb-run; picks offscreen by itself when there
/// is no display. Returns "" or what went wrong.
std::string RenderScreenshot(engine::Runtime& runtime, const ScreenshotOptions& options, const StartFunction& start,
                             const RunFunction& run = {});

/// "540x960" -> 540, 960. False (and nothing changed) unless both are 1..8192.
bool ParseSize(std::string_view text, int& width, int& height);

}  // namespace platform
