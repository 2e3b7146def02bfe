/*
 * Runs the display shown during a level. SetListEnemy clones the template icon into a row,
 * KillEnemy repaints that row from the left, and SetInfoListEnemyForResult passes the row's
 * transform to the result screen. KillEnemy can repaint only what listIcon holds, so the row has
 * to be built first. The mode flags of UIManager pick the sprites and the visible button, and the
 * count-down runs separately as a routine.
 */
#include "game/ui/GamePlayScreen.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Data.h"
#include "game/core/LoadLevel.h"
#include "game/hero/PlayerController.h"
#include "game/services/SoundManager.h"
#include "game/ui/MapView.h"
#include "game/ui/ResultScreen.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiSound.h"

LUMORA_COMPONENT(Lumora::UI::GamePlayScreen, GamePlayScreen) {
  using Lumora::UI::GamePlayScreen;
  t.Field("iconEnemy", &GamePlayScreen::iconEnemy);
  t.Field("sprIconEnemy", &GamePlayScreen::sprIconEnemy);
  t.Field("spriIconDefeat", &GamePlayScreen::spriIconDefeat);
  t.Field("sprXmasEnemy", &GamePlayScreen::sprXmasEnemy);
  t.Field("sprXmasDefeat", &GamePlayScreen::sprXmasDefeat);
  t.Field("iconSpacing", &GamePlayScreen::iconSpacing);
  t.Field("animCountTime", &GamePlayScreen::animCountTime);
  t.Field("lbCountTime", &GamePlayScreen::lbCountTime);
  t.Field("btnReset", &GamePlayScreen::btnReset);
  t.Field("btnBack", &GamePlayScreen::btnBack);
  t.Handler("ClickReloadLevel", &GamePlayScreen::ClickReloadLevel);
}

namespace Lumora::UI {

void GamePlayScreen::Start() {
  // The two buttons take opposite values of PvpMode, so one replaces the other.
  if (engine::GameObject* reset = btnReset.Get()) reset->SetActive(!UIManager::PvpMode);
  if (engine::GameObject* back = btnBack.Get()) back->SetActive(UIManager::PvpMode);
}

void GamePlayScreen::SetListEnemy(const std::vector<engine::Ref<View::LevelFoe>>& enemies,
                                  const std::vector<engine::Ref<View::LevelFoe>>& bosses) {
  listEnemy = enemies;
  listBoss = bosses;
  engine::Image* templateIcon = iconEnemy.Get();
  if (!templateIcon) return;
  // A second list replaces the row rather than adding to it.
  for (const engine::Ref<engine::Image>& old : listIcon)
    if (engine::Image* icon = old.Get()) engine::Destroy(icon->gameObject());
  // Refs to destroyed icons left in the list would still count towards its size, and KillEnemy
  // would spend kills on them.
  listIcon.clear();
  engine::Transform* row = templateIcon->transform()->parent();
  const std::string& alive = UIManager::MainMode ? sprIconEnemy : sprXmasEnemy;
  const size_t count = enemies.size() + bosses.size();
  for (size_t i = 0; i < count; ++i) {
    engine::GameObject* copy = engine::Instantiate(templateIcon->gameObject(), row, true);
    // On a second call the template is already inactive, so each copy has to be switched on.
    copy->SetActive(true);
    copy->transform()->SetLocalPosition(glm::vec3(0.0f));
    copy->transform()->SetLocalScale(glm::vec3(1.0f));
    // The row lays its icons out side by side, centred.
    if (auto* rect = copy->GetComponent<engine::RectTransform>()) {
      // Three icons at spacing 110 land at -110, 0 and 110, two at -55 and 55. With a count of
      // zero the loop body never runs, so the unsigned count - 1 cannot wrap.
      const float offset = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * iconSpacing;
      rect->SetAnchoredPosition({offset, rect->anchoredPosition.y});
    }
    auto* icon = copy->GetComponent<engine::Image>();
    // An empty path keeps the sprite copied from the template.
    if (!alive.empty()) icon->SetSprite(alive);
    listIcon.emplace_back(icon);
  }
  // Hidden rather than destroyed: later calls clone it again and find the row through its parent.
  templateIcon->gameObject()->SetActive(false);
  // A result of -1 means no tutorial room. In a tutorial the icons still exist, but their parent
  // is hidden.
  if (LoadLevel::CheckTutorialRoom() != -1 && row) row->gameObject()->SetActive(false);
}

void GamePlayScreen::KillEnemy() {
  ++numbOfKill;
  const std::string& defeated = UIManager::MainMode ? spriIconDefeat : sprXmasDefeat;
  // Four kills with three icons give 3, so extra deaths never index past the row.
  const size_t shown = std::min(static_cast<size_t>(numbOfKill), listIcon.size());
  for (size_t i = 0; i < shown; ++i)
    if (engine::Image* icon = listIcon[i].Get(); icon && !defeated.empty()) icon->SetSprite(defeated);
}

void GamePlayScreen::ClickReloadLevel() {
  PlayUiSound();
  View::MapView::Instance()->ClickReset();
  UIManager::Instance()->ShowLoadingInter(false, Data::GetLevel());
}

void GamePlayScreen::SetInfoListEnemyForResult(ResultScreen* resultScreen) {
  engine::Image* templateIcon = iconEnemy.Get();
  if (!resultScreen || !templateIcon) return;
  resultScreen->GetInfoListEnemy(templateIcon->transform()->parent());
}

void GamePlayScreen::ShowCountTime() { StartRoutine(CountTime()); }

// The label is first written after one second, so its initial text serves as the first number.
// Three steps of 1.0 s plus 0.9 s for "Start" make 3.9 s.
engine::Routine GamePlayScreen::CountTime() {
  engine::Animator* display = animCountTime.Get();
  if (display) display->gameObject()->SetActive(true);
  SoundManager::Instance()->Play("Clock", true);
  const auto show = [this](const char* text) {
    if (engine::Text* label = lbCountTime.Get()) label->SetText(text);
  };
  co_await engine::Wait(kCountStep);
  show("2");
  co_await engine::Wait(kCountStep);
  show("1");
  co_await engine::Wait(kCountStep);
  show("Start");
  co_await engine::Wait(kCountStartShown);
  // Fetched again instead of reusing `display`, because the object may have been destroyed during
  // the waits.
  if (engine::Animator* shown = animCountTime.Get()) shown->gameObject()->SetActive(false);
  StopSound("Clock");
  if (Controller::PlayerController* hero = Controller::PlayerController::Instance()) hero->HideName();
}

}  // namespace Lumora::UI
