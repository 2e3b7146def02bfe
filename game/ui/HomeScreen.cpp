#include "game/ui/HomeScreen.h"

#include "engine/content/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/core/Config.h"
#include "game/core/Data.h"
#include "game/core/GameData.h"
#include "game/core/LoadLevel.h"
#include "game/ui/MapView.h"
#include "game/ui/NotBuiltYet.h"
#include "game/ui/SdkCalls.h"
#include "game/ui/UIManager.h"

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
  t.Handler("ClickStartGame", &HomeScreen::ClickStartGame);
  t.Handler("ClickChangeModeSpecial", &HomeScreen::ClickChangeModeSpecial);
  t.Handler("ClickChangeModeMain", &HomeScreen::ClickChangeModeMain);
  t.Handler("HideNotifySpecial", &HomeScreen::HideNotifySpecial);
  t.Handler("ClickPlayPvp", &HomeScreen::ClickPlayPvp);
  t.Handler("GoToLevel", &HomeScreen::GoToLevel);
  t.Handler("SkipResume", &HomeScreen::SkipResume);
}

namespace Lumora::UI {

void HomeScreen::ClickStartGame() {
  UIManager::Instance()->ShowGameScreen();
  // The tutorial controller of a tutorial room takes over here once tutorial rooms exist.
  if (LoadLevel::CheckTutorialRoom() != -1) NotBuiltYet("TutorialController.Play");
}

void HomeScreen::ClickChangeModeSpecial() { UIManager::Instance()->ShowSelectLevelXmas(); }

void HomeScreen::ClickChangeModeMain() {
  UIManager::MainMode = true;
  engine::SceneManager::LoadScene(View::MapView::kGameScene);
}

void HomeScreen::HideNotifySpecial() {
  if (engine::GameObject* badge = notifySpecial.Get()) badge->SetActive(false);
}

void HomeScreen::ClickPlayPvp() { NotBuiltYet("HomeScreen.ClickPlayPvp"); }

void HomeScreen::GoToLevel() { NotBuiltYet("HomeScreen.GoToLevel"); }

void HomeScreen::SkipResume() { SdkCalls::SkipResumeAds(); }

void HomeScreen::OnEnable() {
  if (engine::GameObject* badge = notifyShop.Get()) badge->SetActive(ShopBadgeDue());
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
  for (size_t i = 0; i < imgProgress.size(); ++i) {
    engine::Image* dot = imgProgress[i].Get();
    if (!dot) continue;
    const int32_t index = static_cast<int32_t>(i);
    dot->SetColor(index < current ? colorPass : index == current ? colorSelect : glm::vec4(1.0f));
    dot->transform()->SetLocalScale(index == current ? glm::vec3(1.0f, 1.1f, 1.0f) : glm::vec3(1.0f));
  }
  engine::Image* icon = imgIcon.Get();
  if (!icon || sprIcons.empty()) return;
  const int32_t count = static_cast<int32_t>(sprIcons.size());
  icon->SetSprite(sprIcons[static_cast<size_t>(count - 1 - (level / 10) % count)]);
}

bool HomeScreen::ShopBadgeDue() {
  int owned = 0;
  for (int32_t id : Data::ParseWardrobeEntries(Data::GetWardrobe()))
    if (id < 7) ++owned;
  int open = 0;
  for (const SkinData& skin : GameData::SkinDataMain())
    if (skin.levelUnlockSkin < Data::GetLevel()) ++open;
  return owned < open && Data::GetMoney() >= CONFIG::MONEY_UNLOCK_SKIN;
}

}  // namespace Lumora::UI
