/*
 * Runs the end of a level: a result call switches to one panel and animates its progress, and the
 * player's click then pays, revives or reloads. A main-mode win only prepares nextLevel and
 * progressSkin; SetLevel stores them once a reward is collected. Rewards are added to the money in
 * a callback handed to the coin burst, which then reloads the scene. The static mode flags in
 * UIManager choose the panel and the level shown, and they outlive this screen, so they are reset
 * before the player moves on.
 */
#include "game/ui/ResultScreen.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/Data.h"
#include "game/core/GameData.h"
#include "game/core/LoadLevel.h"
#include "game/hero/PlayerController.h"
#include "game/ui/ButtonValue.h"
#include "game/ui/EffectGetMoney.h"
#include "game/ui/HeaderView.h"
#include "game/ui/MapView.h"
#include "game/ui/SdkCalls.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiSound.h"

LUMORA_COMPONENT(Lumora::UI::ResultScreen, ResultScreen) {
  using Lumora::UI::ResultScreen;
  t.Field("failObj", &ResultScreen::failObj);
  t.Field("loseObj", &ResultScreen::loseObj);
  t.Field("winObj", &ResultScreen::winObj);
  t.Field("endTutObj", &ResultScreen::endTutObj);
  t.Field("winXmasObj", &ResultScreen::winXmasObj);
  t.Field("winPvpObj", &ResultScreen::winPvpObj);
  t.Field("failPvpObj", &ResultScreen::failPvpObj);
  t.Field("lbLevel", &ResultScreen::lbLevel);
  t.Field("lbTutorial", &ResultScreen::lbTutorial);
  t.Field("animCount", &ResultScreen::animCount);
  t.Field("lbCount", &ResultScreen::lbCount);
  t.Field("contentAva", &ResultScreen::contentAva);
  t.Field("ava", &ResultScreen::ava);
  t.Field("progress", &ResultScreen::progress);
  t.Field("lbProgress", &ResultScreen::lbProgress);
  t.Field("xmasProgress", &ResultScreen::xmasProgress);
  t.Field("lbXmasProgress", &ResultScreen::lbXmasProgress);
  t.Field("lbMoney", &ResultScreen::lbMoney);
  t.Field("animMulti", &ResultScreen::animMulti);
  t.Field("effect", &ResultScreen::effect);
  t.Field("btnAds", &ResultScreen::btnAds);
  t.Field("btnNo", &ResultScreen::btnNo);
  t.Field("btnContinue", &ResultScreen::btnContinue);
  t.Field("stars", &ResultScreen::stars);
  t.Field("multi", &ResultScreen::multi);
  t.Field("countTimeFail", &ResultScreen::countTimeFail);
  t.Handler("ClickGetBaseMoney", &ResultScreen::ClickGetBaseMoney);
  t.Handler("ClickGetMultiMoney", &ResultScreen::ClickGetMultiMoney);
  // The cast selects the overload without arguments, since ClickGetMoney(int32_t) shares the name.
  t.Handler("ClickGetMoney", static_cast<void (ResultScreen::*)()>(&ResultScreen::ClickGetMoney));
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

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.Get()) t->SetText(text);
}

const engine::Transform* TransformOf(const engine::Ref<engine::Button>& button) {
  const engine::Button* b = button.Get();
  return b ? b->transform() : nullptr;
}

}  // namespace

void ResultScreen::OnEnable() {
  // Depends on the mode at the moment of activation, so ShowWinXmas has to activate the screen
  // before it sets MainMode back to true.
  const int32_t level = UIManager::MainMode ? Data::GetLevel() : Data::GetLevelPlayXmas();
  for (const engine::Ref<engine::Text>& caption : lbLevel) SetText(caption, "LEVEL " + std::to_string(level));
}

void ResultScreen::ShowPanel(const engine::Ref<engine::GameObject>& shown) {
  for (const engine::Ref<engine::GameObject>* panel :
       {&failObj, &loseObj, &winObj, &endTutObj, &winXmasObj, &winPvpObj, &failPvpObj})
    if (panel->Get() != shown.Get()) SetActive(*panel, false);
  SetActive(shown, true);
}

