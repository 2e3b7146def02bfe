// UiTween: fades, fills and slides of UI widgets on the engine's tween engine.
//
//   UiTween::Fade(group, 0.0f, 0.5f).Unscaled();          // a popup fading out while paused
//   UiTween::Fill(loadingBar, 0.99f, 0.5f);                // a bar filling up
//   UiTween::AnchorPos(panel, {0, 200}, 0.3f);            // a panel sliding in
// Each starts from the widget's current value and ends silently if the widget is destroyed.
#pragma once

#include <glm/vec2.hpp>

#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

class UiTween {
 public:
  static TweenHandle Fade(CanvasGroup* group, float toAlpha, float duration);
  static TweenHandle Fade(Graphic* graphic, float toAlpha, float duration);
  static TweenHandle Fill(Image* image, float toAmount, float duration);
  static TweenHandle AnchorPos(RectTransform* rect, const glm::vec2& to, float duration);
  static TweenHandle SizeDelta(RectTransform* rect, const glm::vec2& to, float duration);
};

}  // namespace engine
