/*
 * Runs the skin shop: tabs of skin cells, a dancing preview of the worn skin, and a random unlock
 * paid for with coins or a rewarded ad. ChangeTab refills a pool of cells from the game data and
 * the store, then calls Select, which wears a skin in the preview, the store and the hero alike.
 * An unlock picks its winner among the shown cells first and animates a frame afterwards, with
 * drawing_ and pendingWinner_ holding the open draw. Whichever way that draw ends, EndDrawing has
 * to clear this state and release the input.
 */
#include "game/ui/ShopScreen.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/core/Config.h"
#include "game/core/Data.h"
#include "game/core/GameData.h"
#include "game/core/SkinResources.h"
#include "game/hero/PlayerController.h"
#include "game/sdk/MediationManager.h"
#include "game/ui/HeaderView.h"
#include "game/ui/HomeScreen.h"
#include "game/ui/ItemShopView.h"
#include "game/ui/SdkCalls.h"
#include "game/ui/ShadowShop.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiSound.h"

LUMORA_COMPONENT(Lumora::UI::ShopScreen, ShopScreen) {
  using Lumora::UI::ShopScreen;
  t.Field("itemView", &ShopScreen::itemView);
  t.Field("listItem", &ShopScreen::listItem);
  t.Field("characterContent", &ShopScreen::characterContent);
  t.Field("imgSelect", &ShopScreen::imgSelect);
  t.Field("btnUnlockByAds", &ShopScreen::btnUnlockByAds);
  t.Field("btnUnlockByMoney", &ShopScreen::btnUnlockByMoney);
  t.Field("noteEpic", &ShopScreen::noteEpic);
  t.Field("toggleCommon", &ShopScreen::toggleCommon);
  t.Field("toggleRare", &ShopScreen::toggleRare);
  t.Field("toggleEpic", &ShopScreen::toggleEpic);
  t.Field("group", &ShopScreen::group);
  t.Field("currentTab", &ShopScreen::currentTab);
  t.Field("playSound", &ShopScreen::playSound);
  t.Field("shadowShop", &ShopScreen::shadowShop);
  t.Field("inputBlocker", &ShopScreen::inputBlocker);
  t.Field("lbMoney", &ShopScreen::lbMoney);
  t.Field("tabSelected", &ShopScreen::tabSelected);
  t.Field("preview", &ShopScreen::preview);
  t.Field("gridColumns", &ShopScreen::gridColumns);
  t.Field("cellSize", &ShopScreen::cellSize);
  t.Field("cellSpacing", &ShopScreen::cellSpacing);
  // ChangeTab is overloaded; the cast picks the version without arguments, which finds the pressed
  // toggle through the sender.
  t.Handler("ChangeTab", static_cast<void (ShopScreen::*)()>(&ShopScreen::ChangeTab));
  t.Handler("ClickSelect", &ShopScreen::ClickSelect);
  t.Handler("BackSelect", &ShopScreen::BackSelect);
  t.Handler("CheckUnlockSkin", &ShopScreen::CheckUnlockSkin);
  t.Handler("ClickUnlockByAds", &ShopScreen::ClickUnlockByAds);
  t.Handler("ClickUnlockbyMoney", &ShopScreen::ClickUnlockbyMoney);
  t.Handler("UnlockRandom", &ShopScreen::UnlockRandom);
  t.Handler("ClickShowAdsInter", &ShopScreen::ClickShowAdsInter);
  t.Handler("ClickClose", &ShopScreen::ClickClose);
}

namespace Lumora::UI {
namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

void SetButtonShown(const engine::Ref<engine::Button>& button, bool shown) {
  if (engine::Button* b = button.Get()) b->gameObject()->SetActive(shown);
}

/// The preview model of a skin: its shop model, or its game model when the shop one is missing.
std::string PreviewModelPath(int32_t skinId) {
  const std::string shop = "Shop/Player_" + std::to_string(skinId);
  if (engine::Resources::Exists(shop)) return shop;
  return SkinResources::ModelPath(skinId);
}

}  // namespace

