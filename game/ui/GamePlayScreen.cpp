#include "game/ui/GamePlayScreen.h"

#include "engine/content/Reflect.h"
#include "game/core/Data.h"
#include "game/ui/MapView.h"
#include "game/ui/NotBuiltYet.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiSound.h"

LUMORA_COMPONENT(Lumora::UI::GamePlayScreen, GamePlayScreen) {
  using Lumora::UI::GamePlayScreen;
  t.Field("btnReset", &GamePlayScreen::btnReset);
  t.Field("btnBack", &GamePlayScreen::btnBack);
  t.Handler("ClickReloadLevel", &GamePlayScreen::ClickReloadLevel);
}

namespace Lumora::UI {

void GamePlayScreen::Start() {
  if (engine::GameObject* reset = btnReset.Get()) reset->SetActive(!UIManager::PvpMode);
  if (engine::GameObject* back = btnBack.Get()) back->SetActive(UIManager::PvpMode);
}

void GamePlayScreen::SetListEnemy(const std::vector<engine::Ref<View::LevelFoe>>&,
                                  const std::vector<engine::Ref<View::LevelFoe>>&) {
  NotBuiltYet("GamePlayScreen.SetListEnemy");
}

void GamePlayScreen::KillEnemy() { NotBuiltYet("GamePlayScreen.KillEnemy"); }

void GamePlayScreen::ClickReloadLevel() {
  PlayUiSound();
  View::MapView::Instance()->ClickReset();
  UIManager::Instance()->ShowLoadingInter(false, Data::GetLevel());
}

void GamePlayScreen::SetInfoListEnemyForResult(ResultScreen*) {
  NotBuiltYet("GamePlayScreen.SetInfoListEnemyForResult");
}

void GamePlayScreen::ShowCountTime() { NotBuiltYet("GamePlayScreen.ShowCountTime"); }

}  // namespace Lumora::UI
