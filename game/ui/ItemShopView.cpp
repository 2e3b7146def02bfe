#include "game/ui/ItemShopView.h"

#include <string>

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/Config.h"
#include "game/core/Data.h"
#include "game/core/SkinResources.h"
#include "game/sdk/MediationManager.h"
#include "game/ui/ShopScreen.h"

LUMORA_COMPONENT(Lumora::UI::ItemShopView, ItemShopView) {
  using Lumora::UI::ItemShopView;
  t.Field("ava", &ItemShopView::ava);
  t.Field("lbNumbAds", &ItemShopView::lbNumbAds);
  t.Field("lbLevelUnlock", &ItemShopView::lbLevelUnlock);
  t.Field("contentLevelUnlock", &ItemShopView::contentLevelUnlock);
  t.Field("contentAdsUnlock", &ItemShopView::contentAdsUnlock);
  t.Field("bgSelect", &ItemShopView::bgSelect);
  t.Field("toggle", &ItemShopView::toggle);
  t.Field("iconSecret", &ItemShopView::iconSecret);
  t.Field("contentSelect", &ItemShopView::contentSelect);
  t.Field("shop", &ItemShopView::shop);
  t.Handler("OnToggleChangeValue", static_cast<void (ItemShopView::*)()>(&ItemShopView::OnToggleChangeValue));
  t.Handler("Select", &ItemShopView::Select);
  t.Handler("UnSelect", &ItemShopView::UnSelect);
}

namespace Lumora::UI {
namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

void ItemShopView::Init(bool isOwner, int32_t levelUnlock, const SkinData& data, ShopScreen* owner) {
  gameObject()->SetActive(true);
  skinData = data;
  shop = owner;
  _isOwner = isOwner;
  isSetUp = false;
  // Scenario scripts and tests name a cell by its skin ("Item_5").
  gameObject()->SetName("Item_" + std::to_string(skinData.skinID));
  SetShown(contentAdsUnlock, false);
  SetShown(contentLevelUnlock, false);

  const bool worn = skinData.skinID == Data::GetSkinPlayer();
  engine::Toggle* cellToggle = toggle.Get();
  // Quietly: filling a tab must not wear, preview or pay for anything.
  if (cellToggle) cellToggle->SetIsOnWithoutNotify(worn);

  const bool epic = skinData.skinType == SKIN_TYPE::EPIC;
  const bool locked = !isOwner && (levelUnlock >= Data::GetLevel() || epic);
  engine::Image* icon = ava.Get();
  if (isOwner) {
    if (icon) icon->SetSprite(SkinResources::IconPath(skinData.skinID));
    if (cellToggle) cellToggle->SetInteractable(true);
    SetShown(iconSecret, false);
  } else if (locked) {
    if (icon) icon->SetSprite(SkinResources::IconPath(skinData.skinID, true));
    if (cellToggle) cellToggle->SetInteractable(false);
    if (!epic) {
      if (engine::Text* caption = lbLevelUnlock.Get()) caption->SetText("LEVEL " + std::to_string(levelUnlock));
      SetShown(contentLevelUnlock, true);
    }
    SetShown(iconSecret, true);
  } else {
    if (icon) icon->SetSprite(SkinResources::IconPath(skinData.skinID));
    if (engine::Text* ads = lbNumbAds.Get()) ads->SetText("0/1");
    SetShown(contentAdsUnlock, true);
    if (cellToggle) cellToggle->SetInteractable(true);
    SetShown(iconSecret, false);
  }
  ShowBgSelect(isOwner && worn);

  // Counted here rather than by a routine: a cell filled while the shop is still opening is
  // not active in the hierarchy yet, and would never start one.
  setUpAt_ = engine::Time::TimeSinceStart() + kSetUpSeconds;
  setUpPending_ = true;
  filled_ = true;
}

void ItemShopView::OnEnable() {
  // A shop reopened on the tab it was left on shows these cells again without a refill: they
  // take taps again after the same short pause.
  if (filled_ && !isSetUp && !setUpPending_) {
    setUpAt_ = engine::Time::TimeSinceStart() + kSetUpSeconds;
    setUpPending_ = true;
  }
}

void ItemShopView::Update() {
  if (setUpPending_ && engine::Time::TimeSinceStart() >= setUpAt_ - 1e-5) {
    setUpPending_ = false;
    isSetUp = true;
  }
}

bool ItemShopView::IsLocked() const {
  if (const engine::GameObject* lock = iconSecret.Get()) return lock->activeSelf();
  return false;
}

void ItemShopView::Select() {
  if (engine::Toggle* cellToggle = toggle.Get()) cellToggle->SetIsOn(true);
}

void ItemShopView::UnSelect() {
  if (engine::Toggle* cellToggle = toggle.Get()) cellToggle->SetIsOn(false);
}

void ItemShopView::OnToggleChangeValue() {
  auto* sender = dynamic_cast<engine::Toggle*>(engine::Selectable::Sender());
  OnToggleChangeValue(sender ? sender : toggle.Get());
}

void ItemShopView::OnToggleChangeValue(engine::Toggle* currentToggle) {
  engine::Log::Info(std::string(TrueFalse(_isOwner)) + "    " + TrueFalse(isSetUp));
  if (!currentToggle) return;
  ShopScreen* owner = shop.Get();
  if (_isOwner) {
    ShowBgSelect(currentToggle->isOn);
    if (currentToggle->isOn && owner) {
      owner->ClickSelect();
      owner->Select(skinData.skinID);
    }
    return;
  }
  // Only a tap that turns the cell on asks for the ad: the cell going off again (the group
  // or a refused ad putting the worn skin back) must not ask for another one.
  if (!isSetUp || !currentToggle->isOn) return;
  UnlockByAd(currentToggle);
}

void ItemShopView::UnlockByAd(engine::Toggle* currentToggle) {
  const engine::Ref<ItemShopView> self(this);
  const engine::Ref<engine::Toggle> pressed(currentToggle);
  auto answer = [self, pressed](bool earned) {
    ItemShopView* cell = self.Get();
    if (!cell) return;
    ShopScreen* owner = cell->shop.Get();
    if (!earned) {
      if (owner) owner->BackSelect();
      return;
    }
    SetShown(cell->contentAdsUnlock, false);
    cell->_isOwner = true;
    Data::AppendWardrobe(cell->skinData.skinID);
    const engine::Toggle* on = pressed.Get();
    const bool isOn = on && on->isOn;
    cell->ShowBgSelect(isOn);
    if (isOn && owner) {
      owner->ClickSelect();
      owner->Select(cell->skinData.skinID);
    }
    if (owner) owner->CheckUnlockSkin();
  };
  if (CONFIG::IS_HACK_ADS) {
    answer(true);
    return;
  }
  TessaroSDK::MediationManager* ads = TessaroSDK::MediationManager::Instance();
  if (!ads) {
    answer(false);
    return;
  }
  ads->ShowRewarded(std::move(answer));
}

void ItemShopView::ShowBgSelect(bool shown) { SetShown(bgSelect, shown); }

void ItemShopView::OnDisable() {
  engine::Behaviour::OnDisable();
  isSetUp = false;
  setUpPending_ = false;
}

}  // namespace Lumora::UI
