#include "game/ui/ResultScreen.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

#include "engine/content/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/Data.h"
#include "game/core/GameData.h"
#include "game/core/LoadLevel.h"
#include "game/sdk/MediationManager.h"
#include "game/ui/EffectGetMoney.h"
#include "game/ui/HeaderView.h"
#include "game/ui/MapView.h"
#include "game/ui/NotBuiltYet.h"
#include "game/ui/SdkCalls.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiSound.h"

LUMORA_COMPONENT(Lumora::UI::ResultScreen, ResultScreen) {
  using Lumora::UI::ResultScreen;
  t.Field("failObj", &ResultScreen::failObj);
  t.Field("loseObj", &ResultScreen::loseObj);
  t.Field("winObj", &ResultScreen::winObj);
  t.Field("endTutObj", &ResultScreen::endTutObj);
  t.Field("lbLevel", &ResultScreen::lbLevel);
  t.Field("lbTutorial", &ResultScreen::lbTutorial);
  t.Field("lbCount", &ResultScreen::lbCount);
  t.Field("contentAva", &ResultScreen::contentAva);
  t.Field("ava", &ResultScreen::ava);
  t.Field("progress", &ResultScreen::progress);
  t.Field("lbProgress", &ResultScreen::lbProgress);
  t.Field("effect", &ResultScreen::effect);
  t.Field("multi", &ResultScreen::multi);
  t.Field("countTimeFail", &ResultScreen::countTimeFail);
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
  const int32_t level = Data::GetLevel();
  nextLevel = level + 1;
  ShowSkinProgress(level);
  for (int32_t opens : GameData::LevelUnlockXmas())
    if (opens == nextLevel) UIManager::ShowPopupXmas = true;
}

void ResultScreen::ShowSkinProgress(int32_t level) {
  const auto& skins = GameData::SkinDataMain();
  if (skins.empty() || skins.back().levelUnlockSkin < level) {
    SetActive(contentAva, false);
    return;
  }
  SetActive(contentAva, true);
  const int32_t a = Data::GetProgressSkin();
  progressSkin = a;
  // Two wins fill the bar at levels 1 and 2, then TOTAL_STEP_GET_SKIN wins per skin.
  int32_t from = 0;
  int32_t to = 0;
  if (level > 2) {
    from = static_cast<int32_t>(static_cast<float>(a) / CONFIG::TOTAL_STEP_GET_SKIN * 100.0f);
    to = static_cast<int32_t>(static_cast<float>(a + 1) / CONFIG::TOTAL_STEP_GET_SKIN * 100.0f);
  } else {
    from = level * 50 - 50;
    to = (a + 1) * 50;
  }
  SetProgressDisplay(static_cast<float>(from));
  engine::Tween::To(this, static_cast<float>(from), static_cast<float>(to), kBarFill,
                    [this](float value) { SetProgressDisplay(value); });
  const int32_t skin = Data::GetCurretSkinUnlock();
  if (engine::Image* avatar = ava.Get()) avatar->SetSprite("Img/IconSkin/Char_" + std::to_string(skin));
  if (to < 100) {
    progressSkin = a + 1;
    return;
  }
  SetRewardButtonsInteractable(false);
  Invoke(kUnlockDelay, [this, skin] {
    SdkCalls::ShowMrec(false);
    UIManager::Instance()->ShowUnlockAvaScreen(skin);
    SetRewardButtonsInteractable(true);
  });
  Data::SetCurrentSkinUnlock(skin + 1);
  progressSkin = 0;
}

void ResultScreen::SetProgressDisplay(float percent) {
  if (engine::Text* caption = lbProgress.Get())
    caption->SetText(std::to_string(static_cast<int32_t>(percent)) + "%");
  if (engine::Image* bar = progress.Get()) bar->SetFillAmount(percent / 100.0f);
}

void ResultScreen::ShowFail() {
  PlaySound("Lose_screen");
  gameObject()->SetActive(true);
  SetActive(winObj, false);
  SetActive(endTutObj, false);
  SetActive(failObj, true);
  SdkCalls::ShowMrec(true);
}

void ResultScreen::ShowLose() {
  StopSound("Clock");
  PlaySound("Lose");
  SetActive(failObj, false);
  SetActive(winObj, false);
}

void ResultScreen::Update() {
  if (countTimeFail > 0.0f) {
    countTimeFail -= engine::Time::DeltaTime();
    if (engine::Text* caption = lbCount.Get())
      caption->SetText(std::to_string(static_cast<int32_t>(countTimeFail)));
    if (countTimeFail < 0.0f) {
      ShowLose();
      countTimeFail = 0.0f;
    }
  }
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

void ResultScreen::GetInfoListEnemy(engine::Transform* list) {
  engine::GameObject* panel = failObj.Get();
  if (!list || !panel) return;
  info = list;
  cacheParent = list->parent();
  list->SetParent(panel->transform());
}

void ResultScreen::ClickGetBaseMoney() {
  PlaySound("Collect_money");
  SetLevel();
  SetRewardButtonsInteractable(false);
  PlayCoins(btnNo.Get(), [] {
    SdkCalls::ShowMrec(false);
    Data::SetMoney(Data::GetMoney() + CONFIG::MONEY_WIN);
    if (HeaderView* header = HeaderView::Instance()) header->UpdateMoney();
    View::MapView::Instance()->ClickReset();
  });
  UIManager::Instance()->ShowLoadingInter(false, Data::GetLevel());
}

void ResultScreen::ClickGetMultiMoney() {
  PlayUiSound();
  SetRewardButtonsInteractable(false);
  const engine::Ref<ResultScreen> self = this;
  auto collect = [self] {
    ResultScreen* screen = self.Get();
    if (!screen) return;
    PlaySound("Collect_money");
    screen->SetLevel();
    const int32_t reward = screen->multi * CONFIG::MONEY_WIN;
    screen->PlayCoins(screen->btnAds.Get(), [reward] {
      SdkCalls::ShowMrec(false);
      Data::SetMoney(Data::GetMoney() + reward);
      View::MapView::Instance()->ClickReset();
    });
  };
  if (CONFIG::IS_HACK_ADS) {
    collect();
    return;
  }
  TessaroSDK::MediationManager* ads = TessaroSDK::MediationManager::Instance();
  if (!ads) {
    SetRewardButtonsInteractable(true);
    return;
  }
  ads->ShowRewarded([self, collect](bool earned) {
    if (earned) {
      collect();
    } else if (ResultScreen* screen = self.Get()) {
      screen->SetRewardButtonsInteractable(true);
    }
  });
}

void ResultScreen::PlayCoins(engine::Button* from, std::function<void()> paid) {
  EffectGetMoney* burst = effect.Get();
  if (!burst) {
    paid();
    return;
  }
  if (from) burst->transform()->SetPosition(from->transform()->position());
  burst->Play(std::move(paid));
}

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
  Data::SetProgressSkin(progressSkin);
  if (nextLevel <= CONFIG::TOTAL_LEVEL_NORMAL) {
    Data::SetPlayLevel(nextLevel);
  } else if (const auto drawn = LoadLevel::ReplayDraw()) {
    Data::SetPlayLevel(*drawn);
  }
}

}  // namespace Lumora::UI
