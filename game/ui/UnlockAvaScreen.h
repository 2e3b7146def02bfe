// UnlockAvaScreen: the other door to a new skin. It opens over the result screen when the
// win bar fills (Show: skin 2 is a gift, any other skin is claimed with one rewarded ad) or
// when the Christmas stars reach a multiple of ten (ShowEpic: a random epic skin, a gift).
//
//   UIManager::Instance()->ShowUnlockAvaScreen(3);    // offers skin 3 for an ad
//
// A skin claimed or accepted here is worn from the next scene load on; a declined one stays
// out of the wardrobe (the shop still offers it).
#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/routine/Behaviour.h"

namespace engine {
class GameObject;
class Image;
class Transform;
}  // namespace engine

namespace Lumora::UI {

class UnlockAvaScreen : public engine::Behaviour {
 public:
  /// The skin the first win bar gives away.
  static constexpr int32_t kGiftSkin = 2;

  engine::Ref<engine::Image> ava;
  engine::Ref<engine::GameObject> normalObj;  // claim by ad, or decline
  engine::Ref<engine::GameObject> giftObj;    // take the free gift
  int32_t skinId = 0;
  /// The light rays behind the portrait, turning at raysSpeed degrees per second (real time).
  engine::Ref<engine::Transform> rays;
  float raysSpeed = 20.0f;

  void Show(int32_t newSkinId);
  void ShowEpic();
  void Update() override;
  void ClickBtnNo();
  void ClickBtnClaim();
  void ClickBtnClaimNoAds();
  /// Back to the result screen.
  void Hide();

  /// Whether the screen shows the gift panel (else the claim panel).
  bool IsGift() const;

 private:
  void ShowPortrait();
  void Claim();
};

}  // namespace Lumora::UI
