// PointerInput: SDL's finger and mouse events as the engine's one primary pointer.
//
//   PointerInput pointer;
//   pointer.SetSizes(window.windowSize(), window.drawableSize());
//   while (SDL_PollEvent(&e)) pointer.Handle(e, runtime.input());   // queued for the next frame
//
// Positions become drawable pixels with the origin at the bottom-left (the engine's screen
// space). The first finger down owns the pointer until it lifts; other fingers, and the
// mouse while a finger is down, are ignored. SDL's mouse events made up from touches (and
// touches made up from the mouse) are ignored too, so a tap counts once. The engine then
// routes the pointer: UI widgets first, then the full-screen touch surface.
#pragma once

#include <cstdint>

#include <SDL_events.h>
#include <glm/vec2.hpp>

#include "engine/core/Input.h"

namespace platform {

class PointerInput {
 public:
  /// The window's size in SDL event units and its drawable size in pixels.
  void SetSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize);
  /// Queues the pointer event `e` stands for; false when it is not one (or is ignored).
  bool Handle(const SDL_Event& e, engine::Input& input);
  /// Lets go of a held pointer (focus lost mid-press), so nothing stays pressed.
  void Release(engine::Input& input);

  bool held() const { return owner_ != Owner::NONE; }

 private:
  enum class Owner { NONE, MOUSE, FINGER };
  glm::vec2 FromWindow(float x, float y) const;
  glm::vec2 FromNormalized(float x, float y) const;

  glm::vec2 windowSize_{1.0f};
  glm::vec2 drawableSize_{1.0f};
  Owner owner_ = Owner::NONE;
  SDL_FingerID finger_ = 0;
  glm::vec2 last_{0.0f};
};

}  // namespace platform