void ResultScreen::ShowWin(bool isDelay) {
  PlaySound("Win");
  gameObject()->SetActive(true);
  ShowPanel(UIManager::PvpMode ? winPvpObj : winObj);
  SdkCalls::ShowMrec(true);
  // An arena win leaves the level and the skin progress untouched.
  if (UIManager::PvpMode) return;
  if (isDelay) {
    SetRewardButtonsInteractable(false);
    Invoke(kRateLock, [this] { SetRewardButtonsInteractable(true); });
  } else {
    // Has to come before ShowSkinProgress, which locks the buttons again when the bar fills.
    SetRewardButtonsInteractable(true);
  }
  const int32_t level = Data::GetLevel();
  // Held in the member only. Data keeps the finished level until SetLevel runs, so GetLevel still
  // returns 7 here after a win on level 7.
  nextLevel = level + 1;
  ShowSkinProgress(level);
  for (int32_t opens : GameData::LevelUnlockXmas())
    if (opens == nextLevel) UIManager::ShowPopupXmas = true;
}

void ResultScreen::ShowSkinProgress(int32_t level) {
  const auto& skins = GameData::SkinDataMain();
  // Reads only the last record, so the catalogue must end with the highest unlock level. Past that
  // level there is nothing left to fill, and progressSkin is left as it was.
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
  // Level 1 with a = 0 runs from 0 to 50, and level 2 with a = 1 from 50 to 100. Later levels use
  // shares cut to whole percents: a step total of 3 would give 33, 66 and 100. The last step
  // divides equal numbers, so it reaches exactly 100 and passes the test below.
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
  // The bar is not full yet, so the win only adds a step, which SetLevel stores later.
  if (to < 100) {
    progressSkin = a + 1;
    return;
  }
  SetRewardButtonsInteractable(false);
  // The skin is captured by value because the stored counter moves on to the next skin below,
  // before this delayed call runs.
  Invoke(kUnlockDelay, [this, skin] {
    ResultScreen* self = this;  // the unlock screen hides this one; this Invoke ends after
    SdkCalls::ShowMrec(false);
    UIManager::Instance()->ShowUnlockAvaScreen(skin);
    self->SetRewardButtonsInteractable(true);
  });
  // Written at once, unlike progressSkin, whose reset to 0 waits for SetLevel.
  Data::SetCurrentSkinUnlock(skin + 1);
  progressSkin = 0;
}

// Takes 0 to 100. The label drops the fraction while the bar keeps it: 49.9 shows "49%" with a
// fill of 0.499.
void ResultScreen::SetProgressDisplay(float percent) {
  SetText(lbProgress, std::to_string(static_cast<int32_t>(percent)) + "%");
  if (engine::Image* bar = progress.Get()) bar->SetFillAmount(percent / 100.0f);
}

void ResultScreen::ShowFail() {
  PlaySound("Lose_screen");
  gameObject()->SetActive(true);
  ShowPanel(UIManager::PvpMode ? failPvpObj : failObj);
  SdkCalls::ShowMrec(true);
}

void ResultScreen::ShowLose() {
  StopSound("Clock");
  PlaySound("Lose");
  SetActive(failObj, false);
  SetActive(winObj, false);
}

void ResultScreen::Update() {
  // Zero means no count-down is running.
  if (countTimeFail <= 0.0f) return;
  countTimeFail -= engine::Time::DeltaTime();
  SetText(lbCount, std::to_string(static_cast<int32_t>(countTimeFail)));
  // With 0.010 s left and a frame of 0.016 s the value becomes -0.006, which triggers ShowLose.
  // Setting it to 0 afterwards makes the guard above stop the next frame, so the lose step runs
  // once.
  if (countTimeFail < 0.0f) {
    ShowLose();
    countTimeFail = 0.0f;
  }
}

void ResultScreen::ShowEndTutorial() {
  PlaySound("Win");
  SetText(lbTutorial, "TUTORIAL " + std::to_string(LoadLevel::GetIndexTutorial()));
  gameObject()->SetActive(true);
  ShowPanel(endTutObj);
  SdkCalls::ShowMrec(true);
}

