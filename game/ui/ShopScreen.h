// ShopScreen: the skins in three tabs by rarity (NORMAL, RARE, EPIC), a turning 3D preview of
// the worn skin, and two ways to a new skin: a random draw among the skins the player's
// level has opened on the tab (250 coins or one rewarded ad) and, cell by cell, a direct
// unlock for one rewarded ad.
//
//   UIManager::Instance()->ShowShopScreen();     // opens it on the normal tab (or the last one)
//   shop->Select(5);                             // wear skin 5: stored, previewed, on the hero
//
// The cells are copies of `itemView`, made on demand and refilled on every tab change; the
// grid places them in rows of `gridColumns`. During a random draw a frame runs over the
// candidates, one step every 0.1 s of scaled time, and a blocker keeps the shop from taking
// taps; a draw cut short (the shop closed) pays out its winner at once.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/routine/Behaviour.h"
#include "engine/routine/Routine.h"
#include "game/core/SkinData.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
class Toggle;
class ToggleGroup;
class Transform;
}  // namespace engine

class ShadowShop;

namespace Lumora::UI {

class ItemShopView;

class ShopScreen : public engine::Behaviour {
 public:
  /// Scaled seconds the running frame rests on each candidate.
  static constexpr float kStepSeconds = 0.1f;
  /// A draw makes at least this many steps before it stops (two rounds up to ten candidates).
  static constexpr int kMinSteps = 20;

  engine::Ref<ItemShopView> itemView;  // the template cell
  std::vector<engine::Ref<ItemShopView>> listItem;
  engine::Ref<engine::Transform> characterContent;  // where the preview model stands
  engine::Ref<engine::Transform> imgSelect;         // the running frame
  engine::Ref<engine::Button> btnUnlockByAds;
  engine::Ref<engine::Button> btnUnlockByMoney;
  engine::Ref<engine::GameObject> noteEpic;
  engine::Ref<engine::Toggle> toggleCommon;
  engine::Ref<engine::Toggle> toggleRare;
  engine::Ref<engine::Toggle> toggleEpic;
  engine::Ref<engine::ToggleGroup> group;  // the cells' group
  /// Preview models by skin identifier - 1.
  std::vector<engine::Ref<engine::GameObject>> listCharacter;
  SKIN_TYPE currentTab = SKIN_TYPE::NORMAL;
  std::vector<SkinData> currentListSkin;
  bool playSound = true;

  // Layout and dressing of this game's shop.
  /// The shadow under the preview model; it is pointed at each new model's body.
  engine::Ref<ShadowShop> shadowShop;
  /// Shown over the shop while a draw runs, so nothing else takes a tap.
  engine::Ref<engine::GameObject> inputBlocker;
  /// The coin count shown in the shop's top bar.
  engine::Ref<engine::Text> lbMoney;
  /// The highlight of each tab (normal, rare, epic), shown on the open tab.
  std::vector<engine::Ref<engine::GameObject>> tabSelected;
  /// The square view of the preview; it is scaled to fit inside its parent's rect.
  engine::Ref<engine::RectTransform> preview;
  int gridColumns = 3;
  glm::vec2 cellSize{300.0f, 290.0f};  // reference units
  glm::vec2 cellSpacing{30.0f, 26.0f};

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  /// Bound to the three tabs (reads the toggle that fired).
  void ChangeTab();
  void ChangeTab(engine::Toggle* currentToggle);
  /// Wears and previews a skin, and dresses the hero in it.
  void Select(int32_t skinId);
  /// Shows the random-draw buttons when the tab has a skin to draw, or the epic note.
  void CheckUnlockSkin();
  void ClickSelect();
  /// Turns the worn skin's cell on again (all cells off when it is on another tab).
  void BackSelect();
  void ClickUnlockByAds();
  void ClickUnlockbyMoney();
  void UnlockRandom();
  void ClickShowAdsInter();
  /// Back to the home screen (the screen code stays as it is).
  void ClickClose();

  /// The cells of the open tab, in display order.
  std::vector<ItemShopView*> ActiveItems() const;
  /// Whether a random draw is under way.
  bool IsDrawing() const { return drawing_; }
  /// The skin of the cell the running frame is on, or 0 when it is hidden.
  int32_t FrameSkinId() const;

 private:
  /// The cells a random draw may pick: not owned and opened by the level.
  std::vector<ItemShopView*> Candidates() const;
  engine::Routine RunRandomUnlock();
  /// Gives the winner, wears it and restores the buttons.
  void FinishRandomUnlock(ItemShopView* winner);
  void SetUnlockButtonsInteractable(bool interactable);
  void EndDrawing();
  void PlaceCell(ItemShopView& cell, size_t index) const;
  void ShowMoney();

  bool drawing_ = false;
  engine::Ref<ItemShopView> pendingWinner_;
  engine::RoutineHandle draw_;
  engine::RoutineHandle soundOn_;
};

}  // namespace Lumora::UI