// Selections handled in the first 0.1 seconds stay silent, because ClickSelect plays its sound
// only once playSound is true. The delayed call holds a Ref instead of a bare pointer, so it does
// nothing if the screen is gone by then.
void ShopScreen::OnEnable() {
  playSound = false;
  // This is only a starting size: Select enlarges the list when a skin id goes beyond it.
  const size_t slots = GameData::SkinDataXmas().size() + GameData::SkinDataMain().size() + 6;
  if (listCharacter.size() < slots) listCharacter.resize(slots);
  ShowMoney();
  ChangeTab(toggleCommon.Get());
  const engine::Ref<ShopScreen> self(this);
  soundOn_ = Invoke(0.1f, [self] {
    if (ShopScreen* shop = self.Get()) shop->playSound = true;
  });
}

void ShopScreen::OnDisable() {
  // A draw cut short keeps what was paid for: the winner is the player's at once.
  if (drawing_) {
    // Taken before EndDrawing, which clears pendingWinner_.
    ItemShopView* winner = pendingWinner_.Get();
    EndDrawing();
    if (winner) {
      const int32_t id = winner->GetSkinId();
      Data::AppendWardrobe(id);
      Data::SetSkinPlayer(id);
      // The hero is left alone while this object is being destroyed; the skin is already in the
      // store by then.
      if (!gameObject()->IsDestroying())
        if (Controller::PlayerController* hero = Controller::PlayerController::Instance()) hero->ReloadCharacterVer2(id);
    }
  }
}

void ShopScreen::LateUpdate() {
  // The preview keeps its square and fits whatever height the screen leaves it (3:4 to 9:21).
  engine::RectTransform* view = preview.Get();
  if (!view) return;
  const engine::RectTransform* area = view->ParentRect();
  if (!area) return;
  const glm::vec2 room = area->rect().size();
  const glm::vec2 size = view->sizeDelta;
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  // The smaller ratio wins, so neither side overflows. A 600 x 600 preview in a 900 x 450 room
  // gives min(1.5, 0.75) = 0.75 and is shown at 450 x 450.
  const float fit = std::min(room.x / size.x, room.y / size.y);
  const glm::vec3 scale(fit, fit, 1.0f);
  // The scale is written only when it differs, so a settled layout is not touched every frame.
  if (view->transform()->localScale() != scale) view->transform()->SetLocalScale(scale);
}

// A sender that is not a Toggle becomes null here, and the other overload ignores null.
void ShopScreen::ChangeTab() {
  auto* sender = dynamic_cast<engine::Toggle*>(engine::Selectable::Sender());
  ChangeTab(sender);
}