void ResultScreen::ShowWinXmas(int numbStar) {
  PlaySound("Win");
  gameObject()->SetActive(true);
  ShowPanel(winXmasObj);
  SdkCalls::ShowMrec(true);
  for (size_t i = 0; i < stars.size(); ++i) SetActive(stars[i], static_cast<int>(i) < numbStar);

  const int total = Data::GetCountStarXmas();
  const int p = total % CONFIG::STAR_UNLOCK_EPIC;
  SetXmasDisplay(static_cast<float>(p));
  const int level = Data::GetLevelPlayXmas();
  const int stored = Data::GetStarXmas(level);
  // Only stars beyond the level's stored best count. With a total of 8, a best of 1 and 3 stars
  // now, the new total is 10, so p is 8, b is 0 and the bar runs from 8 to 10. A replay with no
  // improvement leaves the bar where it is.
  const int newTotal = numbStar > stored ? total + numbStar - stored : total;
  const int b = newTotal % CONFIG::STAR_UNLOCK_EPIC;
  // Crossing a multiple of ten fills the bar to the end.
  const int target = b < p ? CONFIG::STAR_UNLOCK_EPIC : b;

  // Continue stays locked until FinishXmas has stored the stars, so the player cannot leave by it
  // before they are saved.
  if (engine::Button* next = btnContinue.Get()) next->SetInteractable(false);
  engine::Tween::To(this, static_cast<float>(p), static_cast<float>(target), kBarFill,
                    [this](float value) { SetXmasDisplay(value); })
      .OnComplete([this, numbStar, stored, target] {
        if (target != CONFIG::STAR_UNLOCK_EPIC) {
          FinishXmas(numbStar, stored);
          return;
        }
        Invoke(kUnlockDelay, [this, numbStar, stored] {
          ResultScreen* self = this;  // the unlock screen hides this one; this Invoke ends after
          SdkCalls::ShowMrec(false);
          UIManager::Instance()->ShowUnlockAvaEpicScreen();
          self->FinishXmas(numbStar, stored);
        });
      });
  // The next reload is in the main mode, whatever the player presses.
  UIManager::MainMode = true;
}

void ResultScreen::SetXmasDisplay(float value) {
  SetText(lbXmasProgress, std::to_string(static_cast<int32_t>(value)) + "/" + std::to_string(CONFIG::STAR_UNLOCK_EPIC));
  if (engine::Image* bar = xmasProgress.Get())
    bar->SetFillAmount(value / static_cast<float>(CONFIG::STAR_UNLOCK_EPIC));
}

void ResultScreen::FinishXmas(int numbStar, int stored) {
  if (engine::Button* next = btnContinue.Get()) next->SetInteractable(true);
  // Keeps the best result: 2 stars on a level with 3 stored leaves 3.
  Data::SetStarXmas(Data::GetLevelPlayXmas(), std::max(stored, numbStar));
}

void ResultScreen::ClickContinueXmas() {
  PlayUiSound();
  SdkCalls::ShowMrec(false);
  UIManager::ShowPopupSelectLevel = true;
  UIManager::Instance()->ChangeMainMode();
  UIManager::Instance()->ShowLoadingInter(false, Data::GetLevel());
}

// Moves the enemy row under the fail panel and remembers its parent for Revive. Call it once per
// fail: a second call before Revive would record the fail panel as the parent to return to.
void ResultScreen::GetInfoListEnemy(engine::Transform* list) {
  engine::GameObject* panel = failObj.Get();
  if (!list || !panel) return;
  info = list;
  cacheParent = list->parent();
  list->SetParent(panel->transform());
}

