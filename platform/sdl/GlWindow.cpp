/*
 * Opens an SDL window and makes an OpenGL context of the requested profile current on it. Open()
 * starts SDL video, sets the context attributes, creates window and context, then checks what the
 * driver really supplied before returning. The destructor undoes these steps in reverse. Other
 * code's GL objects must be released before the window goes, because their deletion needs this
 * context.
 */
#include "platform/sdl/GlWindow.h"

#include <cstdlib>

#include <SDL.h>
#include <epoxy/gl.h>

namespace platform {

const char* GlProfileName(GlProfile profile) { return profile == GlProfile::ES ? "es" : "core"; }

engine::Result<std::unique_ptr<GlWindow>> GlWindow::Open(const GlWindowConfig& config) {
  using R = engine::Result<std::unique_ptr<GlWindow>>;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::string error = std::string("cannot start SDL video: ") + SDL_GetError();
    // The hint is added only when neither an X nor a Wayland display is named in the environment.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
      error += " (no display here: run under xvfb-run -a, or render screenshots with SDL_VIDEODRIVER=offscreen)";
    return R::Failure(error);
  }

  // Created only after SDL video has started, so the destructor's SDL_QuitSubSystem matches
  // exactly one successful start.
  std::unique_ptr<GlWindow> w(new GlWindow());
  w->profile_ = config.profile;
  // SDL keeps these attributes globally, so settings from an earlier window would carry over. They
  // must be set before SDL_CreateWindow, which may already choose a pixel format by them.
  SDL_GL_ResetAttributes();
  if (config.profile == GlProfile::ES) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  }
  // The renderer draws into its own multisampled targets and copies the result to the
  // window, so the window itself needs no depth buffer and no multisampling.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (config.resizable && !config.hidden) flags |= SDL_WINDOW_RESIZABLE;
  w->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                config.height, flags);
  // On a failure from here on, the destructor of `w` closes what was opened.
  if (!w->window_) return R::Failure(std::string("cannot open a window: ") + SDL_GetError());
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_)
    return R::Failure(std::string("cannot make an OpenGL ") + (config.profile == GlProfile::ES ? "ES 3.0" : "3.3 core") +
                      " context: " + SDL_GetError());
  SDL_GL_MakeCurrent(w->window_, w->context_);

  // epoxy reads the current context, so this check must follow SDL_GL_MakeCurrent. Versions are
  // major times 10 plus minor: 32 passes for ES, which needs 30, but fails for core, which needs
  // 33.
  const bool es = !epoxy_is_desktop_gl();
  const int version = epoxy_gl_version();
  if (es != (config.profile == GlProfile::ES) || version < 30 || (!es && version < 33))
    return R::Failure("the OpenGL context offered is too old or of the wrong kind (version " +
                      std::to_string(version / 10) + "." + std::to_string(version % 10) + ")");

  // SDL returns 0 when the interval is accepted, so vsync_ stays false if the driver refuses. The
  // next line turns waiting off explicitly, as a driver's default may be on.
  w->vsync_ = config.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!config.vsync) SDL_GL_SetSwapInterval(0);
  w->description_ = std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + ", " +
                    reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return w;
}

GlWindow::~GlWindow() {
  // Each handle is tested because a failed Open() can leave the context, or both, null.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Use this for viewports and for Present(). On a display scaled by 2, a 540 x 960 window can have
// a 1080 x 1920 drawable.
glm::ivec2 GlWindow::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 GlWindow::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

void GlWindow::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace platform
