// The screen flow: the screen codes and which screens are up, entering play, the rate popup
// rule, and the iris that freezes the game.
#include <string>
#include <vector>

#include "engine/content/Reflect.h"
#include "engine/core/Time.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "game/core/Data.h"
#include "game/hero/PlayerController.h"
#include "game/ui/HomeScreen.h"
#include "game/ui/MapView.h"
#include "game/ui/RatePopup.h"
#include "game/ui/ResultScreen.h"
#include "game/ui/ShopScreen.h"
#include "game/ui/UnlockAvaScreen.h"
#include "tests/game/flow/FlowWorld.h"

namespace flowtest {
namespace {

using Lumora::Controller::PlayerController;
using Lumora::UI::SCREEN_CODE;

// Walks the screen flow of a running game scene through home, play, result, popups and the iris,
// and compares the current screen code with the screens that are really up. StartAtLevel seeds the
// store and starts the scene; from there a test calls the flow directly or presses a button by
// name, and lets frames pass where something is delayed. Code and active screens are checked
// separately because they can differ, as they do after the shop closes. A reload replaces the
// flow, so pointers taken from ui() hold only until then.
class ScreenFlowTest : public FlowWorld {
 protected:
  // A main level past the tutorial rooms.
  void StartAtLevel(int32_t level, bool freshInstall = true) {
    // The play level is capped at 50 because a higher one would be swapped for a replay draw:
    // level 60 is stored as level 60 with play level 50. With the three rooms marked done, levels
    // 1, 3 and 4 place their own asset.
    Preset({{"LRX_LEVEL", level}, {"LRX_PLAY_LEVEL", std::min(level, 50)}, {"TUT_ROOM_1", 1}, {"TUT_ROOM_2", 1},
            {"TUT_ROOM_3", 1}},
           freshInstall);
    StartGame("GamePlay");
    Frames(2);
  }
  // The class names of the screens and popups that are up.
  std::vector<std::string> Active() {
    std::vector<std::string> names;
    // Names come from the object's actual type and in the order of ScreensAndPopups, so the
    // expected lists must keep that order too.
    for (const engine::Component* screen : ui()->ScreensAndPopups())
      if (screen->gameObject()->activeInHierarchy()) names.push_back(engine::TypeRegistry::Instance().Of(*screen)->name);
    return names;
  }
  using Names = std::vector<std::string>;
};

TEST_F(ScreenFlowTest, CodesFollowTheRoadOfALevel) {
  StartAtLevel(2);
  auto* flow = ui();
  ASSERT_NE(flow, nullptr);
  EXPECT_EQ(flow->CurrentScreen(), SCREEN_CODE::HOME);
  EXPECT_EQ(Active(), Names{"HomeScreen"});

  // No frame runs between the calls from here to the reset, so each has to change code and screens
  // at once.
  flow->ShowGameScreen();
  EXPECT_EQ(flow->CurrentScreen(), SCREEN_CODE::GAME);
  EXPECT_EQ(Active(), Names{"GamePlayScreen"});
  flow->ShowFailScreen();
  EXPECT_EQ(flow->CurrentScreen(), SCREEN_CODE::LOSE);
  EXPECT_EQ(Active(), Names{"ResultScreen"});
  flow->ShowGameScreen();  // a revive
  EXPECT_EQ(flow->CurrentScreen(), SCREEN_CODE::GAME);
  flow->ShowWinScreen();
  EXPECT_EQ(flow->CurrentScreen(), SCREEN_CODE::WIN);
  EXPECT_EQ(Active(), Names{"ResultScreen"});
  flow->ShowUnlockAvaScreen(3);
  EXPECT_EQ(flow->CurrentScreen(), SCREEN_CODE::UNLOCK_AVA);
  EXPECT_EQ(Active(), Names{"UnlockAvaScreen"});
  // The unlock screen lies over the win: hiding it brings back both the result screen and the WIN
  // code, unlike the shop, which restores only the screen.
  flow->unlockAvaScreen->Hide();
  EXPECT_EQ(flow->CurrentScreen(), SCREEN_CODE::WIN);
  EXPECT_EQ(Active(), Names{"ResultScreen"});

  Lumora::View::MapView::Instance()->ClickReset();
  Frames(2);
  ASSERT_NE(ui(), flow) << "a reload brings a new screen flow";
  EXPECT_EQ(ui()->CurrentScreen(), SCREEN_CODE::HOME);
  // Level 3 is a Christmas unlock level: the win asked the next home to announce the event.
  EXPECT_EQ(Active(), (Names{"HomeScreen", "XmasPopup"}));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ScreenFlowTest, ShopOpensFromHomeAndClosingItKeepsItsCode) {
  StartAtLevel(2);
  ASSERT_TRUE(engine::ui::Press("UIManager.ShowShopScreen"));
  EXPECT_EQ(ui()->CurrentScreen(), SCREEN_CODE::SHOP);
  EXPECT_EQ(Active(), Names{"ShopScreen"});
  ASSERT_TRUE(engine::ui::Press("ShopScreen.ClickClose"));
  EXPECT_EQ(Active(), Names{"HomeScreen"});
  EXPECT_EQ(ui()->CurrentScreen(), SCREEN_CODE::SHOP);
}

TEST_F(ScreenFlowTest, PvpModeLandsOnTheSearchScreen) {
  Lumora::ModeFlags::PvpMode = true;
  StartAtLevel(12);
  EXPECT_EQ(ui()->CurrentScreen(), SCREEN_CODE::FIND);
  EXPECT_EQ(Active(), Names{"FindPvpScreen"});
  EXPECT_EQ(LoadedAsset(), "Levels/Level Pvp");
}

TEST_F(ScreenFlowTest, EnteringPlayStartsTheHeroExceptInATutorialRoom) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, int32_t>> store;
    bool heroStarts;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"level 3", {{"LRX_LEVEL", 3}, {"LRX_PLAY_LEVEL", 3}, {"TUT_ROOM_2", 1}}, true, {"start_level_003"}},
      {"tutorial room", {}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Preset(c.store);
    StartGame("GamePlay");
    Frames(2);
    Analytics();
    ASSERT_NE(PlayerController::Instance(), nullptr);
    ui()->ShowGameScreen();
    EXPECT_EQ(PlayerController::Instance()->isStartGame, c.heroStarts);
    // The mark is stored in both cases, even in the room, where the hero stays put and no level
    // event is sent.
    EXPECT_EQ(engine::Store::GetInt("start_game", 0), 1);
    Frames(10);  // the analytics service becomes ready and logs what waited
    EXPECT_EQ(Analytics(), c.events);
  }
}

