/*
 * Hides its object when ListenInput reports a touch; the callback stays in the listener's list, so
 * it checks a Ref before using the view.
 */
#include "game/tutorial/TutorialView.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "game/hero/ListenInput.h"

LUMORA_COMPONENT(TutorialView, TutorialView) { t.Handler("Hide", &TutorialView::Hide); }

void TutorialView::Start() {
  engine::Ref<TutorialView> self(this);
  Lumora::ListenInput::Instance()->actionInputDown.push_back([self] {
    if (TutorialView* view = self.Get()) view->Hide();
  });
}

void TutorialView::Hide() { gameObject()->SetActive(false); }
