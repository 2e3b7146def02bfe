// The home screen: the progress through the current block of ten levels, the Christmas and
// PvP doors with the daily allowance, the shop badge, and the debug level field.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Find.h"
#include "engine/core/Transform.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "game/core/Data.h"
#include "game/core/StoreKeys.h"
#include "game/ui/HomeScreen.h"
#include "game/ui/NotifyView.h"
#include "game/ui/XmasPopup.h"
#include "tests/game/flow/FlowWorld.h"

namespace {

using Lumora::Data;
using Lumora::Keys;
using Lumora::UI::HomeScreen;
using Lumora::UI::SCREEN_CODE;

// The three moments separate a calendar rule from a rule of elapsed hours. Late yesterday and
// early today are two minutes apart on different days, while early today and today are nearly nine
// and a half hours apart on the same day.
constexpr engine::LocalDateTime kToday{2026, 12, 23, 9, 30, 0};
constexpr engine::LocalDateTime kYesterdayLate{2026, 12, 22, 23, 59, 0};
constexpr engine::LocalDateTime kTodayEarly{2026, 12, 23, 0, 1, 0};

// Fixture for the home screen. The clock is pinned to kToday so that the daily PvP allowance does
// not depend on when the tests run, and StartHome starts a new game for each state to be checked.
class HomeScreenTest : public flowtest::FlowWorld {
 protected:
  void SetUp() override {
    FlowWorld::SetUp();
    engine::Clock::SetOverride(kToday);
  }
  void TearDown() override {
    // The override is set through a static call and outlives the fixture, so it has to be lifted
    // here or later tests would run at this date.
    engine::Clock::SetOverride(std::nullopt);
    FlowWorld::TearDown();
  }

