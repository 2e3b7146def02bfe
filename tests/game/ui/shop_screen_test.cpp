// The shop: its tabs and cells, the worn skin's selection and preview, the random draw (its
// length, its candidates, its price) and the one-ad unlock of a cell.
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "game/core/Config.h"
#include "game/core/SkinResources.h"
#include "game/hero/PlayerController.h"
#include "game/ui/HomeScreen.h"
#include "game/ui/NotifyView.h"
#include "tests/game/ui/ShopWorld.h"

namespace {

using Lumora::Data;
using Lumora::SKIN_TYPE;
using Lumora::UI::ItemShopView;
using Lumora::UI::SCREEN_CODE;
using Lumora::UI::ShopScreen;

class ShopScreenTest : public shoptest::ShopWorld {
 protected:
  bool Shown(const engine::Ref<engine::Button>& b) { return b.Get()->gameObject()->activeInHierarchy(); }
  bool PressTab(const std::string& name) {
    for (engine::Toggle* tab : {shop()->toggleCommon.Get(), shop()->toggleRare.Get(), shop()->toggleEpic.Get()})
      if (tab->gameObject()->name() == name) return engine::ui::Press(*tab);
    return false;
  }
  bool PressCell(int32_t skinId) {
    ItemShopView* cell = Cell(skinId);
    return cell && engine::ui::Press(*cell->toggle.Get());
  }