// Refills the grid for one tab. The toggle being switched off is ignored, so one tab change does
// not fill the grid twice. Cells are reused from the front of listItem and created only when the
// pool runs short; those left over stay hidden, and other methods rely on that to know which cells
// belong to the tab. It ends by selecting the worn skin again, which also rebuilds the preview.
void ShopScreen::ChangeTab(engine::Toggle* currentToggle) {
  if (!currentToggle || !currentToggle->isOn) return;
  SKIN_TYPE tab;
  if (currentToggle == toggleCommon.Get()) {
    tab = SKIN_TYPE::NORMAL;
  } else if (currentToggle == toggleRare.Get()) {
    tab = SKIN_TYPE::RARE;
  } else if (currentToggle == toggleEpic.Get()) {
    tab = SKIN_TYPE::EPIC;
  } else {
    return;
  }
  currentTab = tab;
  // The highlights are matched by the numeric value of SKIN_TYPE, so the order of tabSelected has
  // to follow that enum.
  for (size_t i = 0; i < tabSelected.size(); ++i)
    SetShown(tabSelected[i], static_cast<int>(i) == static_cast<int>(tab));
  const std::set<int32_t> owned = Data::GetOwnedSkins();
  const int32_t worn = Data::GetSkinPlayer();

  engine::ToggleGroup* cells = group.Get();
  // Switching off must be allowed while the cells are cleared, or the group could insist on
  // keeping one on. It is forbidden again below only if this tab holds the worn skin.
  if (cells) cells->SetAllowSwitchOff(true);
  for (const engine::Ref<ItemShopView>& ref : listItem) {
    if (ItemShopView* cell = ref.Get()) {
      cell->UnSelect();
      cell->gameObject()->SetActive(false);
    }
  }

  currentListSkin.clear();
  // Epic skins come from the Christmas list and the other two types from the main list, which is
  // why the loop still filters by type.
  const std::vector<SkinData>& source = tab == SKIN_TYPE::EPIC ? GameData::SkinDataXmas() : GameData::SkinDataMain();
  size_t used = 0;
  for (const SkinData& record : source) {
    if (record.skinType != tab) continue;
    // Cells that were destroyed from outside are dropped and made again.
    std::erase_if(listItem, [](const engine::Ref<ItemShopView>& ref) { return !ref; });
    ItemShopView* cell = used < listItem.size() ? listItem[used].Get() : nullptr;
    if (!cell) {
      ItemShopView* model = itemView.Get();
      if (!model) {
        engine::Log::Error("ShopScreen: no itemView to make the shop's cells from");
        break;
      }
      engine::GameObject* copy = engine::Instantiate(model->gameObject(), model->transform()->parent());
      copy->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
      copy->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
      copy->SetActive(true);
      // Kept in the pool so that the next tab can reuse this copy.
      cell = copy->GetComponent<ItemShopView>();
      listItem.emplace_back(cell);
    }
    PlaceCell(*cell, used);
    ++used;
    cell->Init(owned.contains(record.skinID), record.levelUnlockSkin, record, this);
    currentListSkin.push_back(record);
    if (record.skinID == worn) {
      cell->Select();
      if (cells) cells->SetAllowSwitchOff(false);
    }
  }
  if (used > 0 && !listItem.empty()) {
    // The grid's parent is as tall as its rows, so a scroll view around it knows its length.
    if (ItemShopView* first = listItem.front().Get())
      if (engine::Transform* parent = first->transform()->parent())
        if (auto* area = parent->gameObject()->GetComponent<engine::RectTransform>()) {
          const int columns = std::max(gridColumns, 1);
          // Rounds up to whole rows: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows. With cells
          // 200 high and 20 apart, the parent becomes 3 x 220 = 660 high.
          const size_t rows = (used + static_cast<size_t>(columns) - 1) / static_cast<size_t>(columns);
          area->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::VERTICAL,
                                          static_cast<float>(rows) * (cellSize.y + cellSpacing.y));
        }
  }
  Select(worn);
  CheckUnlockSkin();
}

// Anchors the cell to the top centre of its parent and centres the columns around x = 0. With 3
// columns, 200 x 200 cells and a spacing of 20, index 5 is column 2 of row 1: x = (2 - 1) x 220 =
// 220 and y = -220 - 10 = -230. Half a spacing above the first row leaves the other half below the
// last one, matching the height set in ChangeTab.
void ShopScreen::PlaceCell(ItemShopView& cell, size_t index) const {
  auto* rect = cell.GetComponent<engine::RectTransform>();
  if (!rect) return;
  const int columns = std::max(gridColumns, 1);
  const int column = static_cast<int>(index % static_cast<size_t>(columns));
  const int row = static_cast<int>(index / static_cast<size_t>(columns));
  rect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
  rect->SetPivot({0.5f, 1.0f});
  rect->SetSizeDelta(cellSize);
  const float x = (static_cast<float>(column) - static_cast<float>(columns - 1) * 0.5f) * (cellSize.x + cellSpacing.x);
  const float y = -static_cast<float>(row) * (cellSize.y + cellSpacing.y) - cellSpacing.y * 0.5f;
  rect->SetAnchoredPosition({x, y});
}

