// TransitionScreen: the full-screen iris over a scene change. Closing it (Show(false, ...))
// shrinks the transparent opening to nothing in 0.5 s; opening it grows the opening to the
// whole screen in 1 s. The game stands still meanwhile: the time scale is 0 until the
// movement ends, then 1 again, and only then does the action run.
//
//   UIManager::Instance()->ShowTransitionScreen(false, [] { UIManager::PvpMode = true; ... reload; });
//
// A closed iris stays up until the reload its action starts; the next scene's screen flow
// sees isZoomIn and opens it again.
#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/routine/Behaviour.h"

namespace engine {
class RectTransform;
}

namespace Lumora {

class TransitionScreen : public engine::Behaviour {
 public:
  /// Reference units: the opening's side when the iris is fully open.
  static constexpr float kOpenSize = 10240.0f;
  /// Seconds of real time.
  static constexpr float kOpenSeconds = 1.0f;
  static constexpr float kCloseSeconds = 0.5f;
  /// Reference units between the opening's edge and each panel's centre.
  static constexpr float kPanelOffset = 1000.0f;

  /// The transparent opening in the middle (always square) and the four opaque panels
  /// around it, placed in the canvas's anchored coordinates.
  engine::Ref<engine::RectTransform> center, left, right, top, bottom;

  /// True when the iris was closed before a scene change and must open in the next scene.
  static inline bool isZoomIn = false;

  /// One iris movement (isZoom true opens, false closes), then `action` (may be empty).
  void Show(bool isZoom, std::function<void()> action = {});

 private:
  void Place(float size);
};

}  // namespace Lumora