  struct Draw {
    int frames = 0;                // frames from the press to the prize
    int32_t winner = 0;
    std::vector<int32_t> framed;  // the cells the running frame stood on, in order
  };
  /// Runs a draw already started until the wardrobe grows; `candidates` in display order.
  Draw RunDraw() {
    Draw draw;
    const std::set<int32_t> before = Data::GetOwnedSkins();
    for (; draw.frames < 600 && Data::GetOwnedSkins() == before; ++draw.frames) {
      Frames(1);
      const int32_t at = shop()->FrameSkinId();
      if (at != 0 && (draw.framed.empty() || draw.framed.back() != at)) draw.framed.push_back(at);
    }
    for (int32_t id : Data::GetOwnedSkins())
      if (!before.contains(id)) draw.winner = id;
    return draw;
  }
};

TEST_F(ShopScreenTest, OpensOnTheNormalTabWithTheWornSkinSelectedAndPreviewed) {
  StartAt(6, "1,2", 2);
  ShopScreen* s = OpenShop();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(ui()->CurrentScreen(), SCREEN_CODE::SHOP);
  EXPECT_EQ(s->currentTab, SKIN_TYPE::NORMAL);
  EXPECT_EQ(CellSkins(), (std::vector<int32_t>{1, 2, 3, 4, 13, 14}));  // catalogue order
  EXPECT_EQ(SelectedSkin(), 2);
  EXPECT_TRUE(Cell(2)->bgSelect.Get()->activeSelf());
  EXPECT_FALSE(Cell(1)->bgSelect.Get()->activeSelf());
  EXPECT_EQ(PreviewModels(), std::vector<std::string>{"Player_2"});
  // The button's click and nothing from the first selection.
  EXPECT_EQ(Sounds(), std::vector<std::string>{"UI"});
  Seconds(0.2);
  ASSERT_TRUE(PressCell(1));
  EXPECT_EQ(Sounds(), std::vector<std::string>{"UI"});  // later choices click
}

TEST_F(ShopScreenTest, ReopenedInTheSameSceneShowsTheTabItWasLeftOnAndItsCellsStillWork) {
  StartAt(6, "1");
  OpenShop();
  ASSERT_TRUE(PressTab("TabRare"));
  EXPECT_EQ(shop()->currentTab, SKIN_TYPE::RARE);
  ASSERT_TRUE(engine::ui::Press("ShopScreen.ClickClose"));
  EXPECT_EQ(ui()->homeScreen.Get()->gameObject()->activeSelf(), true);
  OpenShop();
  EXPECT_EQ(shop()->currentTab, SKIN_TYPE::RARE);
  EXPECT_EQ(CellSkins(), (std::vector<int32_t>{5, 6, 15, 16, 17, 18}));
  // Its cells take taps again after the usual pause: skin 5's one-ad offer still works.
  Lumora::CONFIG::IS_HACK_ADS = true;
  Seconds(0.3);
  ASSERT_TRUE(PressCell(5));
  EXPECT_TRUE(Data::GetOwnedSkins().contains(5));
  EXPECT_EQ(Data::GetSkinPlayer(), 5);
  Lumora::CONFIG::IS_HACK_ADS = false;
}

TEST_F(ShopScreenTest, CellsShowOwnedLevelLockedAdOfferAndEpicLooks) {
  struct Expect {
    int32_t skinId;
    bool owned, locked, adOffer;
    std::string levelCaption;  // "" when hidden
  };
  struct Case {
    const char* tab;
    int32_t level;
    std::string wardrobe;
    std::vector<Expect> cells;
    bool buttons;
  };
  const std::vector<Case> cases = {
      // Level 4 opens the skins whose unlock level is below 4.
      {"TabCommon", 4, "1,3",
       {{1, true, false, false, ""}, {2, false, false, true, ""}, {3, true, false, false, ""},
        {4, false, true, false, "LEVEL 4"}, {13, false, false, true, ""}, {14, false, true, false, "LEVEL 6"}},
       true},
      {"TabRare", 8, "1,6",
       {{5, false, false, true, ""}, {6, true, false, false, ""}, {15, false, false, true, ""},
        {16, false, true, false, "LEVEL 10"}, {17, false, true, false, "LEVEL 12"}, {18, false, true, false, "LEVEL 14"}},
       true},
      // Nothing to draw: every opened skin is owned.
      {"TabCommon", 3, "1,2,3",
       {{1, true, false, false, ""}, {2, true, false, false, ""}, {3, true, false, false, ""},
        {4, false, true, false, "LEVEL 4"}, {13, false, true, false, "LEVEL 3"}, {14, false, true, false, "LEVEL 6"}},
       false},
      // Epic skins come only from Christmas stars: locked unless owned, with no level caption.
      {"TabEpic", 40, "1,21",
       {{19, false, true, false, ""}, {20, false, true, false, ""}, {21, true, false, false, ""},
        {22, false, true, false, ""}, {23, false, true, false, ""}, {24, false, true, false, ""}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tab) + " at level " + std::to_string(c.level) + " owning " + c.wardrobe);
    StartAt(c.level, c.wardrobe);
    OpenShop();
    if (std::string(c.tab) != "TabCommon") {
      ASSERT_TRUE(PressTab(c.tab));
    }
    std::vector<int32_t> want;
    for (const Expect& e : c.cells) want.push_back(e.skinId);
    ASSERT_EQ(CellSkins(), want);
    for (const Expect& e : c.cells) {
      SCOPED_TRACE("skin " + std::to_string(e.skinId));
      ItemShopView* cell = Cell(e.skinId);
      EXPECT_EQ(cell->IsOwner(), e.owned);
      EXPECT_EQ(cell->IsLocked(), e.locked);
      EXPECT_EQ(cell->toggle.Get()->interactable, !e.locked);
      EXPECT_EQ(cell->ava.Get()->sprite, Lumora::SkinResources::IconPath(e.skinId, e.locked));
      EXPECT_EQ(cell->contentAdsUnlock.Get()->activeSelf(), e.adOffer);
      if (e.adOffer) {
        EXPECT_EQ(cell->lbNumbAds.Get()->text, "0/1");
      }
      EXPECT_EQ(cell->contentLevelUnlock.Get()->activeSelf(), !e.levelCaption.empty());
      if (!e.levelCaption.empty()) {
        EXPECT_EQ(cell->lbLevelUnlock.Get()->text, e.levelCaption);
      }
    }
    EXPECT_EQ(Shown(shop()->btnUnlockByMoney), c.buttons);
    EXPECT_EQ(Shown(shop()->btnUnlockByAds), c.buttons);
    EXPECT_EQ(shop()->noteEpic.Get()->activeSelf(), std::string(c.tab) == "TabEpic");
  }
}

TEST_F(ShopScreenTest, RandomDrawLastsOneStepPerCandidateRoundAndEndsOnTheWinner) {
  struct Case {
    int32_t level;
    std::vector<int32_t> candidates;  // in display order
  };
  // One candidate: a single 0.1 s step. Three: r + 18 steps of 0.1 s, r being the winner's place.
  for (const Case& c : std::vector<Case>{{2, {2}}, {4, {2, 3, 13}}, {4, {2, 3, 13}}, {4, {2, 3, 13}}}) {
    static uint64_t seed = 0;
    ++seed;
    SCOPED_TRACE("level " + std::to_string(c.level) + ", seed " + std::to_string(seed));
    StartAt(c.level, "1", 1, 0, seed);
    Lumora::CONFIG::IS_HACK_ADS = true;
    OpenShop();
    Sounds();
    ASSERT_TRUE(engine::ui::Press("ShopScreen.ClickUnlockByAds"));
    EXPECT_TRUE(Has(Sounds(), "Random"));
    EXPECT_FALSE(shop()->btnUnlockByAds.Get()->interactable);
    const Draw draw = RunDraw();
    const auto at = std::find(c.candidates.begin(), c.candidates.end(), draw.winner);
    ASSERT_NE(at, c.candidates.end()) << "winner " << draw.winner;
    const int n = static_cast<int>(c.candidates.size());
    const int r = static_cast<int>(at - c.candidates.begin());
    const int steps = n == 1 ? 1 : r + (20 / n) * n;
    EXPECT_EQ(draw.frames, steps * 6);  // 0.1 s is six frames
    // The frame walks the candidates in display order, from the first.
    for (size_t i = 0; i < draw.framed.size(); ++i) EXPECT_EQ(draw.framed[i], c.candidates[i % c.candidates.size()]);
    // The last step hands straight over to the prize, so it is never seen resting.
    EXPECT_EQ(draw.framed.size(), static_cast<size_t>(n == 1 ? 0 : steps - 1));
    // Won, worn and selected; the frame is gone and the buttons work again.
    EXPECT_EQ(Data::GetSkinPlayer(), draw.winner);
    EXPECT_EQ(SelectedSkin(), draw.winner);
    EXPECT_TRUE(Cell(draw.winner)->IsOwner());
    EXPECT_FALSE(Cell(draw.winner)->IsLocked());
    EXPECT_EQ(shop()->FrameSkinId(), 0);
    EXPECT_FALSE(shop()->IsDrawing());
    EXPECT_EQ(Shown(shop()->btnUnlockByAds), n > 1);  // the last candidate gone, the buttons go
    if (n > 1) {
      EXPECT_TRUE(shop()->btnUnlockByAds.Get()->interactable);
    }
    Lumora::CONFIG::IS_HACK_ADS = false;
  }
}

TEST_F(ShopScreenTest, DrawsOnTheRareTabNeverPickANormalSkinAndViceVersa) {
  // Level 9 opens normal 2, 3, 4, 13, 14 and rare 5, 6, 15.
  StartAt(9, "1", 1, 0, 7);
  Lumora::CONFIG::IS_HACK_ADS = true;
  OpenShop();
  ASSERT_TRUE(PressTab("TabRare"));
  const std::set<int32_t> rare = {5, 6, 15};
  std::set<int32_t> won;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(engine::ui::Press("ShopScreen.ClickUnlockByAds"));
    const Draw draw = RunDraw();
    EXPECT_TRUE(rare.contains(draw.winner)) << draw.winner;
    for (int32_t id : draw.framed) EXPECT_TRUE(rare.contains(id)) << "frame on " << id;
    won.insert(draw.winner);
  }
  EXPECT_EQ(won, rare);
  EXPECT_FALSE(Shown(shop()->btnUnlockByAds));
  EXPECT_EQ(Data::GetOwnedSkins(), (std::set<int32_t>{1, 5, 6, 15}));
  ASSERT_TRUE(PressTab("TabCommon"));
  ASSERT_TRUE(engine::ui::Press("ShopScreen.ClickUnlockByAds"));
  const Draw draw = RunDraw();
  EXPECT_TRUE((std::set<int32_t>{2, 3, 4, 13, 14}).contains(draw.winner)) << draw.winner;
  Lumora::CONFIG::IS_HACK_ADS = false;
}

