/*
 * Drives the home screen and its doors into the other modes. OnEnable refreshes the shop badge and
 * the level progress, while Start sets the mode buttons, the PvP door and pending popups. Mode
 * changes travel through static flags of UIManager, which outlive the scene, so a flag has to be
 * set before ReloadGame. Levels, coins and the PvP allowance are read from Data and Keys rather
 * than kept in the screen.
 */
#include "game/ui/HomeScreen.h"

#include <charconv>
#include <optional>
#include <string>

#include "engine/content/Reflect.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/Data.h"
#include "game/core/GameData.h"
#include "game/core/LoadLevel.h"
#include "game/core/StoreKeys.h"
#include "game/core/TutorialHook.h"
#include "game/ui/MapView.h"
#include "game/ui/SdkCalls.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiSound.h"
#include "game/ui/XmasPopup.h"

LUMORA_COMPONENT(Lumora::UI::HomeScreen, HomeScreen) {
  using Lumora::UI::HomeScreen;
  t.Field("notifyShop", &HomeScreen::notifyShop);
  t.Field("notifySpecial", &HomeScreen::notifySpecial);
  t.Field("btnShop", &HomeScreen::btnShop);
  t.Field("imgProgress", &HomeScreen::imgProgress);
  t.Field("imgIcon", &HomeScreen::imgIcon);
  t.Field("sprIcons", &HomeScreen::sprIcons);
  t.Field("colorPass", &HomeScreen::colorPass);
  t.Field("colorSelect", &HomeScreen::colorSelect);
  t.Field("input", &HomeScreen::input);
  t.Field("uiNormal", &HomeScreen::uiNormal);
  t.Field("btnSpecialMode", &HomeScreen::btnSpecialMode);
  t.Field("btnMainMode", &HomeScreen::btnMainMode);
  t.Field("btnPvp", &HomeScreen::btnPvp);
  t.Field("iconNotifyPvp", &HomeScreen::iconNotifyPvp);
  t.Field("iconAdsPvp", &HomeScreen::iconAdsPvp);
  t.Field("lbNumbPvp", &HomeScreen::lbNumbPvp);
  t.Field("hintPvp", &HomeScreen::hintPvp);
  t.Handler("ClickStartGame", &HomeScreen::ClickStartGame);
  t.Handler("ClickChangeModeSpecial", &HomeScreen::ClickChangeModeSpecial);
  t.Handler("ClickChangeModeMain", &HomeScreen::ClickChangeModeMain);
  t.Handler("HideNotifySpecial", &HomeScreen::HideNotifySpecial);
  t.Handler("ClickPlayPvp", &HomeScreen::ClickPlayPvp);
  t.Handler("GoToLevel", &HomeScreen::GoToLevel);
  t.Handler("SkipResume", &HomeScreen::SkipResume);
}

