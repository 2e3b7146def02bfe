// Input: the primary pointer (a finger or the mouse), in screen pixels with the origin at
// the bottom-left corner and y up. The platform queues events; the runtime applies them at
// the start of each frame, so "down this frame" reads the same in every component.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

namespace engine {

struct PointerEvent {
  enum class Type { DOWN, MOVE, UP };
  Type type = Type::DOWN;
  glm::vec2 position{0.0f};  // screen pixels, bottom-left origin
};

class Input {
 public:
  // Static queries (the running runtime's pointer).
  static bool GetPointerDown();  // went down this frame
  static bool GetPointerUp();    // went up this frame
  static bool GetPointer();      // is held
  static glm::vec2 PointerPosition();
  static Input& Instance();

  /// Platform side: queue an event for the next frame.
  void Queue(const PointerEvent& e) { queued_.push_back(e); }
  /// The events applied this frame, in order (the UI router reads them).
  const std::vector<PointerEvent>& frameEvents() const { return frame_; }

  void BeginFrame();

 private:
  std::vector<PointerEvent> queued_;
  std::vector<PointerEvent> frame_;
  bool down_ = false, up_ = false, held_ = false;
  glm::vec2 position_{0.0f};
};

/// Screen size in pixels (the window's drawable, or the headless 1080x1920).
class Screen {
 public:
  static int Width();
  static int Height();
  static void SetSize(int width, int height);
};

}  // namespace engine