TEST_F(ScreenFlowTest, WinSendsTheLevelEventsExceptInPvp) {
  StartAtLevel(7);
  ui()->ShowGameScreen();
  ui()->ShowWinScreen();
  Frames(10);
  // Analytics names pad the level to three digits, the attribution name does not: 007 against 7.
  EXPECT_EQ(Analytics(), (Names{"start_level_007", "win_level_007"}));
  EXPECT_EQ(Attribution(), Names{"completed_level_7"});

  Lumora::ModeFlags::PvpMode = true;
  StartAtLevel(7);
  ui()->ShowGameScreen();
  ui()->ShowWinScreen();
  Frames(10);
  EXPECT_EQ(Analytics(), Names{"start_level_007"}) << "a PvP win is no level win";
  EXPECT_EQ(Attribution(), Names{});
}

TEST_F(ScreenFlowTest, RatePopupOpensOnceOnTheFirstWinFromItsLevel) {
  // rating_location 5, rating_popup on: the shipped defaults, stored as a fetch would.
  for (int32_t level : {4, 5, 6}) {
    SCOPED_TRACE(level);
    // Only the first round starts from a fresh install. The later ones keep the store, so the
    // offer made at level 5 is still remembered at level 6 and the popup stays shut there.
    StartAtLevel(level, level == 4);
    engine::Store::SetInt("rating_location", 5);
    engine::Store::SetInt("rating_popup", 1);
    auto* flow = ui();
    flow->ShowGameScreen();
    flow->ShowWinScreen();
    auto* collect = flow->resultScreen->btnNo.Get();
    ASSERT_NE(collect, nullptr);
    const bool offered = level == 5;
    EXPECT_EQ(collect->interactable, !offered) << "the reward waits for the popup";
    // The popup is due about one second after the win: still closed at 0.9 s, open at 1.1 s.
    Seconds(0.9);
    EXPECT_FALSE(flow->ratePopup->gameObject()->activeInHierarchy());
    EXPECT_EQ(flow->CurrentScreen(), SCREEN_CODE::WIN);
    Seconds(0.2);
    EXPECT_EQ(flow->ratePopup->gameObject()->activeInHierarchy(), offered);
    EXPECT_EQ(flow->CurrentScreen(), offered ? SCREEN_CODE::RATE : SCREEN_CODE::WIN);
    EXPECT_EQ(Lumora::Data::GetRateViewStatus(), level >= 5 ? 1 : 0);
    if (offered) {
      ASSERT_TRUE(engine::ui::Press("RatePopup.ClickRate"));
      Seconds(0.35);
      EXPECT_FALSE(flow->ratePopup->gameObject()->activeInHierarchy());
      EXPECT_EQ(flow->CurrentScreen(), SCREEN_CODE::WIN) << "back to the screen it covered";
      EXPECT_TRUE(LogHas("===> MREC off rate:WIN"));
      Seconds(0.5);
      EXPECT_TRUE(collect->interactable);
    }
  }
}