// Wears a skin: the old preview goes, a new one is placed on the stage, then the store and the
// hero follow. An id below 1 stops before anything is stored, whereas a missing preview model is
// only logged and the skin is still worn.
void ShopScreen::Select(int32_t skinId) {
  for (engine::Ref<engine::GameObject>& model : listCharacter) {
    if (engine::GameObject* go = model.Get()) engine::Destroy(go);
    model = {};
  }
  if (skinId < 1) {
    engine::Log::Error("ShopScreen: no skin " + std::to_string(skinId) + " to wear");
    return;
  }
  // Skin ids start at 1 and slots at 0, so skin 3 lives in slot 2 and needs a list of at least 3.
  if (listCharacter.size() < static_cast<size_t>(skinId)) listCharacter.resize(static_cast<size_t>(skinId));
  if (engine::Transform* stage = characterContent.Get()) {
    const std::string path = PreviewModelPath(skinId);
    auto prefab = engine::Resources::LoadPrefab(path);
    if (prefab) {
      engine::GameObject* model = engine::Instantiate(*prefab, stage);
      engine::Transform* node = model->transform();
      node->SetLocalPosition({0.0f, 0.0f, 0.0f});
      node->SetLocalScale({1.0f, 1.0f, 1.0f});
      node->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
      listCharacter[static_cast<size_t>(skinId - 1)] = model;
      if (auto* animator = model->GetComponentInChildren<engine::Animator>()) {
        // The upper bound is exclusive, as the index draws further down also require, so this
        // names Dance_01 to Dance_05. A model without the drawn state keeps its default animation.
        const std::string dance = "Dance_0" + std::to_string(engine::Random::Range(1, 6));
        if (animator->HasState(dance)) animator->Play(dance);
      }
      if (ShadowShop* shadow = shadowShop.Get()) {
        // The shadow needs a new target each time because the previous body is destroyed with its
        // model. A model without a direct "Body" match is followed by its root.
        engine::Transform* body = node->Find("Body");
        shadow->body = body ? body : node;
      }
    } else {
      engine::Log::Error("ShopScreen: no preview model " + path + ": " + prefab.error());
    }
  }
  Data::SetSkinPlayer(skinId);
  if (Controller::PlayerController* hero = Controller::PlayerController::Instance()) hero->ReloadCharacterVer2(skinId);
}

// Tests activeSelf and not activeInHierarchy, so the cells of the current tab still count while
// the whole shop is hidden. UnlockRandom depends on this when a reward arrives after closing.
std::vector<ItemShopView*> ShopScreen::ActiveItems() const {
  std::vector<ItemShopView*> cells;
  for (const engine::Ref<ItemShopView>& ref : listItem)
    if (ItemShopView* cell = ref.Get(); cell && cell->gameObject()->activeSelf()) cells.push_back(cell);
  return cells;
}

// The skins a draw may give: shown in the current tab, not owned, not epic, and with an unlock
// level strictly below the player's. A skin with unlock level 10 can first be drawn at level 11.
std::vector<ItemShopView*> ShopScreen::Candidates() const {
  const int32_t level = Data::GetLevel();
  std::vector<ItemShopView*> candidates;
  for (ItemShopView* cell : ActiveItems())
    if (!cell->IsOwner() && cell->GetSkinData().skinType != SKIN_TYPE::EPIC && cell->GetLevelUnlock() < level)
      candidates.push_back(cell);
  return candidates;
}

void ShopScreen::CheckUnlockSkin() {
  if (currentTab == SKIN_TYPE::EPIC) {
    SetButtonShown(btnUnlockByAds, false);
    SetButtonShown(btnUnlockByMoney, false);
    SetShown(noteEpic, true);
    return;
  }
  SetShown(noteEpic, false);
  const std::set<int32_t> owned = Data::GetOwnedSkins();
  const int32_t level = Data::GetLevel();
  // Has to apply the same level and ownership rule as Candidates, or the buttons would offer a
  // draw with nothing in it. It reads ownership from the store, so a skin must be added to the
  // wardrobe before this runs.
  const bool anyToDraw = std::any_of(currentListSkin.begin(), currentListSkin.end(), [&](const SkinData& s) {
    return s.levelUnlockSkin < level && !owned.contains(s.skinID);
  });
  SetButtonShown(btnUnlockByAds, anyToDraw);
  SetButtonShown(btnUnlockByMoney, anyToDraw);
}

