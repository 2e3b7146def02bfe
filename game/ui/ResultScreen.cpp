#include "game/ui/ResultScreen.h"

#include <string>

#include "engine/content/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/Data.h"
#include "game/core/LoadLevel.h"
#include "game/ui/MapView.h"
#include "game/ui/NotBuiltYet.h"
#include "game/ui/SdkCalls.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiSound.h"

LUMORA_COMPONENT(Lumora::UI::ResultScreen, ResultScreen) {
  using Lumora::UI::ResultScreen;
  t.Field("failObj", &ResultScreen::failObj);
  t.Field("winObj", &ResultScreen::winObj);
  t.Field("endTutObj", &ResultScreen::endTutObj);
  t.Field("lbLevel", &ResultScreen::lbLevel);
  t.Field("lbTutorial", &ResultScreen::lbTutorial);
  t.Field("btnAds", &ResultScreen::btnAds);
  t.Field("btnNo", &ResultScreen::btnNo);
  t.Handler("ClickGetBaseMoney", &ResultScreen::ClickGetBaseMoney);
  t.Handler("ClickGetMultiMoney", &ResultScreen::ClickGetMultiMoney);
  t.Handler("ClickRevive", &ResultScreen::ClickRevive);
  t.Handler("ClickReloadLevel", &ResultScreen::ClickReloadLevel);
  t.Handler("ClickEndTutorial", &ResultScreen::ClickEndTutorial);
  t.Handler("ClickContinueXmas", &ResultScreen::ClickContinueXmas);
}

namespace Lumora::UI {
namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (engine::GameObject* go = object.Get()) go->SetActive(active);
}

}  // namespace

void ResultScreen::OnEnable() {
  const int32_t level = UIManager::MainMode ? Data::GetLevel() : Data::GetLevelPlayXmas();
  for (const engine::Ref<engine::Text>& caption : lbLevel)
    if (engine::Text* text = caption.Get()) text->SetText("LEVEL " + std::to_string(level));
}

void ResultScreen::ShowWin(bool isDelay) {
  PlaySound("Win");
  gameObject()->SetActive(true);
  SetActive(failObj, false);
  SetActive(endTutObj, false);
  SetActive(winObj, true);
  SdkCalls::ShowMrec(true);
  if (UIManager::PvpMode) {
    NotBuiltYet("ResultScreen.ShowWin (PvP panel)");
    return;
  }
  if (isDelay) {
    SetRewardButtonsInteractable(false);
    Invoke(kRateLock, [this] { SetRewardButtonsInteractable(true); });
  } else {
    SetRewardButtonsInteractable(true);
  }
  nextLevel = Data::GetLevel() + 1;
  NotBuiltYet("ResultScreen.ShowWin (skin progress bar)");
}

void ResultScreen::ShowFail() {
  PlaySound("Lose_screen");
  gameObject()->SetActive(true);
  SetActive(winObj, false);
  SetActive(endTutObj, false);
  SetActive(failObj, true);
  SdkCalls::ShowMrec(true);
}

void ResultScreen::ShowEndTutorial() {
  PlaySound("Win");
  if (engine::Text* caption = lbTutorial.Get())
    caption->SetText("TUTORIAL " + std::to_string(LoadLevel::GetIndexTutorial()));
  gameObject()->SetActive(true);
  SetActive(winObj, false);
  SetActive(failObj, false);
  SetActive(endTutObj, true);
  SdkCalls::ShowMrec(true);
}

void ResultScreen::ShowWinXmas(int) { NotBuiltYet("ResultScreen.ShowWinXmas"); }

void ResultScreen::GetInfoListEnemy(engine::Transform*) { NotBuiltYet("ResultScreen.GetInfoListEnemy"); }

void ResultScreen::ClickGetBaseMoney() {
  PlaySound("Collect_money");
  SetLevel();
  SetRewardButtonsInteractable(false);
  // The coin burst to the header comes with the screens' work; the reward is paid at once.
  UIManager::Instance()->ShowLoadingInter(false, Data::GetLevel());
  SdkCalls::ShowMrec(false);
  Data::SetMoney(Data::GetMoney() + CONFIG::MONEY_WIN);
  View::MapView::Instance()->ClickReset();
}

void ResultScreen::ClickGetMultiMoney() { NotBuiltYet("ResultScreen.ClickGetMultiMoney"); }

void ResultScreen::ClickRevive() { NotBuiltYet("ResultScreen.ClickRevive"); }

void ResultScreen::ClickReloadLevel() {
  PlayUiSound();
  SdkCalls::ShowMrec(false);
  View::MapView::Instance()->ClickReset();
  UIManager::Instance()->ShowLoadingInter(false, Data::GetLevel());
}

void ResultScreen::ClickEndTutorial() {
  PlayUiSound();
  SdkCalls::ShowMrec(false);
  LoadLevel::SaveRoomTutorial();
  View::MapView::Instance()->ClickReset();
}

void ResultScreen::ClickContinueXmas() { NotBuiltYet("ResultScreen.ClickContinueXmas"); }

void ResultScreen::SetRewardButtonsInteractable(bool interactable) {
  if (engine::Button* ads = btnAds.Get()) ads->SetInteractable(interactable);
  if (engine::Button* no = btnNo.Get()) no->SetInteractable(interactable);
}

void ResultScreen::SetLevel() {
  if (nextLevel == 0) nextLevel = Data::GetLevel() + 1;
  Data::SetLastLevel(Data::GetPlayLevel());
  Data::SetLevel(nextLevel);
  if (nextLevel <= CONFIG::TOTAL_LEVEL_NORMAL) {
    Data::SetPlayLevel(nextLevel);
  } else if (const auto drawn = LoadLevel::ReplayDraw()) {
    Data::SetPlayLevel(*drawn);
  }
}

}  // namespace Lumora::UI
