/*
 * Shows a text at once and hides the banner with a delayed call, whose handle is kept for the next
 * notice.
 */
#include "game/ui/NotifyView.h"

#include "engine/anim/Animator.h"
#include "engine/content/Reflect.h"
#include "engine/ui/Text.h"

LUMORA_COMPONENT(Lumora::View::NotifyView, NotifyView) {
  t.Field("anim", &Lumora::View::NotifyView::anim);
  t.Field("text", &Lumora::View::NotifyView::text);
}

namespace Lumora::View {

void NotifyView::Show(const std::string& description) {
  // Otherwise the earlier timer would cut the new notice short: shown 0.6 s later, it would last
  // only 0.4 s.
  StopRoutine(hide_);
  if (engine::Text* label = text.Get()) {
    label->SetText(description);
    label->gameObject()->SetActive(true);
  }
  if (engine::Animator* animator = anim.Get()) animator->SetEnabled(false);
  gameObject()->SetActive(true);
  hide_ = Invoke(kShowSeconds, [this] { gameObject()->SetActive(false); }, true);
}

}  // namespace Lumora::View