// Once a cell has been chosen, the group must keep one on, so tapping it again cannot leave the
// grid without a choice.
void ShopScreen::ClickSelect() {
  if (playSound) PlayUiSound();
  if (engine::ToggleGroup* cells = group.Get()) cells->SetAllowSwitchOff(false);
}

// Drops a choice that was not confirmed by going back to the skin the store says is worn.
void ShopScreen::BackSelect() {
  const int32_t worn = Data::GetSkinPlayer();
  for (ItemShopView* cell : ActiveItems()) {
    if (cell->GetSkinId() == worn) {
      cell->Select();
      return;
    }
  }
  // The worn skin is on another tab: no cell of this one stays chosen.
  if (engine::ToggleGroup* cells = group.Get()) {
    cells->SetAllowSwitchOff(true);
    cells->SetAllTogglesOff();
  }
}

void ShopScreen::ClickUnlockByAds() {
  PlayUiSound();
  if (CONFIG::IS_HACK_ADS) {
    UnlockRandom();
    return;
  }
  TessaroSDK::MediationManager* ads = TessaroSDK::MediationManager::Instance();
  if (!ads) return;
  const engine::Ref<ShopScreen> self(this);
  // The ad may outlive this screen, so the callback checks the Ref first. An ad that was not
  // earned changes nothing.
  ads->ShowRewarded([self](bool earned) {
    if (ShopScreen* shop = self.Get(); shop && earned) shop->UnlockRandom();
  });
}

void ShopScreen::ClickUnlockbyMoney() {
  PlayUiSound();
  // A balance equal to the price is enough.
  if (Data::GetMoney() < CONFIG::MONEY_UNLOCK_SKIN) {
    if (UIManager* flow = UIManager::Instance()) flow->ShowNotify("Not enough money");
    return;
  }
  // Coins go only for a draw that can give something (the buttons show only then).
  if (drawing_ || Candidates().empty()) return;
  Data::SetMoney(Data::GetMoney() - CONFIG::MONEY_UNLOCK_SKIN);
  // The header and the shop each have their own coin caption, so both are refreshed after paying.
  if (HeaderView* header = HeaderView::Instance()) header->UpdateMoney();
  ShowMoney();
  UnlockRandom();
}

// A request during a running draw is ignored. With the shop open, the draw runs as an animated
// routine; with it closed or disabled, the winner goes straight into the store, where ChangeTab
// finds it when it next fills the cells.
void ShopScreen::UnlockRandom() {
  if (drawing_) return;
  PlaySound("Random");
  if (!gameObject()->activeInHierarchy() || !enabled()) {
    // The reward arrived after the shop closed: the draw is decided at once.
    const std::vector<ItemShopView*> candidates = Candidates();
    if (candidates.empty()) return;
    ItemShopView* winner = candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
    Data::AppendWardrobe(winner->GetSkinId());
    Data::SetSkinPlayer(winner->GetSkinId());
    return;
  }
  draw_ = StartRoutine(RunRandomUnlock());
}

