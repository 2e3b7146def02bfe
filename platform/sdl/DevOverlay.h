// DevOverlay: the developer's frame statistics over the game, Dear ImGui, toggled with F1.
//
//   DevOverlay overlay(window);
//   overlay.HandleEvent(e);               // F1 toggles; while shown it may take the mouse
//   overlay.Draw(stats);                  // after the frame is on the window, before Swap()
//
// Costs nothing until first shown (ImGui starts then) and nothing while hidden. Desktop GL
// only: ImGui's OpenGL 3 backend leaves GL errors behind on ES, so there it stays off.
#pragma once

#include <SDL_events.h>

#include "platform/sdl/SceneRenderer.h"

namespace platform {

class GlWindow;

struct OverlayStats {
  double frameMs = 0.0;   // wall time of the whole frame, smoothed
  double updateMs = 0.0;  // Runtime::Frame
  double renderMs = 0.0;     // Render(), wall time (driver waits included)
  double renderCpuMs = 0.0;  // Render(), this thread's CPU time
  FrameStats frame;
  int objects = 0;
  int bodies = 0;         // physics bodies in the world (awake ones in awakeBodies)
  int awakeBodies = 0;
  float timeScale = 1.0f;
};

class DevOverlay {
 public:
  explicit DevOverlay(GlWindow& window);
  ~DevOverlay();
  DevOverlay(const DevOverlay&) = delete;
  DevOverlay& operator=(const DevOverlay&) = delete;

  bool available() const;
  bool visible() const { return visible_; }
  void Toggle();

  /// True when the overlay took the event (F1, or the mouse over its window).
  bool HandleEvent(const SDL_Event& e);
  /// Draws onto the window's framebuffer. `shadows` is the renderer's switch, editable here.
  void Draw(const OverlayStats& stats, bool& shadows);

 private:
  GlWindow& window_;
  bool started_ = false;
  bool visible_ = false;
};

}  // namespace platform