TEST_F(ScreenFlowTest, RatePopupFollowsTheRemoteSwitch) {
  // Level 9 is past the shipped rating_location of 5 and the install is fresh, so the switch alone
  // keeps the popup shut. The status must stay 0, or the one offer would be used up unseen.
  StartAtLevel(9);
  engine::Store::SetInt("rating_popup", 0);
  ui()->ShowGameScreen();
  ui()->ShowWinScreen();
  Seconds(1.5);
  EXPECT_FALSE(ui()->ratePopup->gameObject()->activeInHierarchy());
  EXPECT_EQ(Lumora::Data::GetRateViewStatus(), 0);
}

TEST_F(ScreenFlowTest, IrisFreezesTheGameAndRestoresTimeBeforeItsAction) {
  StartAtLevel(2);
  auto* flow = ui();
  auto* iris = flow->transitionScreen.Get();
  ASSERT_NE(iris, nullptr);
  EXPECT_FALSE(iris->gameObject()->activeInHierarchy());
  // Neither value can occur for real, so a -1 later means that the action has not run yet.
  float scaleInAction = -1.0f;
  int64_t actionFrame = -1;
  flow->ShowTransitionScreen(false, [&] {
    scaleInAction = engine::Time::TimeScale();
    actionFrame = engine::Time::FrameCount();
  });
  EXPECT_TRUE(iris->gameObject()->activeInHierarchy());
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  const double scaledBefore = engine::Time::TimeSinceStart();
  const int64_t frameBefore = engine::Time::FrameCount();
  Seconds(0.45);
  EXPECT_EQ(scaleInAction, -1.0f) << "the closing takes 0.5 s of real time";
  EXPECT_EQ(engine::Time::TimeSinceStart(), scaledBefore) << "no game time passes under the iris";
  Seconds(0.1);
  EXPECT_EQ(scaleInAction, 1.0f) << "time runs again before the action";
  // Game time stands still under the iris, so the delay is counted in frames: 0.5 s at 60 a second
  // is 30.
  EXPECT_EQ(actionFrame - frameBefore, 30);
  // The flag is static and so outlives the reload below, where the new scene's iris opens again.
  EXPECT_TRUE(Lumora::TransitionScreen::isZoomIn);
  EXPECT_TRUE(iris->gameObject()->activeInHierarchy()) << "a closed iris stays up";

  // The next scene opens it again, frozen for the 1 s of the opening.
  Lumora::View::MapView::Instance()->ClickReset();
  Frames(2);
  iris = ui()->transitionScreen.Get();
  EXPECT_TRUE(iris->gameObject()->activeInHierarchy());
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  Seconds(1.05);
  EXPECT_FALSE(iris->gameObject()->activeInHierarchy());
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_FALSE(Lumora::TransitionScreen::isZoomIn);
}

TEST_F(ScreenFlowTest, CollectingAWinLoadsTheNextLevel) {
  StartAtLevel(2);
  ui()->ShowGameScreen();
  ui()->ShowWinScreen();
  ASSERT_TRUE(engine::ui::Press("ResultScreen.ClickGetBaseMoney"));
  Seconds(1.5);  // the coins fly to the header first
  // Collecting moves both levels from 2 to 3 and keeps 2 as the last one played. Room 2 was marked
  // done at the start, so Level 3 is placed and not the tutorial room.
  EXPECT_EQ(Lumora::Data::GetLevel(), 3);
  EXPECT_EQ(Lumora::Data::GetPlayLevel(), 3);
  EXPECT_EQ(Lumora::Data::GetLastLevel(), 2);
  EXPECT_EQ(Lumora::Data::GetMoney(), Lumora::CONFIG::MONEY_WIN);
  EXPECT_EQ(LoadedAsset(), "Levels/Level 3");
  EXPECT_EQ(ui()->CurrentScreen(), SCREEN_CODE::HOME);
}

TEST_F(ScreenFlowTest, TutorialRoomEndsOnItsOwnScreenAndThenLoadsTheRealLevel) {
  // Nothing is seeded, so the store is that of a fresh install and room 1 is due.
  StartGame("GamePlay");
  Frames(2);
  ASSERT_EQ(LoadedAsset(), "Levels/TutorialRoom");
  ui()->ShowGameScreen();
  ui()->ShowEndTutorial();
  EXPECT_EQ(ui()->CurrentScreen(), SCREEN_CODE::WIN);
  EXPECT_EQ(ui()->resultScreen->lbTutorial->text, "TUTORIAL 1");
  ASSERT_TRUE(engine::ui::Press("ResultScreen.ClickEndTutorial"));
  // Two frames are enough here, since no coins fly before the reload.
  Frames(2);
  EXPECT_EQ(LoadedAsset(), "Levels/Level 1");
  EXPECT_EQ(Lumora::Data::GetLevel(), 1) << "a room pays nothing and keeps the level";
}

}  // namespace
}  // namespace flowtest