engine::Routine ShopScreen::RunRandomUnlock() {
  const std::vector<ItemShopView*> found = Candidates();
  if (found.empty()) co_return;
  // Held as Refs because cells may be destroyed during the waits between steps.
  std::vector<engine::Ref<ItemShopView>> candidates(found.begin(), found.end());
  const int c = static_cast<int>(candidates.size());
  // This draw alone decides the winner, before the first step; the moving frame has no say in it.
  const int r = engine::Random::Range(0, c);
  const int steps = c == 1 ? 1 : r + (kMinSteps / c) * c;

  // Set before the first wait, so that OnDisable can hand over the winner if the shop closes in
  // the middle of the animation.
  drawing_ = true;
  pendingWinner_ = candidates[static_cast<size_t>(r)];
  SetUnlockButtonsInteractable(false);
  SetShown(inputBlocker, true);

  for (int i = 0; i < steps; ++i) {
    co_await engine::Wait(kStepSeconds);
    engine::Transform* frame = imgSelect.Get();
    // The modulo sends the frame round the candidates again: with 4 of them, step 5 visits index
    // 1. A destroyed cell is skipped, though its wait has already passed.
    ItemShopView* cell = candidates[static_cast<size_t>(i % c)].Get();
    if (!frame || !cell) continue;
    frame->gameObject()->SetActive(true);
    if (engine::Transform* spot = cell->contentSelect.Get()) {
      frame->SetParent(spot, false);
      frame->SetLocalPosition({0.0f, 0.0f, 0.0f});
      if (auto* rect = frame->gameObject()->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({0, 0});
    }
  }
  // Read out first, because EndDrawing clears it.
  ItemShopView* winner = pendingWinner_.Get();
  EndDrawing();
  FinishRandomUnlock(winner);
}

void ShopScreen::FinishRandomUnlock(ItemShopView* winner) {
  if (winner) {
    // Copied before Init refills the very cell the record comes from.
    const SkinData skin = winner->GetSkinData();
    winner->Init(true, 0, skin, this);
    // Must come before CheckUnlockSkin, which reads the store: when this was the tab's last
    // available skin, both unlock buttons disappear.
    Data::AppendWardrobe(skin.skinID);
    Select(skin.skinID);
    winner->Select();
  }
  CheckUnlockSkin();
}

// Shared by the finished draw and by OnDisable. It undoes what the routine set up: the flag, the
// pending winner, the frame, the input blocker and the locked buttons.
void ShopScreen::EndDrawing() {
  drawing_ = false;
  pendingWinner_ = {};
  if (engine::Transform* frame = imgSelect.Get()) {
    frame->gameObject()->SetActive(false);
    // Back under the shop, so a cell refilled for another tab never carries the frame.
    frame->SetParent(transform(), false);
  }
  SetShown(inputBlocker, false);
  SetUnlockButtonsInteractable(true);
}

void ShopScreen::SetUnlockButtonsInteractable(bool interactable) {
  if (engine::Button* b = btnUnlockByAds.Get()) b->SetInteractable(interactable);
  if (engine::Button* b = btnUnlockByMoney.Get()) b->SetInteractable(interactable);
}

// The frame sits in a cell's contentSelect, so the search climbs the parents until it meets the
// cell. It returns 0 when the frame is hidden or outside any cell; Select accepts no id below 1,
// so 0 cannot be mistaken for a skin it wears.
int32_t ShopScreen::FrameSkinId() const {
  const engine::Transform* frame = imgSelect.Get();
  if (!frame || !frame->gameObject()->activeSelf()) return 0;
  for (const engine::Transform* up = frame->parent(); up; up = up->parent())
    if (const auto* cell = up->gameObject()->GetComponent<ItemShopView>()) return cell->GetSkinId();
  return 0;
}

void ShopScreen::ClickShowAdsInter() {
  if (UIManager* flow = UIManager::Instance()) flow->ShowLoadingInter(false, Data::GetLevel());
  SdkCalls::ReloadBanner();
}

void ShopScreen::ClickClose() {
  PlayUiSound();
  // Closing in the middle of a draw is allowed: deactivating the shop leads to OnDisable, which
  // grants the pending winner.
  gameObject()->SetActive(false);
  if (UIManager* flow = UIManager::Instance())
    if (HomeScreen* home = flow->homeScreen.Get()) home->gameObject()->SetActive(true);
}

void ShopScreen::ShowMoney() {
  if (engine::Text* coins = lbMoney.Get()) coins->SetText(std::to_string(Data::GetMoney()));
}

}  // namespace Lumora::UI