TEST_F(ShopScreenTest, ADrawCostsTwoHundredFiftyCoinsAndLessIsNotEnough) {
  struct Case {
    int32_t money;
    bool draws;
  };
  for (const Case& c : std::vector<Case>{{249, false}, {250, true}, {1000, true}}) {
    SCOPED_TRACE(std::to_string(c.money) + " coins");
    StartAt(4, "1", 1, c.money);
    OpenShop();
    ASSERT_TRUE(engine::ui::Press("ShopScreen.ClickUnlockbyMoney"));
    auto* notice = ui()->notifyView.Get();
    EXPECT_EQ(notice->gameObject()->activeSelf(), !c.draws);
    if (!c.draws) {
      EXPECT_EQ(notice->text.Get()->text, "Not enough money");
    }
    EXPECT_EQ(shop()->IsDrawing(), c.draws);
    EXPECT_EQ(Data::GetMoney(), c.draws ? c.money - 250 : c.money);
    EXPECT_EQ(shop()->lbMoney.Get()->text, std::to_string(Data::GetMoney()));
    const Draw draw = RunDraw();
    EXPECT_EQ(draw.winner != 0, c.draws);
    EXPECT_EQ(Data::GetWardrobe() == "1", !c.draws);
  }
}

TEST_F(ShopScreenTest, TheShopTakesNoTapWhileADrawRuns) {
  StartAt(4, "1", 1, 500);
  OpenShop();
  Seconds(0.3);
  ASSERT_TRUE(engine::ui::Press("ShopScreen.ClickUnlockbyMoney"));
  Frames(12);
  // Tabs, cells, the close button and the price are all behind the blocker.
  EXPECT_FALSE(PressTab("TabRare"));
  EXPECT_FALSE(engine::ui::Press("ShopScreen.ClickClose"));
  EXPECT_FALSE(engine::ui::Press("ShopScreen.ClickUnlockbyMoney"));
  EXPECT_EQ(shop()->currentTab, SKIN_TYPE::NORMAL);
  EXPECT_EQ(Data::GetMoney(), 250);
  RunDraw();
  EXPECT_TRUE(PressTab("TabRare"));
}

