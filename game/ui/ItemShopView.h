// ItemShopView: one skin cell of the shop's grid — the skin's icon (or its locked
// silhouette), the level that opens it, the one-ad unlock offer, the lock mark, the selection
// background and the toggle that wears the skin.
//
//   cell->Init(owned.contains(id), record.levelUnlockSkin, record, shop);   // refill on a tab change
//   if (cell->IsOwner()) cell->Select();                                    // its toggle on
//
// The cell keeps a copy of its catalogue record. Toggle changes in the first 0.2 s (scaled
// time) after a fill are ignored for the ad unlock, so refilling a tab never asks for an ad.
#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/routine/Behaviour.h"
#include "game/core/SkinData.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Toggle;
class Transform;
}  // namespace engine

namespace Lumora::UI {

class ShopScreen;

class ItemShopView : public engine::Behaviour {
 public:
  /// Seconds (scaled) after a fill before toggle changes count.
  static constexpr float kSetUpSeconds = 0.2f;

  engine::Ref<engine::Image> ava;
  engine::Ref<engine::Text> lbNumbAds;
  engine::Ref<engine::Text> lbLevelUnlock;
  engine::Ref<engine::GameObject> contentLevelUnlock;  // "LEVEL n" group
  engine::Ref<engine::GameObject> contentAdsUnlock;    // one-ad unlock offer
  engine::Ref<engine::GameObject> bgSelect;
  engine::Ref<engine::Toggle> toggle;
  engine::Ref<engine::GameObject> iconSecret;          // the lock mark
  engine::Ref<engine::Transform> contentSelect;        // where the running frame sits on this cell

  SkinData skinData;
  engine::Ref<ShopScreen> shop;
  bool _isOwner = false;
  bool isSetUp = false;

  void Init(bool isOwner, int32_t levelUnlock, const SkinData& data, ShopScreen* owner);
  /// Turns its toggle on (or off), running the toggle's handlers.
  void Select();
  void UnSelect();
  /// Bound to its toggle's onValueChanged.
  void OnToggleChangeValue();
  void OnToggleChangeValue(engine::Toggle* currentToggle);

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

  bool IsOwner() const { return _isOwner; }
  /// Shown with the lock mark: not owned and not yet to be had here (level or epic).
  bool IsLocked() const;
  int32_t GetSkinId() const { return skinData.skinID; }
  int32_t GetLevelUnlock() const { return skinData.levelUnlockSkin; }
  const SkinData& GetSkinData() const { return skinData; }

 private:
  /// Owns the skin after a watched ad (or at once with the no-ads switch).
  void UnlockByAd(engine::Toggle* currentToggle);
  void ShowBgSelect(bool shown);

  double setUpAt_ = 0.0;  // scaled seconds since start when isSetUp turns true
  bool setUpPending_ = false;
  bool filled_ = false;  // Init ran at least once
};

}  // namespace Lumora::UI
