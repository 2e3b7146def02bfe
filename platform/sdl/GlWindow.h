// GlWindow: an SDL window with an OpenGL context made current on it, through libepoxy.
//
//   auto window = GlWindow::Open({.width = 540, .height = 960, .profile = GlProfile::CORE});
//   if (!window) return Fail(window.error());     // no display, no GL: a readable reason
//   ... draw ...; (*window)->Swap();
//
// CORE asks for OpenGL 3.3 core (desktop), ES for OpenGL ES 3.0 (phones); Mesa hands out a
// newer version of the same profile, and our shaders ask only for the version requested.
// Works with SDL_VIDEODRIVER=offscreen (EGL, no X server) and under xvfb-run.
#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Result.h"

struct SDL_Window;

namespace platform {

enum class GlProfile { CORE, ES };

/// "core" or "es", for logs and command lines.
const char* GlProfileName(GlProfile profile);

struct GlWindowConfig {
  int width = 540;   // window pixels (before the desktop's scaling)
  int height = 960;
  bool fullscreen = false;
  bool hidden = false;  // for screenshots and tests: draw into off-screen targets only
  bool vsync = true;
  bool resizable = true;
  GlProfile profile = GlProfile::CORE;
  std::string title = "Lumora";
};

class GlWindow {
 public:
  static engine::Result<std::unique_ptr<GlWindow>> Open(const GlWindowConfig& config);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  SDL_Window* handle() const { return window_; }
  void* context() const { return context_; }
  GlProfile profile() const { return profile_; }
  /// Whether swapping waits for the display (vsync was asked for and granted).
  bool vsync() const { return vsync_; }
  /// Pixels of the drawable (what GL renders into); larger than windowSize() on high-DPI.
  glm::ivec2 drawableSize() const;
  glm::ivec2 windowSize() const;
  /// "4.5 (Core Profile) Mesa 22.3.6, llvmpipe (LLVM 15.0.6, 256 bits)".
  const std::string& description() const { return description_; }

  void Swap();

 private:
  GlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  GlProfile profile_ = GlProfile::CORE;
  bool vsync_ = false;
  std::string description_;
};

}  // namespace platform
