/*
 * Runs a tutorial room as a small state machine: Play shows the overlay and starts a
 * demonstration, the first touch releases the real hero, and HideMiniScreen ends the lesson once
 * the room is won. Each demonstration is a copy of resetObj whose own script calls Reset when it
 * finishes, which replaces the copy and so keeps the loop going. Code elsewhere reaches the
 * controller through two hooks, installed in Awake and cleared in OnDestroy.
 */
#include "game/tutorial/TutorialController.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderFields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTween.h"
#include "game/core/HeroWorld.h"
#include "game/core/MyUtils.h"
#include "game/core/TutorialHook.h"
#include "game/hero/PlayerController.h"
#include "game/tutorial/TutorialElement.h"
#include "game/ui/UIManager.h"

LUMORA_COMPONENT(TutorialController, TutorialController) {
  t.Field("view", &TutorialController::view);
  t.Field("resetObj", &TutorialController::resetObj);
  t.Field("upAnchor", &TutorialController::upAnchor);
  t.Field("miniScreen", &TutorialController::miniScreen);
  t.Field("mark", &TutorialController::mark);
  t.Field("tutElement", &TutorialController::tutElement);
  t.Field("hand", &TutorialController::hand);
  t.Field("renderTexture", &TutorialController::renderTexture);
  t.Handler("Play", &TutorialController::Play);
  t.Handler("Reset", &TutorialController::Reset);
  t.Handler("ClickStartAction", &TutorialController::ClickStartAction);
  t.Handler("HideMiniScreen", &TutorialController::HideMiniScreen);
}

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void TutorialController::Awake() {
  instance_ = this;
  // The hero and the home screen sit below the tutorial in the build: they reach it here.
  engine::Ref<TutorialController> self(this);
  // The hooks are global and capture a Ref instead of `this`, so a call made after the controller
  // is gone finds null and does nothing.
  Lumora::HeroWorld::hideTutorialMiniScreen = [self] {
    if (TutorialController* tutorial = self.Get()) tutorial->HideMiniScreen();
  };
  Lumora::TutorialHook::play = [self] {
    if (TutorialController* tutorial = self.Get()) tutorial->Play();
  };
}

void TutorialController::OnDestroy() {
  // If another controller's Awake has already taken over instance_, the hooks belong to that one
  // and must stay.
  if (instance_.Get() != this) return;
  instance_ = nullptr;
  Lumora::HeroWorld::hideTutorialMiniScreen = nullptr;
  Lumora::TutorialHook::play = nullptr;
}

void TutorialController::Start() {
  SetShown(resetObj, false);
  SetShown(view, false);
  Lumora::UI::UIManager::Instance()->OffShadow();
  SetShown(hand, false);
  if (renderTexture) renderTexture->SetFormat(Utils::MyUtils::GetRenderTextureFormat());
}

void TutorialController::Play() {
  SetShown(view, true);
  Lumora::UI::UIManager::Instance()->ShowMark();
  CreateTutorial();
  // Update ignores touches until this state is set.
  state = WAITING_FIRST_TOUCH;
}

void TutorialController::CreateTutorial() {
  engine::GameObject* original = resetObj.Get();
  // Without a set there is no demonstration, but Play still goes on to wait for the first touch,
  // so the hero can be released.
  if (!original) {
    engine::Log::Error("TutorialController: the room has no demonstration set (resetObj)");
    return;
  }
  // The copy shares the original's parent, so the local position copied below means the same
  // place. It must be activated explicitly because Start hid the original.
  engine::GameObject* copy = engine::Instantiate(original, original->transform()->parent());
  copy->transform()->SetLocalPosition(original->transform()->localPosition());
  copy->SetActive(true);
  clone = copy;
  // The script is looked up in the copy, so it drives the copy's hero and not the hidden
  // original's.
  if (auto* script = copy->GetComponentInChildren<Lumora::TutorialElement>())
    script->Init();
  else
    engine::Log::Error("TutorialController: the demonstration set \"" + original->name() + "\" has no TutorialElement");
}

void TutorialController::Reset() {
  if (roomWon_) return;  // a script's last wait may still end after the win
  // The call normally comes from a routine of a script inside this very copy, which is why the
  // scripts make Reset their last step.
  if (engine::GameObject* old = clone.Get()) engine::Destroy(old);
  clone = nullptr;
  CreateTutorial();
}

// Runs at the first touch and again at the win; hiding marks that are already hidden changes
// nothing.
void TutorialController::ClickStartAction() {
  for (const auto& m : mark) SetShown(m, false);
}

void TutorialController::HideMiniScreen() {
  // The room is won: the end panel comes next, so nothing of the lesson may stay over it —
  // not the small screen and its frame, nor the pointing hand with its hint, nor a hint mark.
  if (engine::Transform* screen = miniScreen.Get()) screen->gameObject()->SetActive(false);
  SetShown(hand, false);
  ClickStartAction();
  SetShown(view, false);
  // The demonstration has no one left to show it to.
  roomWon_ = true;
  // Hidden, not destroyed. roomWon_ is already set, so a late Reset returns before it can make a
  // new copy.
  if (engine::GameObject* run = clone.Get()) run->SetActive(false);
}

void TutorialController::Update() {
  // OnFirstTouch leaves this state at once, so later touches do not repeat it.
  if (state == WAITING_FIRST_TOUCH && engine::Input::GetPointerDown()) OnFirstTouch();
}

void TutorialController::OnFirstTouch() {
  state = PLAYING;
  Lumora::UI::UIManager::Instance()->HideMark();
  RaiseMiniScreen();
  ClickStartAction();
  SetShown(hand, true);
  if (auto* hero = Lumora::Controller::PlayerController::Instance()) hero->isStartGame = true;
}

void TutorialController::RaiseMiniScreen() {
  engine::Transform* screen = miniScreen.Get();
  engine::Transform* anchor = upAnchor.Get();
  // With either end missing the small screen stays where it is, and the rest of the first touch
  // still happens.
  if (!screen || !anchor) return;
  // On a canvas the height is the anchored position; in the world, the position's y.
  auto* screenRect = screen->gameObject()->GetComponent<engine::RectTransform>();
  auto* anchorRect = anchor->gameObject()->GetComponent<engine::RectTransform>();
  // Only the height changes: a screen anchored at (40, -600) with an anchor at y 200 glides to
  // (40, 200).
  if (screenRect && anchorRect) {
    engine::UiTween::AnchorPos(screenRect, {screenRect->anchoredPosition.x, anchorRect->anchoredPosition.y},
                               kMiniScreenRise);
    return;
  }
  const glm::vec3 from = screen->position();
  engine::Tween::Move(screen, {from.x, anchor->position().y, from.z}, kMiniScreenRise);
}
