/*
 * Presents one skin at a time and then returns to the result screen. Show and ShowEpic settle
 * skinId and which of two panels is up, and the buttons act on that stored id. A gift enters the
 * wardrobe as it is shown, so its button only has to equip it; a skin claimed by ad is added and
 * equipped once the reward is earned.
 */
#include "game/ui/UnlockAvaScreen.h"

#include <set>
#include <string>
#include <vector>

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/core/Config.h"
#include "game/core/Data.h"
#include "game/core/GameData.h"
#include "game/core/SkinResources.h"
#include "game/sdk/MediationManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiSound.h"

LUMORA_COMPONENT(Lumora::UI::UnlockAvaScreen, UnlockAvaScreen) {
  using Lumora::UI::UnlockAvaScreen;
  t.Field("ava", &UnlockAvaScreen::ava);
  t.Field("normalObj", &UnlockAvaScreen::normalObj);
  t.Field("giftObj", &UnlockAvaScreen::giftObj);
  t.Field("skinId", &UnlockAvaScreen::skinId);
  t.Field("rays", &UnlockAvaScreen::rays);
  t.Field("raysSpeed", &UnlockAvaScreen::raysSpeed);
  t.Handler("ClickBtnNo", &UnlockAvaScreen::ClickBtnNo);
  t.Handler("ClickBtnClaim", &UnlockAvaScreen::ClickBtnClaim);
  t.Handler("ClickBtnClaimNoAds", &UnlockAvaScreen::ClickBtnClaimNoAds);
  t.Handler("Hide", &UnlockAvaScreen::Hide);
}

namespace Lumora::UI {
namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

}  // namespace

void UnlockAvaScreen::Show(int32_t newSkinId) {
  skinId = newSkinId;
  ShowPortrait();
  const bool gift = skinId == kGiftSkin;
  SetShown(normalObj, !gift);
  SetShown(giftObj, gift);
  // Granted on showing rather than on the button, so the gift is owned however the screen is left.
  if (gift) Data::AppendWardrobe(skinId);
}

void UnlockAvaScreen::ShowEpic() {
  const std::set<int32_t> owned = Data::GetOwnedSkins();
  std::vector<int32_t> candidates;
  for (const SkinData& record : GameData::SkinDataXmas())
    if (!owned.contains(record.skinID)) candidates.push_back(record.skinID);
  if (candidates.empty()) {
    // Every epic skin is owned already: nothing to give, straight back to the result.
    engine::Log::Info("UnlockAvaScreen: every epic skin is owned; no gift to show");
    Hide();
    return;
  }
  // The index must stay below size(), so this relies on Range leaving out its upper bound: three
  // candidates give 0, 1 or 2. The empty case has already returned.
  skinId = candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
  ShowPortrait();
  SetShown(normalObj, false);
  SetShown(giftObj, true);
  Data::AppendWardrobe(skinId);
}

// Reads skinId, so callers set it first.
void UnlockAvaScreen::ShowPortrait() {
  gameObject()->SetActive(true);
  if (engine::Image* portrait = ava.Get()) {
    portrait->SetSprite(SkinResources::AvatarPath(skinId));
    portrait->preserveAspect = true;
  }
  PlaySound("Skin_unlock");
}

void UnlockAvaScreen::Update() {
  // Unscaled time keeps the rays turning while the game's time scale is zero. At 20 degrees per
  // second, a 0.05 s frame turns them by -1 degree.
  if (engine::Transform* spin = rays.Get()) spin->Rotate({0.0f, 0.0f, -raysSpeed * engine::Time::UnscaledDeltaTime()});
}

void UnlockAvaScreen::ClickBtnNo() {
  PlayUiSound();
  Hide();
}

void UnlockAvaScreen::ClickBtnClaim() {
  PlayUiSound();
  if (CONFIG::IS_HACK_ADS) {
    Claim();
    return;
  }
  TessaroSDK::MediationManager* ads = TessaroSDK::MediationManager::Instance();
  if (!ads) return;
  // The callback may run well after this method returns, so it resolves the Ref again and does
  // nothing if the screen is gone or no reward was earned.
  const engine::Ref<UnlockAvaScreen> self(this);
  ads->ShowRewarded([self](bool earned) {
    if (UnlockAvaScreen* screen = self.Get(); screen && earned) screen->Claim();
  });
}

void UnlockAvaScreen::Claim() {
  // Copied before Hide, so both Data calls use the claimed id even if leaving the screen changes
  // the field.
  const int32_t claimed = skinId;
  Hide();
  Data::AppendWardrobe(claimed);
  Data::SetSkinPlayer(claimed);
}

void UnlockAvaScreen::ClickBtnClaimNoAds() {
  PlayUiSound();
  const int32_t gift = skinId;
  Hide();
  Data::SetSkinPlayer(gift);
}

void UnlockAvaScreen::Hide() {
  // With a UIManager, leaving is entirely its job; the object switches itself off only when there
  // is none.
  if (UIManager* flow = UIManager::Instance()) {
    flow->BackToShowWin();
  } else {
    gameObject()->SetActive(false);
  }
}

// Looks at the panel rather than skinId, because an epic gift can have an id other than kGiftSkin.
bool UnlockAvaScreen::IsGift() const {
  const engine::GameObject* gift = giftObj.Get();
  return gift && gift->activeSelf();
}

}  // namespace Lumora::UI