TEST_F(ShopScreenTest, ADrawCutShortByClosingTheShopStillPaysOut) {
  StartAt(4, "1", 1, 250);
  OpenShop();
  ASSERT_TRUE(engine::ui::Press("ShopScreen.ClickUnlockbyMoney"));
  Frames(20);
  shop()->gameObject()->SetActive(false);  // e.g. the scene reloads under it
  EXPECT_EQ(Data::GetMoney(), 0);
  const std::set<int32_t> owned = Data::GetOwnedSkins();
  EXPECT_EQ(owned.size(), 2u);
  EXPECT_TRUE(owned.contains(Data::GetSkinPlayer()));
  OpenShop();
  EXPECT_FALSE(shop()->IsDrawing());
  EXPECT_TRUE(shop()->btnUnlockByMoney.Get()->interactable);
  EXPECT_EQ(shop()->FrameSkinId(), 0);
}

TEST_F(ShopScreenTest, ChoosingAnOwnedSkinWearsItOnTheHeroAndThePreview) {
  StartAt(6, "1,3,13");
  auto* hero = Lumora::Controller::PlayerController::Instance();
  ASSERT_NE(hero, nullptr);
  OpenShop();
  Seconds(0.3);
  ASSERT_TRUE(PressCell(13));
  Frames(1);
  EXPECT_EQ(Data::GetSkinPlayer(), 13);
  EXPECT_EQ(hero->GetSkinId(), 13);
  EXPECT_EQ(SelectedSkin(), 13);
  EXPECT_EQ(PreviewModels(), std::vector<std::string>{"Player_13"});
  EXPECT_TRUE(Cell(13)->bgSelect.Get()->activeSelf());
  EXPECT_FALSE(Cell(1)->bgSelect.Get()->activeSelf());
  // A locked cell cannot be chosen.
  EXPECT_FALSE(PressCell(14));
  EXPECT_EQ(Data::GetSkinPlayer(), 13);
}

TEST_F(ShopScreenTest, ACellsAdUnlockOwnsAndWearsItOrPutsTheWornSkinBack) {
  struct Case {
    bool earned;
  };
  for (const Case& c : std::vector<Case>{{true}, {false}}) {
    SCOPED_TRACE(c.earned ? "ad watched" : "no ad");
    StartAt(6, "1,3", 3);
    Lumora::CONFIG::IS_HACK_ADS = c.earned;  // without it the ad layer is switched off and refuses
    OpenShop();
    Seconds(0.3);
    ASSERT_TRUE(PressCell(13));
    Frames(2);
    EXPECT_EQ(Data::GetOwnedSkins().contains(13), c.earned);
    EXPECT_EQ(Data::GetSkinPlayer(), c.earned ? 13 : 3);
    EXPECT_EQ(SelectedSkin(), c.earned ? 13 : 3);
    EXPECT_EQ(Cell(13)->contentAdsUnlock.Get()->activeSelf(), !c.earned);
    EXPECT_EQ(Cell(13)->IsOwner(), c.earned);
    if (!c.earned) {
      EXPECT_EQ(ui()->notifyView.Get()->text.Get()->text, "No Ads Available!");
    }
    Lumora::CONFIG::IS_HACK_ADS = false;
  }
}

TEST_F(ShopScreenTest, CellsRefilledWithinTheirFirstFifthOfASecondAskForNoAd) {
  StartAt(6, "1,3", 3);
  OpenShop();
  // Right after the fill a tap on the offered cell does nothing (no ad, no unlock).
  Lumora::CONFIG::IS_HACK_ADS = true;
  ASSERT_TRUE(PressCell(13));
  Frames(1);
  EXPECT_FALSE(Data::GetOwnedSkins().contains(13));
  Lumora::CONFIG::IS_HACK_ADS = false;
}

}  // namespace
