/*
 * Builds tweens that move one widget property from its present value to a target. Each reads the
 * starting value at the call, so the widget must not be null, and hands the tween a callback that
 * writes through the widget's setter. The callback holds a Ref rather than the raw pointer, so a
 * widget destroyed midway is simply no longer written to.
 */
#include "engine/ui/UiTween.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

TweenHandle UiTween::Fade(CanvasGroup* group, float toAlpha, float duration) {
  Ref<CanvasGroup> ref = group;
  return Tween::To(group, group->alpha, toAlpha, duration, [ref](float a) {
    if (CanvasGroup* g = ref.Get()) g->SetAlpha(a);
  });
}

TweenHandle UiTween::Fade(Graphic* graphic, float toAlpha, float duration) {
  Ref<Graphic> ref = graphic;
  return Tween::To(graphic, graphic->color.a, toAlpha, duration, [ref](float a) {
    if (Graphic* g = ref.Get()) g->SetAlpha(a);
  });
}

TweenHandle UiTween::Fill(Image* image, float toAmount, float duration) {
  Ref<Image> ref = image;
  return Tween::To(image, image->FillAmount(), toAmount, duration, [ref](float v) {
    if (Image* i = ref.Get()) i->SetFillAmount(v);
  });
}

TweenHandle UiTween::AnchorPos(RectTransform* rect, const glm::vec2& to, float duration) {
  Ref<RectTransform> ref = rect;
  const glm::vec2 from = rect->anchoredPosition;
  // The pair travels as a vec3 with z fixed at 0, and the callback drops z again.
  return Tween::To(rect, glm::vec3(from, 0.0f), glm::vec3(to, 0.0f), duration, [ref](const glm::vec3& v) {
    if (RectTransform* r = ref.Get()) r->SetAnchoredPosition({v.x, v.y});
  });
}

TweenHandle UiTween::SizeDelta(RectTransform* rect, const glm::vec2& to, float duration) {
  Ref<RectTransform> ref = rect;
  const glm::vec2 from = rect->sizeDelta;
  return Tween::To(rect, glm::vec3(from, 0.0f), glm::vec3(to, 0.0f), duration, [ref](const glm::vec3& v) {
    if (RectTransform* r = ref.Get()) r->SetSizeDelta({v.x, v.y});
  });
}

}  // namespace engine
