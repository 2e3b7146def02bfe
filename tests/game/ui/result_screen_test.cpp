// The result screen of a main level: what a win pays and stores, the skin bar and its gift,
// the rewarded-ad collect, the fail panel, and the header and coin burst that show the coins.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "game/ui/UnlockAvaScreen.h"
#include "game/core/Data.h"
#include "game/core/GameData.h"
#include "game/ui/CashView.h"
#include "game/ui/EffectGetMoney.h"
#include "game/ui/GamePlayScreen.h"
#include "game/ui/HeaderView.h"
#include "game/ui/ResultScreen.h"
#include "game/ui/ButtonValue.h"
#include "game/ui/FindPvpScreen.h"
#include "game/ui/SelectLevelScreen.h"
#include "tests/game/flow/FlowWorld.h"

namespace {

using Lumora::Data;
using Lumora::UI::HeaderView;
using Lumora::UI::ResultScreen;
using Lumora::UI::SCREEN_CODE;

// Fixture for the result screen. StartAt stores a state, starts the game and stops on the game
// screen; the test then shows a win or a fail, presses a button and lets time run, because payment
// and reload come after the animations.
class ResultScreenTest : public flowtest::FlowWorld {
 protected:
  /// A main level `level` with `progress` skin steps and `skinUnlock` next on the bar.
  /// `adsOn` false: the ad layer refuses every rewarded ad at once.
  void StartAt(int32_t level, int32_t progress = 0, int32_t skinUnlock = 2, int32_t money = 0, bool adsOn = true) {
    // All values are written before the start. The play level is capped at 50, while the level may
    // go beyond it.
    Preset({{"LRX_LEVEL", level}, {"LRX_PLAY_LEVEL", std::min(level, 50)}, {"LRX_PROGRESS_SKIN", progress},
            {"LRX_SKIN_UNLOCK", skinUnlock}, {"LRX_MONEY", money}, {"LRX_RATE", 1}, {"TUT_ROOM_1", 1},
            {"TUT_ROOM_2", 1}, {"TUT_ROOM_3", 1}, {"hien_qc", adsOn ? 1 : 0}});
    StartGame("GamePlay");
    Frames(2);
    ui()->ShowGameScreen();
  }
  // Looked up on every call, so after a reload it gives the screen of the current scene and not
  // one that is gone.
  ResultScreen* result() { return engine::FindObjectOfType<ResultScreen>(true); }
  std::string ProgressText() { return result()->lbProgress.Get()->text; }
  float Fill() { return result()->progress.Get()->FillAmount(); }
  // The buttons' own switch: the screen may be hidden behind the unlock screen.
  bool AdsUsable() { return result()->btnAds.Get()->interactable; }
  bool NoUsable() { return result()->btnNo.Get()->interactable; }
  /// The scene's coin burst is wired to the result screen.
  void UseCoinBurst() { ASSERT_NE(result()->effect.Get(), nullptr) << "the scene binds the coin burst"; }
  /// Christmas stars held, level by level (1..20).
  void HoldStars(const std::vector<std::pair<int32_t, int32_t>>& levelStars) {
    // Writes through the game's own data layer, so the tests call it after StartAt.
    for (const auto& [level, stars] : levelStars) Data::SetStarXmas(level, stars);
  }
};

TEST_F(ResultScreenTest, SkinBarFillsOverTheFirstWinsAndGivesSkinTwo) {
  // The percentages are cut, not rounded: one step of three shows 33% and two show 66%. With two
  // steps per skin, one step is 50%.
  struct Case {
    int32_t level, progress;
    std::string from, to;
    bool unlocks;
    int32_t storedProgress;
  };
  // Two wins fill the bar at levels 1 and 2, then three wins per skin.
  for (const Case& c : std::vector<Case>{{1, 0, "0%", "50%", false, 1},
                                         {2, 1, "50%", "100%", true, 0},
                                         {5, 2, "66%", "100%", true, 0},
                                         {4, 0, "0%", "33%", false, 1}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    StartAt(c.level, c.progress, 2);
    ui()->ShowWinScreen();
    EXPECT_EQ(ProgressText(), c.from);
    // Late enough for the bar to have stopped, yet before the unlock screen opens at 0.75 s.
    Seconds(0.6);
    EXPECT_EQ(ProgressText(), c.to);
    // The fill follows the whole percentage of the text: 33% means 0.33, and an exact third would
    // miss the tolerance.
    EXPECT_NEAR(Fill(), std::stoi(c.to) / 100.0f, 1e-4f);
    EXPECT_EQ(result()->ava.Get()->sprite, "Img/IconSkin/Char_2");
    // The next skin is already set while the bar is still on view, before the unlock screen
    // appears.
    EXPECT_EQ(Data::GetCurretSkinUnlock(), c.unlocks ? 3 : 2);
    Seconds(0.2);  // a full bar opens the unlock screen 0.75 s after the win
    EXPECT_EQ(ui()->CurrentScreen(), c.unlocks ? SCREEN_CODE::UNLOCK_AVA : SCREEN_CODE::WIN);
    if (c.unlocks) {
      EXPECT_FALSE(result()->gameObject()->activeInHierarchy());
      EXPECT_TRUE(AdsUsable());
    }
    // A full bar starts again at zero. This is the count held by the screen; the stored one is
    // checked in the collect tests.
    EXPECT_EQ(result()->progressSkin, c.storedProgress);
  }
}

TEST_F(ResultScreenTest, FullBarLocksTheRewardButtonsUntilTheUnlockScreenOpens) {
  StartAt(2, 1);
  ui()->ShowWinScreen();
  // The checks at 0.7 s and 0.8 s lie on either side of the 0.75 s at which the unlock screen
  // opens and the buttons become usable again.
  Seconds(0.7);
  EXPECT_FALSE(AdsUsable());
  EXPECT_FALSE(NoUsable());
  EXPECT_EQ(ui()->CurrentScreen(), SCREEN_CODE::WIN);
  Seconds(0.1);
  EXPECT_EQ(ui()->CurrentScreen(), SCREEN_CODE::UNLOCK_AVA);
  EXPECT_TRUE(AdsUsable());
  EXPECT_TRUE(NoUsable());
}

TEST_F(ResultScreenTest, FirstCollectPaysNinetyAndStoresTheProgress) {
  StartAt(1);
  ui()->ShowWinScreen();
  EXPECT_EQ(result()->lbLevel[0].Get()->text, "LEVEL 1");
  ASSERT_TRUE(engine::ui::Press("ResultScreen.ClickGetBaseMoney"));
  Seconds(1.5);  // the coins fly to the header first
  EXPECT_EQ(Data::GetMoney(), 90);
  EXPECT_EQ(Data::GetLevel(), 2);
  EXPECT_EQ(Data::GetPlayLevel(), 2);
  // The last level is the one just won, while the level and the play level have both moved on to
  // 2.
  EXPECT_EQ(Data::GetLastLevel(), 1);
  EXPECT_EQ(Data::GetProgressSkin(), 1);
  EXPECT_EQ(LoadedAsset(), "Levels/Level 2");
}

TEST_F(ResultScreenTest, SkinBarIsHiddenPastTheLastMainSkin) {
  // Taken from the skin table, so the test still starts one level past the end when skins are
  // added.
  const int32_t last = Lumora::GameData::SkinDataMain().back().levelUnlockSkin;
  // Progress 2 would fill a bar of three with this win, so an unchanged skin 5 shows that the bar
  // was skipped and not merely short of full.
  StartAt(last + 1, 2, 5);
  ui()->ShowWinScreen();
  EXPECT_FALSE(result()->contentAva.Get()->activeSelf());
  Seconds(1.0);
  EXPECT_EQ(Data::GetCurretSkinUnlock(), 5);
  ASSERT_TRUE(engine::ui::Press("ResultScreen.ClickGetBaseMoney"));
  Seconds(1.5);  // the coins fly to the header first
  EXPECT_EQ(Data::GetProgressSkin(), 0);  // the progress of this win was never counted
}

TEST_F(ResultScreenTest, CollectAfterTheLastLevelDrawsAReplayLevel) {
  StartAt(50, 0, 2);
  ui()->ShowWinScreen();
  ASSERT_TRUE(engine::ui::Press("ResultScreen.ClickGetBaseMoney"));
  Seconds(1.5);  // the coins fly to the header first
  EXPECT_EQ(Data::GetLevel(), 51);
  // The level goes on to 51, but no such level is loaded: the play level is drawn from 5 to 49,
  // which leaves out level 50, just played.
  EXPECT_GE(Data::GetPlayLevel(), 5);
  EXPECT_LE(Data::GetPlayLevel(), 49);
  EXPECT_EQ(Data::GetLastLevel(), 50);
}

TEST_F(ResultScreenTest, AdCollectPaysFiveTimesWithTheRewardGranted) {
  StartAt(2, 0, 3, 10);
  // Grants the reward without an ad, so the path after a watched ad can run here.
  Lumora::CONFIG::IS_HACK_ADS = true;
  ui()->ShowWinScreen();
  ASSERT_TRUE(engine::ui::Press("ResultScreen.ClickGetMultiMoney"));
  Seconds(1.5);  // the coins fly to the header first
  // The 10 coins already held plus five times the base pay of 90.
  EXPECT_EQ(Data::GetMoney(), 10 + 450);
  EXPECT_EQ(Data::GetLevel(), 3);
  EXPECT_EQ(LoadedAsset(), "Levels/Level 3");
}

TEST_F(ResultScreenTest, RefusedAdPaysNothingAndFreesTheButtons) {
  StartAt(2, 0, 3, 10, false);
  ui()->ShowWinScreen();
  // Lets the bar finish first, so the buttons checked later are affected by the refused ad alone.
  Seconds(0.6);
  ASSERT_TRUE(engine::ui::Press("ResultScreen.ClickGetMultiMoney"));  // the ad layer is not started
  Seconds(1.0);
  EXPECT_EQ(Data::GetMoney(), 10);
  // The level must not advance either, since a refused ad is no collect and the player still has
  // to choose.
  EXPECT_EQ(Data::GetLevel(), 2);
  EXPECT_TRUE(AdsUsable());
  EXPECT_TRUE(NoUsable());
  EXPECT_EQ(ui()->CurrentScreen(), SCREEN_CODE::WIN);
  ASSERT_TRUE(engine::ui::Press("ResultScreen.ClickGetBaseMoney"));  // the other option still pays
  Seconds(1.5);
  // The 10 coins held plus the base 90: the refused ad has not used up the payment.
  EXPECT_EQ(Data::GetMoney(), 100);
}

TEST_F(ResultScreenTest, CoinBurstFliesToTheHeaderBeforeThePayment) {
  StartAt(2, 0, 3, 10);
  UseCoinBurst();
  auto* header = HeaderView::Instance();
  ASSERT_NE(header, nullptr);
  // The header shows the stored coins before the win, the starting point for the payment below.
  EXPECT_EQ(header->lbMoney.Get()->text, "10");
  EXPECT_EQ(header->lbLevel.Get()->text, "LEVEL 2");
  ui()->ShowWinScreen();
  ASSERT_TRUE(engine::ui::Press("ResultScreen.ClickGetBaseMoney"));
  auto* burst = result()->effect.Get();
  std::vector<engine::Transform*> coins;
  for (const auto& coin : burst->money) coins.push_back(coin.Get());
  // At 0.5 s the coins are still in flight, so nothing may have been paid yet.
  Seconds(0.5);
  EXPECT_EQ(Data::GetMoney(), 10);
  EXPECT_TRUE(coins.front()->gameObject()->activeSelf());
  // Out in 0.3 s, to the header in 0.5 s, then 0.3 s before the coins are paid.
  Seconds(0.7);
  // The wait ends at 1.2 s, just past the 1.1 s of the whole flight, and 10 + 90 coins are stored.
  EXPECT_EQ(Data::GetMoney(), 100);
  Frames(2);
  EXPECT_EQ(LoadedAsset(), "Levels/Level 3");
}

TEST_F(ResultScreenTest, CrateCoinAddsFiveToTheHeader) {
  StartAt(3, 0, 3, 10);
  // The store and the label must change together; the label is not refreshed by a reload here.
  HeaderView::Instance()->AddMoneyBox();
  EXPECT_EQ(Data::GetMoney(), 15);
  EXPECT_EQ(HeaderView::Instance()->lbMoney.Get()->text, "15");
}

TEST_F(ResultScreenTest, CrateCoinPopsUpThenFollowsTheHeroForHalfASecond) {
  StartAt(3, 0, 3, 10);
  engine::GameObject* hero = engine::GameObject::Create("Hero");
  engine::GameObject* coin = engine::GameObject::Create("Coin");
  coin->transform()->SetPosition({0, 0, 0});
  auto* cash = coin->AddComponent<CashView>();
  // The reference becomes null once the object is destroyed, which a raw pointer could not show.
  const engine::Ref<engine::GameObject> alive = coin;
  cash->Init(hero->transform());
  // The hero moves after Init, so the coin may not settle on the position it was given at the
  // start.
  hero->transform()->SetPosition({4, 0, 0});
  Seconds(0.4);
  EXPECT_EQ(coin->transform()->position().x, 0.0f);  // popping up where the crate broke
  Seconds(0.25);
  hero->transform()->SetPosition({8, 0, 0});  // the coin follows the moving hero
  // About halfway through the flight. Half the way to x = 8 is 4, inside the range checked below,
  // while half the way to the hero's earlier x = 4 would be 2, outside it.
  Frames(1);
  EXPECT_GT(coin->transform()->position().x, 3.0f);
  EXPECT_LT(coin->transform()->position().x, 6.0f);
  // The coin pays on arrival, not when it appears.
  EXPECT_EQ(Data::GetMoney(), 10);
  Seconds(0.3);
  EXPECT_EQ(Data::GetMoney(), 15);
  EXPECT_EQ(HeaderView::Instance()->lbMoney.Get()->text, "15");
  EXPECT_EQ(alive.Get(), nullptr);  // given back (no pool holds this one, so it is gone)
}

TEST_F(ResultScreenTest, FailPanelShowsTheEnemiesLeftAndRetryReloads) {
  StartAt(3);
  engine::GameObject* row = engine::GameObject::Create("EnemyRow");
  // The row made here is put under the game screen, so there is a known parent for the result
  // screen to remember.
  engine::Transform* gameScreen = engine::FindObjectOfType<Lumora::UI::GamePlayScreen>(true)->transform();
  row->transform()->SetParent(gameScreen);
  ui()->ShowFailScreen();
  // Moves the row onto the fail panel and keeps its former parent in cacheParent, which is where a
  // revive has to return it.
  result()->GetInfoListEnemy(row->transform());
  EXPECT_EQ(row->transform()->parent(), result()->failObj.Get()->transform());
  EXPECT_EQ(result()->cacheParent.Get(), gameScreen);
  EXPECT_TRUE(result()->failObj.Get()->activeSelf());
  ASSERT_TRUE(engine::ui::Press("ResultScreen.ClickReloadLevel"));
  Frames(2);
  // A retry loads the same level again without counting it as won.
  EXPECT_EQ(Data::GetLevel(), 3);
  EXPECT_EQ(LoadedAsset(), "Levels/Level 3");
}

TEST_F(ResultScreenTest, PvpPanelsPayTheirButtonsAmountAndGoBackToTheMainHome) {
  struct Case {
    const char* what;
    bool won;
    const char* button;
  };
  for (const Case& c : {Case{"win", true, "Canvas/Result/WinPvp/BtnClaim"},
                        Case{"fail", false, "Canvas/Result/FailPvp/BtnCollect"}}) {
    SCOPED_TRACE(c.what);
    // Set before the start and in every round, because collecting ends the PvP mode and the next
    // round needs it again.
    Lumora::ModeFlags::PvpMode = true;
    StartAt(12, 0, 2, 40);
    ui()->findPvpScreen->gameObject()->SetActive(false);  // the match was found and played
    if (c.won)
      ui()->ShowWinScreen();
    else
      ui()->ShowFailScreen();
    // A PvP result uses panels of its own, so the panels of a main level must stay off for a win
    // as well as a fail.
    auto* panel = (c.won ? result()->winPvpObj : result()->failPvpObj).Get();
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_FALSE(result()->winObj.Get()->activeSelf());
    EXPECT_FALSE(result()->failObj.Get()->activeSelf());
    auto* button = engine::GameObject::Find(c.button)->GetComponent<engine::Button>();
    // The amount is read from the button, so the scene can change the pay without breaking the
    // test; the check above zero keeps the payment visible.
    const int32_t amount = button->gameObject()->GetComponent<Lumora::UI::ButtonValue>()->value;
    ASSERT_GT(amount, 0);
    ASSERT_TRUE(engine::ui::Press(*button));
    EXPECT_FALSE(button->interactable) << "one payment per press";
    Seconds(1.5);
    EXPECT_EQ(Data::GetMoney(), 40 + amount);
    EXPECT_EQ(Data::GetLevel(), 12) << "a match is no level";
    EXPECT_FALSE(Lumora::ModeFlags::PvpMode);
    EXPECT_EQ(ui()->CurrentScreen(), SCREEN_CODE::HOME);
  }
}

TEST_F(ResultScreenTest, ChristmasStarBarFillsTowardsTheNextEpicSkin) {
  struct Case {
    const char* what;
    std::vector<std::pair<int32_t, int32_t>> held;
    int32_t level, stars;
    std::string from, to;
    bool epic;
    int32_t stored;
  };
  // Only the gain over the level's best counts. With 8 held, going from 2 to 3 adds one, and a
  // replay with fewer stars adds none. The bar shows the total within the current ten and stops
  // when full: 19 held is 9/10, and two more give 10/10, not 1/10.
  const Case cases[] = {
      {"replay 2 -> 3 with 8 held", {{1, 3}, {2, 3}, {4, 2}}, 4, 3, "8/10", "9/10", false, 3},
      {"new level, 3 stars with 9 held", {{1, 3}, {2, 3}, {3, 3}}, 5, 3, "9/10", "10/10", true, 3},
      {"replay with fewer stars", {{1, 3}, {2, 3}, {4, 2}}, 4, 1, "8/10", "8/10", false, 2},
      {"crossing twenty", {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 1}}, 8, 2, "9/10", "10/10", true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartAt(6);
    HoldStars(c.held);
    // Tells the result screen which level the stars belong to, so it must be set before the win is
    // shown.
    Data::SetLevelPlayXmas(c.level);
    ui()->ShowWinXmasScreen(c.stars);
    EXPECT_TRUE(result()->winXmasObj.Get()->activeInHierarchy());
    // Lights the stars of this run, not the level's best: the replay with fewer stars lights one
    // while two stay stored.
    for (size_t i = 0; i < result()->stars.size(); ++i)
      EXPECT_EQ(result()->stars[i].Get()->activeSelf(), static_cast<int32_t>(i) < c.stars) << "star " << i + 1;
    EXPECT_EQ(result()->lbXmasProgress.Get()->text, c.from);
    // Continue is locked while the bar moves, and is usable again by the last checks of the round.
    EXPECT_FALSE(result()->btnContinue.Get()->interactable);
    EXPECT_TRUE(Lumora::ModeFlags::MainMode) << "the next reload is in the main mode";
    // The bar has reached its end by 0.55 s; by 1.35 s a full one has also opened the unlock
    // screen.
    Seconds(0.55);
    EXPECT_EQ(result()->lbXmasProgress.Get()->text, c.to);
    Seconds(0.8);
    EXPECT_EQ(ui()->CurrentScreen(), c.epic ? SCREEN_CODE::UNLOCK_AVA : SCREEN_CODE::WIN);
    EXPECT_TRUE(result()->btnContinue.Get()->interactable);
    EXPECT_EQ(Data::GetStarXmas(c.level), c.stored) << "the level keeps its best";
  }
}

TEST_F(ResultScreenTest, ChristmasContinueGoesHomeToTheLevelSelect) {
  StartAt(6);
  // Switched off after the start to stand for a level played in the Christmas mode; showing the
  // win must turn it back on.
  Lumora::ModeFlags::MainMode = false;
  ui()->ShowWinXmasScreen(2);
  // Continue is locked while the star bar fills, so the press has to wait.
  Seconds(0.6);
  ASSERT_TRUE(engine::ui::Press("ResultScreen.ClickContinueXmas"));
  Frames(2);
  EXPECT_TRUE(Lumora::ModeFlags::MainMode);
  EXPECT_FALSE(Lumora::ModeFlags::ShowPopupSelectLevel) << "the new home obeyed it";
  EXPECT_EQ(ui()->CurrentScreen(), SCREEN_CODE::HOME);
  EXPECT_TRUE(ui()->selectLevelScreen->gameObject()->activeInHierarchy());
}

}  // namespace
