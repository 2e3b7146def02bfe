/*
 * Animates the iris by tweening one number, the side of the square opening, and laying out the
 * centre and the four panels from it at each step. Show freezes game time, runs the tween on real
 * time, then restores the time scale and calls the action; a finished opening also hides the
 * object.
 */
#include "game/core/TransitionScreen.h"

#include "engine/content/Reflect.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

LUMORA_COMPONENT(Lumora::TransitionScreen, TransitionScreen) {
  t.Field("center", &Lumora::TransitionScreen::center);
  t.Field("left", &Lumora::TransitionScreen::left);
  t.Field("right", &Lumora::TransitionScreen::right);
  t.Field("top", &Lumora::TransitionScreen::top);
  t.Field("bottom", &Lumora::TransitionScreen::bottom);
}

namespace Lumora {

void TransitionScreen::Show(bool isZoom, std::function<void()> action) {
  isZoomIn = !isZoom;
  engine::Time::SetTimeScale(0.0f);
  gameObject()->SetActive(true);
  const float from = isZoom ? 0.0f : kOpenSize;
  const float to = isZoom ? kOpenSize : 0.0f;
  // Sets the open layout at once, so that a closing does not begin from where an earlier movement
  // left the panels.
  if (!isZoom) Place(kOpenSize);
  // Real time: the movement must run while the game is frozen.
  engine::Tween::To(this, from, to, isZoom ? kOpenSeconds : kCloseSeconds, [this](float size) { Place(size); })
      .Ease(engine::Ease::LINEAR)
      .Unscaled()
      .OnComplete([this, isZoom, action = std::move(action)] {
        engine::Time::SetTimeScale(1.0f);
        if (action) action();
        if (isZoom) gameObject()->SetActive(false);
      });
}

void TransitionScreen::Place(float size) {
  // At size 10240 half is 5120 and the panel centres lie 6120 from the middle; at size 0 they lie
  // 1000 from it.
  const float half = size / 2.0f;
  if (auto* c = center.Get()) c->SetSizeDelta({size, size});
  if (auto* l = left.Get()) l->SetAnchoredPosition({-half - kPanelOffset, 0.0f});
  if (auto* r = right.Get()) r->SetAnchoredPosition({half + kPanelOffset, 0.0f});
  if (auto* t = top.Get()) t->SetAnchoredPosition({0.0f, half + kPanelOffset});
  if (auto* b = bottom.Get()) b->SetAnchoredPosition({0.0f, -half - kPanelOffset});
}

}  // namespace Lumora
