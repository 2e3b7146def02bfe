/*
 * Turns SDL mouse and finger events into one stream of DOWN, MOVE and UP events in drawable
 * pixels. owner_ records which device holds the pointer: Handle accepts a press only when nobody
 * does, and moves and releases only from the holder. Every accepted event also stores its
 * position, which Release reuses when the press has to be ended from outside.
 */
#include "platform/sdl/PointerInput.h"

#include <SDL_mouse.h>
#include <SDL_touch.h>
#include <glm/common.hpp>

namespace platform {

void PointerInput::SetSizes(glm::ivec2 windowSize, glm::ivec2 drawableSize) {
  // At least one unit per side, as FromWindow divides by the window size.
  windowSize_ = glm::max(glm::vec2(windowSize), glm::vec2(1.0f));
  drawableSize_ = glm::max(glm::vec2(drawableSize), glm::vec2(1.0f));
}

// With a 540 x 960 window and a 1080 x 1920 drawable, (100, 200) becomes (200, 1520): doubled,
// then flipped to count from the bottom.
glm::vec2 PointerInput::FromWindow(float x, float y) const {
  const glm::vec2 scale = drawableSize_ / windowSize_;
  return {x * scale.x, drawableSize_.y - y * scale.y};
}

// Fingers arrive as fractions of the window, so (0.25, 0.25) on 1080 x 1920 is (270, 1440).
glm::vec2 PointerInput::FromNormalized(float x, float y) const {
  return {x * drawableSize_.x, (1.0f - y) * drawableSize_.y};
}

bool PointerInput::Handle(const SDL_Event& e, engine::Input& input) {
  using Type = engine::PointerEvent::Type;
  auto queue = [&](Type type, glm::vec2 p) {
    last_ = p;
    input.Queue({type, p});
    return true;
  };
  switch (e.type) {
    case SDL_FINGERDOWN:
      // SDL reports mouse clicks as touches too (SDL_MOUSE_TOUCHID); the mouse path has them.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || owner_ != Owner::NONE) return false;
      owner_ = Owner::FINGER;
      finger_ = e.tfinger.fingerId;
      return queue(Type::DOWN, FromNormalized(e.tfinger.x, e.tfinger.y));
    case SDL_FINGERMOTION:
      if (owner_ != Owner::FINGER || e.tfinger.fingerId != finger_) return false;
      return queue(Type::MOVE, FromNormalized(e.tfinger.x, e.tfinger.y));
    case SDL_FINGERUP:
      if (owner_ != Owner::FINGER || e.tfinger.fingerId != finger_) return false;
      owner_ = Owner::NONE;
      return queue(Type::UP, FromNormalized(e.tfinger.x, e.tfinger.y));
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || owner_ != Owner::NONE) return false;
      owner_ = Owner::MOUSE;
      return queue(Type::DOWN, FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
    case SDL_MOUSEMOTION:
      // Movement with no button held finds no owner and is dropped, so hovering queues nothing.
      if (e.motion.which == SDL_TOUCH_MOUSEID || owner_ != Owner::MOUSE) return false;
      return queue(Type::MOVE, FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || owner_ != Owner::MOUSE) return false;
      owner_ = Owner::NONE;
      return queue(Type::UP, FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
    default: return false;
  }
}

// After this the real release finds no owner and is ignored, so the engine gets a single UP.
void PointerInput::Release(engine::Input& input) {
  if (owner_ == Owner::NONE) return;
  owner_ = Owner::NONE;
  input.Queue({engine::PointerEvent::Type::UP, last_});
}

}  // namespace platform