namespace Lumora::UI {
namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

void ReloadGame() { engine::SceneManager::LoadScene(View::MapView::kGameScene); }

/// The whole decimal number `text` holds, or nothing.
template <class Int>
std::optional<Int> ParseWhole(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  Int value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // "12a" stops before the 'a' and is refused, as is a number too large for Int; " 12 " passes
  // because its spaces were trimmed.
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace

void HomeScreen::ClickStartGame() {
  UIManager::Instance()->ShowGameScreen();
  // A tutorial room's tutorial takes over from here.
  TutorialHook::Play();
}

void HomeScreen::ClickChangeModeSpecial() { UIManager::Instance()->ShowSelectLevelXmas(); }

void HomeScreen::ClickChangeModeMain() {
  UIManager::MainMode = true;
  ReloadGame();
}

void HomeScreen::HideNotifySpecial() { SetShown(notifySpecial, false); }

void HomeScreen::Start() {
  SetShown(btnMainMode, !UIManager::MainMode);
  SetShown(btnSpecialMode, UIManager::MainMode);
  // Below play level 6 the Christmas button is hidden again even in main mode. From 6 on the badge
  // is cleared instead, and the last line of Start may bring it back.
  if (Data::GetPlayLevel() < kXmasFromPlayLevel)
    SetShown(btnSpecialMode, false);
  else
    SetShown(notifySpecial, false);
  ShowPvpDoor();
  // Runs after the buttons and the PvP door are set, so elements listed in uiNormal end up hidden
  // whatever was chosen above.
  if (LoadLevel::CheckTutorialRoom() != -1)
    for (const auto& element : uiNormal) SetShown(element, false);
  UIManager* flow = UIManager::Instance();
  // The flag is cleared once used, so a later reload does not repeat the popup. SetClickXmas(1)
  // comes before the badge test below, which therefore sees it on this same start.
  if (UIManager::ShowPopupXmas) {
    if (Popup::XmasPopup* popup = flow->xmasPopup.Get()) popup->Show();
    UIManager::ShowPopupXmas = false;
    Data::SetClickXmas(1);
  }
  if (UIManager::ShowPopupSelectLevel) {
    flow->ShowSelectLevelXmas();
    UIManager::ShowPopupSelectLevel = false;
  }
  if (UIManager::MainMode) SetShown(notifySpecial, Data::GetClickXmas() == 1);
}

void HomeScreen::ResetPvpAllowanceOnNewDay() {
  // Text that is no tick count (outside damage to the store) counts as long ago.
  const int64_t ticks = ParseWhole<int64_t>(Keys::TIME_PVP.Get()).value_or(0);
  const engine::LocalDateTime now = engine::Clock::Now();
  // Calendar days are compared, not elapsed hours: a reset at 23:50 is followed by another at
  // 00:10.
  if (now.SameDay(engine::LocalDateTime::FromTicks(ticks))) return;
  // Storing the new time makes later calls on the same day return early and leave the count alone.
  Keys::TIME_PVP.Set(std::to_string(now.Ticks()));
  // The count is set, not added to, so unused matches do not carry over.
  Keys::NUMB_PVP.Set(kPvpMatchesPerDay);
}

void HomeScreen::ShowPvpDoor() {
  if (Data::GetPlayLevel() < kPvpFromPlayLevel) {
    SetShown(btnPvp, false);
    return;
  }
  SetShown(btnPvp, true);
  if (Keys::HINT_PVP.Get() == 0)
    for (const auto& hint : hintPvp) SetShown(hint, true);
  // Must come before the count is read, or yesterday's number would choose the badge.
  ResetPvpAllowanceOnNewDay();
  const int32_t left = Keys::NUMB_PVP.Get();
  // The two badges exclude each other: 2 left shows the count, 0 left shows the ad offer.
  SetShown(iconNotifyPvp, left > 0);
  SetShown(iconAdsPvp, left <= 0);
  if (left > 0)
    if (engine::Text* count = lbNumbPvp.Get()) count->SetText(std::to_string(left));
}

void HomeScreen::ClickPlayPvp() {
  PlayUiSound();
  Keys::HINT_PVP.Set(1);
  for (const auto& hint : hintPvp) SetShown(hint, false);
  UIManager* flow = UIManager::Instance();
  // This only checks the allowance; nothing in this method lowers it.
  if (Keys::NUMB_PVP.Get() > 0) {
    // The callback looks UIManager up again instead of holding on to `flow`, and it sets PvpMode
    // before the reload.
    flow->ShowTransitionScreen(false, [] {
      if (Keys::HOME_TO_PVP.Get() != 0) {
        if (UIManager* ui = UIManager::Instance()) ui->ShowLoadingInter(false, Data::GetLevel());
      } else {
        Keys::HOME_TO_PVP.Set(1);  // the first trip ever shows no interstitial
      }
      UIManager::PvpMode = true;
      ReloadGame();
    });
    return;
  }
  // With this switch on, the extra match is granted without an ad or a transition.
  if (CONFIG::IS_HACK_ADS) {
    EnterPvpWithExtraMatch();
    return;
  }
  SdkCalls::ShowRewarded([](bool earned) {
    // An ad that earned nothing leaves both the mode and the allowance unchanged.
    if (!earned) return;
    if (UIManager* ui = UIManager::Instance()) ui->ShowTransitionScreen(false, [] { EnterPvpWithExtraMatch(); });
  });
}

void HomeScreen::EnterPvpWithExtraMatch() {
  UIManager::PvpMode = true;
  // Reached with no match left, so a count of 0 becomes 1 before the scene reloads.
  Keys::NUMB_PVP.Set(Keys::NUMB_PVP.Get() + 1);
  ReloadGame();
}

void HomeScreen::GoToLevel() {
  const engine::Text* field = input.Get();
  const auto level = field ? ParseWhole<int32_t>(field->text) : std::nullopt;
  if (!level) return;
  // Zero and negative numbers parse correctly, so they need their own refusal.
  if (*level < 1) {
    engine::Log::Warning("HomeScreen.GoToLevel: no level " + std::to_string(*level) + "; levels start at 1");
    return;
  }
  // Both values are set because the Christmas and PvP doors test the play level, while captions
  // and progress use the level.
  Data::SetLevel(*level);
  Data::SetPlayLevel(*level);
  ReloadGame();
}

void HomeScreen::SkipResume() { SdkCalls::SkipResumeAds(); }

void HomeScreen::OnEnable() {
  if (engine::GameObject* badge = notifyShop.Get()) badge->SetActive(ShopBadgeDue());
  // Christmas mode leaves here, since the progress below is worked out from the main level.
  if (!UIManager::MainMode) {
    if (engine::Image* icon = imgIcon.Get()) icon->gameObject()->SetActive(false);
    return;
  }
  ShowLevelProgress();
}

void HomeScreen::ShowLevelProgress() {
  const int32_t level = Data::GetLevel();
  // Level 10 is the last dot of the first block, level 11 the first dot of the next.
  const int32_t current = level % 10 == 0 ? 9 : level % 10 - 1;
  // At level 13 `current` is 2: dots 0 and 1 are passed, dot 2 is selected and slightly taller,
  // and the rest are white.
  for (size_t i = 0; i < imgProgress.size(); ++i) {
    engine::Image* dot = imgProgress[i].Get();
    if (!dot) continue;
    const int32_t index = static_cast<int32_t>(i);
    dot->SetColor(index < current ? colorPass : index == current ? colorSelect : glm::vec4(1.0f));
    dot->transform()->SetLocalScale(index == current ? glm::vec3(1.0f, 1.1f, 1.0f) : glm::vec3(1.0f));
  }
  engine::Image* icon = imgIcon.Get();
  // The empty check also keeps the modulo below from dividing by zero.
  if (!icon || sprIcons.empty()) return;
  const int32_t count = static_cast<int32_t>(sprIcons.size());
  // With four icons, level 25 gives 4 - 1 - 2 = 1. The modulo wraps round after the first icon, so
  // high levels stay within the list.
  icon->SetSprite(sprIcons[static_cast<size_t>(count - 1 - (level / 10) % count)]);
}

bool HomeScreen::ShopBadgeDue() {
  int owned = 0;
  for (int32_t id : Data::ParseWardrobeEntries(Data::GetWardrobe()))
    if (id < 7) ++owned;
  int open = 0;
  // The comparison is strict: a skin with unlock level 5 counts as open from level 6, matching the
  // lock test in ItemShopView::Init.
  for (const SkinData& skin : GameData::SkinDataMain())
    if (skin.levelUnlockSkin < Data::GetLevel()) ++open;
  // Two owned against three open shows the badge if the coins suffice; three against three does
  // not.
  return owned < open && Data::GetMoney() >= CONFIG::MONEY_UNLOCK_SKIN;
}

}  // namespace Lumora::UI