  /// The home screen of main level `level`, past the tutorial rooms, with `more` stored too.
  HomeScreen* StartHome(int32_t level, std::vector<std::pair<std::string, int32_t>> more = {},
                        std::optional<engine::LocalDateTime> lastReset = std::nullopt) {
    // The play level stops at 50 while the level itself does not: level 60 would be stored as 60
    // and 50.
    std::vector<std::pair<std::string, int32_t>> keys{{"LRX_LEVEL", level},
                                                      {"LRX_PLAY_LEVEL", std::min(level, 50)},
                                                      {"TUT_ROOM_1", 1},
                                                      {"TUT_ROOM_2", 1},
                                                      {"TUT_ROOM_3", 1}};
    keys.insert(keys.end(), more.begin(), more.end());
    Preset(keys);
    // Preset takes whole numbers only, and the reset moment is kept as ticks in text form. It is
    // therefore written straight to the settings file, before the game starts and reads it.
    if (lastReset)
      engine::SettingsStore::Open(dataDir / "settings.db")->SetString("TIME_PVP", std::to_string(lastReset->Ticks()));
    StartGame("GamePlay");
    Frames(2);
    return engine::FindObjectOfType<HomeScreen>(true);
  }
  // An unbound reference counts as not shown, and so does an active object under an inactive
  // parent.
  static bool Shown(const engine::Ref<engine::GameObject>& object) {
    return object.Get() && object.Get()->activeInHierarchy();
  }
};

TEST_F(HomeScreenTest, DotsAndIconFollowTheBlockOfTenLevels) {
  // The dot index is zero-based, (level - 1) % 10, while the icon offset is level / 10. Level 25
  // gives dot 4 and offset 2; level 11 gives dot 0 and offset 1.
  struct Case {
    int32_t level, current, iconFromEnd;
  };
  // Level 10 is the last dot of the first block, yet its icon (chosen by level / 10) is
  // already level 11's.
  for (const Case& c : std::vector<Case>{{1, 0, 0}, {4, 3, 0}, {10, 9, 1}, {11, 0, 1}, {25, 4, 2}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    HomeScreen* home = StartHome(c.level);
    ASSERT_NE(home, nullptr);
    ASSERT_EQ(home->imgProgress.size(), 10u);
    for (int i = 0; i < 10; ++i) {
      const engine::Image* dot = home->imgProgress[static_cast<size_t>(i)].Get();
      // At level 4, dots 0 to 2 have the passed colour, dot 3 the selected one and dots 4 to 9
      // plain white. Only the selected dot is enlarged.
      const glm::vec4 want = i < c.current ? home->colorPass : i == c.current ? home->colorSelect : glm::vec4(1.0f);
      EXPECT_EQ(dot->color, want) << "dot " << i;
      EXPECT_FLOAT_EQ(dot->transform()->localScale().y, i == c.current ? 1.1f : 1.0f) << "dot " << i;
    }
    const size_t n = home->sprIcons.size();
    // Offsets 0, 1 and 2 need three icons to be told apart; with fewer the modulo would fold them
    // together.
    ASSERT_GE(n, 3u);
    // Icons are taken from the end of the list, and the modulo wraps the offset before it is
    // subtracted. With three icons, level 25 gives 3 - 1 - 2 = 0, the first one.
    EXPECT_EQ(home->imgIcon.Get()->sprite, home->sprIcons[n - 1 - static_cast<size_t>(c.iconFromEnd) % n]);
  }
}

TEST_F(HomeScreenTest, ChristmasDoorOpensFromPlayLevelSixWithItsBadgeAfterThePopup) {
  // The first case has CLICK_XMAS set below the door's level, which shows that the stored click
  // alone does not bring up the badge.
  struct Case {
    int32_t level, clickXmas;
    bool door, badge;
  };
  for (const Case& c : std::vector<Case>{{5, 1, false, false}, {6, 0, true, false}, {6, 1, true, true}}) {
    SCOPED_TRACE("play level " + std::to_string(c.level) + ", CLICK_XMAS " + std::to_string(c.clickXmas));
    HomeScreen* home = StartHome(c.level, {{"CLICK_XMAS", c.clickXmas}});
    EXPECT_EQ(Shown(home->btnSpecialMode), c.door);
    EXPECT_EQ(Shown(home->notifySpecial), c.badge);
    EXPECT_FALSE(Shown(home->btnMainMode)) << "the way back shows only in the Christmas mode";
  }
}

TEST_F(HomeScreenTest, ChristmasUnlockLevelOpensThePopupAndRaisesTheBadge) {
  // The flag is a one-time request: it is raised before the start, and the home screen opens the
  // popup and clears it.
  Lumora::ModeFlags::ShowPopupXmas = true;
  HomeScreen* home = StartHome(7);
  EXPECT_TRUE(ui()->xmasPopup->gameObject()->activeInHierarchy());
  EXPECT_FALSE(Lumora::ModeFlags::ShowPopupXmas);
  EXPECT_EQ(Data::GetClickXmas(), 1);
  EXPECT_TRUE(Shown(home->notifySpecial));
}

TEST_F(HomeScreenTest, PvpDoorOpensFromPlayLevelTenWithTheMatchesLeftToday) {
  HomeScreen* home = StartHome(9);
  EXPECT_FALSE(Shown(home->btnPvp));

  // Each start builds the scene anew, so the pointer is replaced and the one from level 9 is not
  // used again.
  home = StartHome(10);
  ASSERT_TRUE(Shown(home->btnPvp));
  EXPECT_TRUE(Shown(home->iconNotifyPvp));
  EXPECT_FALSE(Shown(home->iconAdsPvp));
  // No count was stored beforehand, so the first visit fills the allowance to three and records
  // the current moment as the reset.
  EXPECT_EQ(home->lbNumbPvp.Get()->text, "3");
  EXPECT_TRUE(Shown(home->hintPvp.front())) << "the first-time hint until the door is used";
  EXPECT_EQ(engine::Store::GetString("TIME_PVP", "0"), std::to_string(kToday.Ticks()));
}

TEST_F(HomeScreenTest, DailyAllowanceResetsOnANewCalendarDayOnly) {
  // Here left is the count stored before the start, and shown is the count expected once the home
  // screen is up.
  struct Case {
    const char* what;
    engine::LocalDateTime lastReset, now;
    int32_t left, shown;
  };
  // Two minutes across midnight refill the allowance, while hours within one day do not. The last
  // case has the same month and day in another year, so the year has to be compared too.
  const Case cases[] = {
      {"first start after midnight", kYesterdayLate, kTodayEarly, 0, 3},
      {"later the same day", kTodayEarly, kToday, 0, 0},
      {"same day with one left", kTodayEarly, kToday, 1, 1},
      {"a year later on the same date", {2025, 12, 23, 9, 0, 0}, kToday, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Replaces the time from SetUp and must precede StartHome, since the allowance is settled
    // during the start.
    engine::Clock::SetOverride(c.now);
    HomeScreen* home = StartHome(12, {{"NUMB_PVP", c.left}, {"HINT_PVP", 1}}, c.lastReset);
    EXPECT_EQ(Keys::NUMB_PVP.Get(), c.shown);
    EXPECT_EQ(Shown(home->iconNotifyPvp), c.shown > 0);
    EXPECT_EQ(Shown(home->iconAdsPvp), c.shown == 0) << "no match left: one more for a rewarded ad";
    // The number is checked only while matches are left; at zero the ad icon takes its place.
    if (c.shown > 0) {
      EXPECT_EQ(home->lbNumbPvp.Get()->text, std::to_string(c.shown));
    }
    EXPECT_FALSE(Shown(home->hintPvp.front()));
  }
}

TEST_F(HomeScreenTest, DamagedResetMomentCountsAsLongAgo) {
  Preset({{"LRX_LEVEL", 12}, {"LRX_PLAY_LEVEL", 12}, {"NUMB_PVP", 0}});
  // The text cannot be read as ticks. The start must still succeed, refill the empty allowance and
  // overwrite the entry with a valid moment.
  engine::SettingsStore::Open(dataDir / "settings.db")->SetString("TIME_PVP", "yesterday");
  StartGame("GamePlay");
  Frames(2);
  EXPECT_EQ(Keys::NUMB_PVP.Get(), 3);
  EXPECT_EQ(engine::Store::GetString("TIME_PVP", "0"), std::to_string(kToday.Ticks()));
}

TEST_F(HomeScreenTest, FirstPvpTripShowsNoInterstitialAndTheNextOneAsksForOne) {
  for (int trip = 1; trip <= 2; ++trip) {
    SCOPED_TRACE("trip " + std::to_string(trip));
    // The previous trip leaves PvpMode on, and the next start has to begin from the home screen.
    Lumora::ModeFlags::PvpMode = false;
    // Both trips start with the same ad settings, so HOME_TO_PVP is the only stored value that
    // differs between them.
    StartHome(12, {{"HOME_TO_PVP", trip == 1 ? 0 : 1}, {"start_game", 1}, {"hien_qc", 1}, {"show_inter", 1}});
    // Cleared after the start, so that only ad requests made by the trip itself are found.
    log.clear();
    ASSERT_TRUE(engine::ui::Press("HomeScreen.ClickPlayPvp"));
    EXPECT_EQ(Keys::HINT_PVP.Get(), 1);
    Seconds(0.6);  // the iris closes, then the trip starts
    EXPECT_EQ(Keys::HOME_TO_PVP.Get(), 1);
    EXPECT_EQ(LogHas("==> show inter:"), trip == 2);
    EXPECT_TRUE(Lumora::ModeFlags::PvpMode);
    Frames(2);
    EXPECT_EQ(ui()->CurrentScreen(), SCREEN_CODE::FIND);
    EXPECT_EQ(Keys::NUMB_PVP.Get(), 3) << "the search takes the match, not the door";
  }
}

TEST_F(HomeScreenTest, NoMatchLeftAsksForARewardedAd) {
  struct Case {
    const char* what;
    bool hackAds;
    int32_t adsSwitch;
    bool enters;
  };
  const Case cases[] = {
      {"no ad to show", false, 0, false},
      {"debug no-ads switch", true, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lumora::ModeFlags::PvpMode = false;
    Lumora::CONFIG::IS_HACK_ADS = c.hackAds;
    engine::Clock::SetOverride(kToday);
    // The last reset is set to the current moment, which keeps the allowance at zero; an older day
    // would refill it to three.
    StartHome(12, {{"NUMB_PVP", 0}, {"hien_qc", c.adsSwitch}}, kToday);
    ASSERT_TRUE(engine::ui::Press("HomeScreen.ClickPlayPvp"));
    Seconds(0.6);
    EXPECT_EQ(Lumora::ModeFlags::PvpMode, c.enters);
    // The reward adds one match, and it is still there on the search screen because entering does
    // not spend it.
    EXPECT_EQ(Keys::NUMB_PVP.Get(), c.enters ? 1 : 0);
    EXPECT_EQ(ui()->CurrentScreen(), c.enters ? SCREEN_CODE::FIND : SCREEN_CODE::HOME);
    if (!c.enters) {
      EXPECT_TRUE(ui()->notifyView->gameObject()->activeSelf()) << "the player is told why";
    }
  }
}

TEST_F(HomeScreenTest, ShopBadgeNeedsThePriceOfASkin) {
  // At level 3 skins 1 to 3 are open and only skin 1 is owned.
  for (int32_t money : {249, 250}) {
    SCOPED_TRACE(money);
    HomeScreen* home = StartHome(3, {{"LRX_MONEY", money}});
    EXPECT_EQ(Shown(home->notifyShop), money >= 250);
  }
  HomeScreen* home = StartHome(3, {{"LRX_MONEY", 900}});
  // The wardrobe changes while the screen is already up, so the screen is switched off and on to
  // make it judge the badge again. With 900 coins, ownership is the only reason left to hide it.
  engine::Store::SetString("LRX_WARDROBE", "1,2,3");
  home->gameObject()->SetActive(false);
  home->gameObject()->SetActive(true);
  EXPECT_FALSE(Shown(home->notifyShop)) << "every open skin is owned";
}

TEST_F(HomeScreenTest, DebugLevelFieldJumpsToAWholeNumberOnly) {
  HomeScreen* home = StartHome(4);
  engine::GameObject* field = engine::GameObject::Create("LevelField");
  home->input = field->AddComponent<engine::Text>();
  // "12b" shows that a leading number is not enough, and "0" that the number must be positive.
  for (const char* ignored : {"", "twelve", "12b", "0"}) {
    home->input.Get()->SetText(ignored);
    home->GoToLevel();
  }
  Frames(2);
  EXPECT_EQ(Data::GetLevel(), 4);
  // Kept only to compare addresses; it must not be followed after the reload.
  const auto* before = ui();
  home = engine::FindObjectOfType<HomeScreen>(true);
  home->input = engine::GameObject::Create("LevelField")->AddComponent<engine::Text>();
  // Spaces around the number are accepted, unlike other characters.
  home->input.Get()->SetText(" 17 ");
  home->GoToLevel();
  Frames(2);
  EXPECT_EQ(Data::GetLevel(), 17);
  EXPECT_EQ(Data::GetPlayLevel(), 17);
  EXPECT_NE(ui(), before) << "the game scene reloaded";
}

}  // namespace