void ResultScreen::ClickGetBaseMoney() {
  PlaySound("Collect_money");
  // Runs before the loading call below, so the GetLevel there already returns the next level.
  SetLevel();
  SetRewardButtonsInteractable(false);
  // The callback captures nothing from this screen, so the payment does not depend on the screen
  // still existing. Money is added before the scene reload is requested.
  PlayCoins(TransformOf(btnNo), [] {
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
  // The ad's result arrives later, when this screen may be gone; the Ref then resolves to null and
  // nothing is paid.
  const engine::Ref<ResultScreen> self = this;
  auto collect = [self] {
    ResultScreen* screen = self.Get();
    if (!screen) return;
    PlaySound("Collect_money");
    screen->SetLevel();
    // Worked out before the burst and captured as a number, so the callback need not reach back
    // into the screen. A multi of 3 pays three times MONEY_WIN.
    const int32_t reward = screen->multi * CONFIG::MONEY_WIN;
    screen->PlayCoins(TransformOf(screen->btnAds), [reward] {
      SdkCalls::ShowMrec(false);
      Data::SetMoney(Data::GetMoney() + reward);
      View::MapView::Instance()->ClickReset();
    });
  };
  // With this switch on, the reward is paid at once and no ad is requested.
  if (CONFIG::IS_HACK_ADS) {
    collect();
    return;
  }
  SdkCalls::ShowRewarded([self, collect](bool earned) {
    if (earned) {
      collect();
    } else if (ResultScreen* screen = self.Get()) {
      // Without a reward the buttons come back, so the player can try again or take the base
      // money. After an earned ad they stay locked.
      screen->SetRewardButtonsInteractable(true);
    }
  });
}

void ResultScreen::ClickGetMoney() {
  const std::optional<int32_t> value = ButtonValue::OfSender();
  // Tests for a missing value, not for zero, so an amount of 0 is still passed on.
  if (!value) {
    engine::Log::Error("ResultScreen.ClickGetMoney: the pressed button carries no ButtonValue with the amount");
    return;
  }
  ClickGetMoney(*value);
}

// Pays a fixed amount without calling SetLevel, so the stored level and skin progress do not
// change.
void ResultScreen::ClickGetMoney(int32_t value) {
  PlaySound("Collect_money");
  // The burst starts on the pressed button (the PvP panels have their own).
  engine::Selectable* sender = engine::Selectable::Sender();
  if (sender) sender->SetInteractable(false);  // one payment per press, as the other rewards
  PlayCoins(sender ? sender->transform() : TransformOf(btnNo), [value] {
    SdkCalls::ShowMrec(false);
    Data::SetMoney(Data::GetMoney() + value);
    if (HeaderView* header = HeaderView::Instance()) header->UpdateMoney();
    // Static, so it would survive the reload; it is cleared first to let the next scene start
    // outside the arena mode.
    UIManager::PvpMode = false;
    View::MapView::Instance()->ClickReset();
  });
  UIManager::Instance()->ShowLoadingInter(false, Data::GetLevel());
}

void ResultScreen::PlayCoins(const engine::Transform* from, std::function<void()> paid) {
  EffectGetMoney* burst = effect.Get();
  // The payment must happen even without an effect. In that case it runs inside this call, so the
  // reload is requested before the caller goes on to its loading screen.
  if (!burst) {
    paid();
    return;
  }
  burst->PlaceAt(from);
  burst->Play(std::move(paid));
}

void ResultScreen::ClickRevive() {
  SdkCalls::ShowMrec(false);
  StopSound("Clock");
  PlayUiSound();
  if (CONFIG::IS_HACK_ADS) {
    Revive();
    return;
  }
  const engine::Ref<ResultScreen> self = this;
  SdkCalls::ShowRewarded([self](bool earned) {
    // The revive needs both a living screen and an earned reward; otherwise the hero stays down.
    if (ResultScreen* screen = self.Get(); screen && earned) screen->Revive();
  });
}

void ResultScreen::Revive() {
  UIManager::Instance()->ShowGameScreen();
  gameObject()->SetActive(false);
  // Undoes GetInfoListEnemy, so the row is back under its old parent before the hero revives. The
  // row is null if none was handed over.
  if (engine::Transform* row = info.Get()) row->SetParent(cacheParent.Get());
  if (Controller::PlayerController* hero = Controller::PlayerController::Instance())
    hero->Revive();
  else
    engine::Log::Warning("ResultScreen.ClickRevive: the level has no hero to revive");
}

void ResultScreen::ClickReloadLevel() {
  PlayUiSound();
  SdkCalls::ShowMrec(false);
  // SetLevel is not called on this path, so the same level is played again.
  View::MapView::Instance()->ClickReset();
  UIManager::Instance()->ShowLoadingInter(false, Data::GetLevel());
}

void ResultScreen::ClickEndTutorial() {
  PlayUiSound();
  SdkCalls::ShowMrec(false);
  // Saved before the reload, so the new scene can read the finished room.
  LoadLevel::SaveRoomTutorial();
  View::MapView::Instance()->ClickReset();
}

void ResultScreen::SetRewardButtonsInteractable(bool interactable) {
  if (engine::Button* ads = btnAds.Get()) ads->SetInteractable(interactable);
  if (engine::Button* no = btnNo.Get()) no->SetInteractable(interactable);
}

void ResultScreen::SetLevel() {
  // A nextLevel of 0 means no main-mode win prepared one, so the step is taken from the stored
  // level.
  if (nextLevel == 0) nextLevel = Data::GetLevel() + 1;
  // The level just played has to be copied before SetPlayLevel below replaces it.
  Data::SetLastLevel(Data::GetPlayLevel());
  Data::SetLevel(nextLevel);
  Data::SetProgressSkin(progressSkin);
  // Up to TOTAL_LEVEL_NORMAL the level played equals the level number. Beyond it the number keeps
  // rising while ReplayDraw supplies the level to play; if it returns nothing, the previous play
  // level stays.
  if (nextLevel <= CONFIG::TOTAL_LEVEL_NORMAL) {
    Data::SetPlayLevel(nextLevel);
  } else if (const auto drawn = LoadLevel::ReplayDraw()) {
    Data::SetPlayLevel(*drawn);
  }
}

}  // namespace Lumora::UI
