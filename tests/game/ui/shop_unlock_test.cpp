// The unlock-skin screen over the result: skin 2 as a gift, other skins claimed with an ad or
// declined, and the random epic gift of the Christmas stars.
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/UiAutomation.h"
#include "game/core/Config.h"
#include "game/core/SkinResources.h"
#include "game/ui/ResultScreen.h"
#include "game/ui/UnlockAvaScreen.h"
#include "tests/game/ui/ShopWorld.h"

namespace {

using Lumora::Data;
using Lumora::UI::SCREEN_CODE;
using Lumora::UI::UnlockAvaScreen;

class ShopUnlockTest : public shoptest::ShopWorld {
 protected:
  /// Wins the level with the win bar one step short of skin `skinId` and waits for the screen.
  UnlockAvaScreen* WinSkin(int32_t level, int32_t skinId, const std::string& wardrobe = "1") {
    StartAt(level, wardrobe);
    // The bar one win short of full: 1 step at levels 1 and 2, 2 steps later.
    Lumora::Data::SetProgressSkin(level <= 2 ? 1 : 2);
    Lumora::Data::SetCurrentSkinUnlock(skinId);
    ui()->ShowGameScreen();
    ui()->ShowWinScreen();
    Seconds(0.8);  // the bar fills, and 0.75 s later the unlock screen opens
    return unlock();
  }
  UnlockAvaScreen* unlock() { return engine::FindObjectOfType<UnlockAvaScreen>(true); }
  bool Up() { return unlock()->gameObject()->activeInHierarchy(); }
};

TEST_F(ShopUnlockTest, SkinTwoIsAGiftOwnedAtOnceAndWornWhenAccepted) {
  UnlockAvaScreen* screen = WinSkin(2, 2);
  ASSERT_TRUE(Up());
  EXPECT_EQ(ui()->CurrentScreen(), SCREEN_CODE::UNLOCK_AVA);
  EXPECT_TRUE(screen->IsGift());
  EXPECT_FALSE(screen->normalObj.Get()->activeSelf());
  EXPECT_EQ(screen->ava.Get()->sprite, Lumora::SkinResources::AvatarPath(2));
  EXPECT_TRUE(Has(Sounds(), "Skin_unlock"));
  EXPECT_TRUE(Data::GetOwnedSkins().contains(2));
  EXPECT_EQ(Data::GetCurretSkinUnlock(), 3);
  ASSERT_TRUE(engine::ui::Press("UnlockAvaScreen.ClickBtnClaimNoAds"));
  EXPECT_FALSE(Up());
  EXPECT_EQ(ui()->CurrentScreen(), SCREEN_CODE::WIN);
  EXPECT_TRUE(ui()->resultScreen.Get()->gameObject()->activeInHierarchy());
  EXPECT_EQ(Data::GetSkinPlayer(), 2);
}

TEST_F(ShopUnlockTest, DecliningSkinThreeLeavesItOutWhileTheBarAimsAtSkinFour) {
  UnlockAvaScreen* screen = WinSkin(5, 3, "1,2");
  ASSERT_TRUE(Up());
  EXPECT_FALSE(screen->IsGift());
  EXPECT_TRUE(screen->normalObj.Get()->activeSelf());
  EXPECT_FALSE(Data::GetOwnedSkins().contains(3));  // owned only if claimed
  ASSERT_TRUE(engine::ui::Press("UnlockAvaScreen.ClickBtnNo"));
  EXPECT_FALSE(Up());
  EXPECT_EQ(ui()->CurrentScreen(), SCREEN_CODE::WIN);
  EXPECT_EQ(Data::GetWardrobe(), "1,2");
  EXPECT_EQ(Data::GetSkinPlayer(), 1);
  EXPECT_EQ(Data::GetCurretSkinUnlock(), 4);
  // The shop still offers it.
  ASSERT_TRUE(engine::ui::Press("ResultScreen.ClickGetBaseMoney"));
  Seconds(2.0);
  ui()->ShowShopScreen();
  Frames(1);
  EXPECT_TRUE(Cell(3)->contentAdsUnlock.Get()->activeSelf());
}

TEST_F(ShopUnlockTest, ClaimingWithAnAdOwnsAndWearsTheSkinARefusedAdChangesNothing) {
  struct Case {
    bool earned;
  };
  for (const Case& c : std::vector<Case>{{true}, {false}}) {
    SCOPED_TRACE(c.earned ? "ad watched" : "no ad");
    WinSkin(5, 4, "1,2");
    Lumora::CONFIG::IS_HACK_ADS = c.earned;
    ASSERT_TRUE(engine::ui::Press("UnlockAvaScreen.ClickBtnClaim"));
    EXPECT_EQ(Up(), !c.earned);
    EXPECT_EQ(ui()->CurrentScreen(), c.earned ? SCREEN_CODE::WIN : SCREEN_CODE::UNLOCK_AVA);
    EXPECT_EQ(Data::GetOwnedSkins().contains(4), c.earned);
    EXPECT_EQ(Data::GetSkinPlayer(), c.earned ? 4 : 1);
    Lumora::CONFIG::IS_HACK_ADS = false;
  }
}

TEST_F(ShopUnlockTest, TheEpicGiftIsAnEpicSkinNotYetOwnedAndNoneWhenAllAre) {
  struct Case {
    std::string wardrobe;
    std::set<int32_t> offered;  // empty: nothing is left to give
  };
  for (const Case& c : std::vector<Case>{{"1", {19, 20, 21, 22, 23, 24}},
                                         {"1,19,20,22,23,24", {21}},
                                         {"1,19,20,21,22,23,24", {}}}) {
    SCOPED_TRACE("owning " + c.wardrobe);
    StartAt(7, c.wardrobe);
    ui()->ShowGameScreen();
    ui()->ShowWinScreen();
    ui()->ShowUnlockAvaEpicScreen();
    if (c.offered.empty()) {
      EXPECT_FALSE(Up());
      EXPECT_EQ(ui()->CurrentScreen(), SCREEN_CODE::WIN);
      EXPECT_EQ(Data::GetWardrobe(), c.wardrobe);
      continue;
    }
    ASSERT_TRUE(Up());
    const int32_t skin = unlock()->skinId;
    EXPECT_TRUE(c.offered.contains(skin)) << skin;
    EXPECT_TRUE(unlock()->IsGift());
    EXPECT_TRUE(Data::GetOwnedSkins().contains(skin));
    ASSERT_TRUE(engine::ui::Press("UnlockAvaScreen.ClickBtnClaimNoAds"));
    EXPECT_EQ(Data::GetSkinPlayer(), skin);
  }
}

}  // namespace
