// The stored progress: defaults of a fresh install, the keys each accessor uses, the
// Christmas star sum and the wardrobe text.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"  // before Runtime.h, which needs GameObject complete
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Config.h"
#include "game/core/Data.h"
#include "game/core/StoreKeys.h"

using namespace Lumora;
using engine::Store;

namespace {

// Gives each test an empty in-memory store as the current one and collects warning lines. The
// fixture owns the store while Store is only handed a raw pointer, so the pointer must be cleared
// before the fixture goes.
class DataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Store::SetCurrent(store.get());
    // Only warnings are kept; other levels pass by, so a test can check the exact number of
    // warnings.
    listener = engine::Log::AddListener([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::WARNING) warnings.emplace_back(line);
    });
  }
  void TearDown() override {
    // The listener captures this fixture, so it has to be removed before the members it writes to
    // are destroyed.
    engine::Log::RemoveListener(listener);
    Store::SetCurrent(nullptr);
  }

  engine::Runtime runtime;
  std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::InMemory();
  std::vector<std::string> warnings;
  int listener = 0;
};

// Ties a literal store key to the accessors expected to use it. The key is spelt out here and not
// taken from the game code, so a renamed key fails the tests instead of quietly losing saved
// progress.
struct IntKeyCase {
  const char* key;
  int32_t fallback;
  std::function<int32_t()> get;
  std::function<void(int32_t)> set;  // null when the key has no plain setter
};

// Accessors that take a level or room number are wrapped in lambdas with that number fixed, such
// as level 7 for "Xmas_Star_7". The tutorial has no setter here because SetTutorial takes no
// value.
std::vector<IntKeyCase> IntKeys() {
  return {
      {"LRX_SKIN_PLAYER", 1, Data::GetSkinPlayer, Data::SetSkinPlayer},
      {"LRX_LEVEL", 1, Data::GetLevel, Data::SetLevel},
      {"LRX_LAST_LEVEL", 1, Data::GetLastLevel, Data::SetLastLevel},
      {"LRX_PLAY_LEVEL", 1, Data::GetPlayLevel, Data::SetPlayLevel},
      {"LRX_MONEY", 0, Data::GetMoney, Data::SetMoney},
      {"LRX_TUTORIAL", 0, Data::GetTutorial, nullptr},
      {"LRX_SKIN_UNLOCK", 2, Data::GetCurretSkinUnlock, Data::SetCurrentSkinUnlock},
      {"LRX_PROGRESS_SKIN", 0, Data::GetProgressSkin, Data::SetProgressSkin},
      {"LRX_SOUND", 1, Data::GetSoundStatus, Data::SetSoundStatus},
      {"LRX_VIBRATE", 1, Data::GetVibrateStatus, Data::SetVibrateStatus},
      {"LRX_RATE", 0, Data::GetRateViewStatus, Data::SetRateViewStatus},
      {"Level_Xmas_Play", 1, Data::GetLevelPlayXmas, Data::SetLevelPlayXmas},
      {"CLICK_XMAS", 0, Data::GetClickXmas, Data::SetClickXmas},
      {"Xmas_Star_7", 0, [] { return Data::GetStarXmas(7); }, [](int32_t v) { Data::SetStarXmas(7, v); }},
      {"TUT_ROOM_1", 0, [] { return Keys::TUT_ROOM_1.Get(); }, [](int32_t v) { Keys::TUT_ROOM_1.Set(v); }},
      {"TUT_ROOM_2", 0, [] { return Keys::TutRoom(2).Get(); }, [](int32_t v) { Keys::TutRoom(2).Set(v); }},
      {"TUT_ROOM_3", 0, [] { return Keys::TutRoom(3).Get(); }, [](int32_t v) { Keys::TutRoom(3).Set(v); }},
      {"start_game", 0, [] { return Keys::START_GAME.Get(); }, [](int32_t v) { Keys::START_GAME.Set(v); }},
      {"IS_NEW_USER", 1, [] { return Keys::IS_NEW_USER.Get(); }, [](int32_t v) { Keys::IS_NEW_USER.Set(v); }},
      {"HINT_PVP", 0, [] { return Keys::HINT_PVP.Get(); }, [](int32_t v) { Keys::HINT_PVP.Set(v); }},
      {"NUMB_PVP", 3, [] { return Keys::NUMB_PVP.Get(); }, [](int32_t v) { Keys::NUMB_PVP.Set(v); }},
      {"HOME_TO_PVP", 0, [] { return Keys::HOME_TO_PVP.Get(); }, [](int32_t v) { Keys::HOME_TO_PVP.Set(v); }},
      {"PVP_BACK_HOME", 0, [] { return Keys::PVP_BACK_HOME.Get(); }, [](int32_t v) { Keys::PVP_BACK_HOME.Set(v); }},
      {"remote_check_qc", 0, [] { return Keys::REMOTE_CHECK_QC.Get(); }, [](int32_t v) { Keys::REMOTE_CHECK_QC.Set(v); }},
      {"mediation_enable_ad", 1, [] { return Keys::MEDIATION_ENABLE_AD.Get(); },
       [](int32_t v) { Keys::MEDIATION_ENABLE_AD.Set(v); }},
      {"af_inters_displayed_times", 0, [] { return Keys::AF_INTERS_DISPLAYED_TIMES.Get(); },
       [](int32_t v) { Keys::AF_INTERS_DISPLAYED_TIMES.Set(v); }},
  };
}

TEST_F(DataTest, FreshStoreReadsAsEveryKeysDefaultAndReadingWritesNothing) {
  for (const IntKeyCase& c : IntKeys()) EXPECT_EQ(c.get(), c.fallback) << c.key;
  EXPECT_EQ(Data::GetWardrobe(), "1");
  EXPECT_EQ(Data::GetOwnedSkins(), std::set<int32_t>{1});
  EXPECT_EQ(Keys::TIME_PVP.Get(), "0");
  EXPECT_EQ(Data::GetCountStarXmas(), 0);
  // Checked after all the reads above, so any getter that saved its default would leave an entry
  // here.
  EXPECT_TRUE(store->All().empty()) << "a read must not store its default";
  EXPECT_TRUE(warnings.empty());
}

TEST_F(DataTest, EachAccessorUsesItsOwnKey) {
  // Each key gets a value of its own: 101 for the first, 102 for the second and so on, with 1101,
  // 1102 and up for the setters. A getter or setter that used another row's key would therefore
  // show a wrong number.
  int32_t value = 100;
  for (const IntKeyCase& c : IntKeys()) {
    ++value;
    Store::SetInt(c.key, value);
    EXPECT_EQ(c.get(), value) << "getter of " << c.key;
    // An empty std::function tests as false, and calling one would throw. Such a row has only its
    // getter checked.
    if (!c.set) continue;
    c.set(value + 1000);
    EXPECT_EQ(Store::GetInt(c.key, -1), value + 1000) << "setter of " << c.key;
  }
  // Every write above went to a key of the table, none elsewhere.
  EXPECT_EQ(store->All().size(), IntKeys().size());

  // The text keys come after the count above, since each of them adds an entry that is not in the
  // integer table.
  Data::SetWardrobe("1,4");
  EXPECT_EQ(Store::GetString("LRX_WARDROBE"), "1,4");
  Store::SetString("TIME_PVP", "638400000000000000");
  EXPECT_EQ(Keys::TIME_PVP.Get(), "638400000000000000");
}

TEST_F(DataTest, SetTutorialAlwaysStoresOne) {
  // A 7 is stored first to show that SetTutorial overwrites what is there and does not merely fill
  // in a missing value.
  Store::SetInt("LRX_TUTORIAL", 7);
  Data::SetTutorial();
  EXPECT_EQ(Store::GetInt("LRX_TUTORIAL", -1), 1);
  Data::SetTutorial();
  EXPECT_EQ(Data::GetTutorial(), 1);
}

TEST_F(DataTest, ChristmasStarsSumLevelsOneToTwentyOnly) {
  // Only levels 3 and 20 count, 2 + 3 = 5; levels 0 and 21 lie just outside the range. Adding 3
  // stars for level 1 then gives 8, so both ends of the range are covered.
  Store::SetInt("Xmas_Star_3", 2);
  Store::SetInt("Xmas_Star_20", 3);
  Store::SetInt("Xmas_Star_21", 3);
  Store::SetInt("Xmas_Star_0", 1);
  EXPECT_EQ(Data::GetCountStarXmas(), 5);
  Data::SetStarXmas(1, 3);
  EXPECT_EQ(Data::GetCountStarXmas(), 8);
}

TEST_F(DataTest, WardrobeReadsAsASetAndUnlocksAppend) {
  EXPECT_EQ(Data::ParseWardrobe("1,5,2,5"), (std::set<int32_t>{1, 2, 5}));
  EXPECT_EQ(Data::ParseWardrobeEntries("1,5,2,5"), (std::vector<int32_t>{1, 5, 2, 5})) << "order and repeats kept";
  EXPECT_TRUE(warnings.empty());

  // Nothing is stored yet, so the first append builds on the default "1". Repeats are not
  // filtered: the text becomes "1,4,19,4", and only reading it as a set drops the second 4.
  Data::AppendWardrobe(4);
  Data::AppendWardrobe(19);
  Data::AppendWardrobe(4);
  EXPECT_EQ(Data::GetWardrobe(), "1,4,19,4");
  EXPECT_EQ(Data::GetOwnedSkins(), (std::set<int32_t>{1, 4, 19}));
}

TEST_F(DataTest, DamagedWardrobeKeepsThePiecesThatParseWithOneWarning) {
  struct Case {
    const char* text;
    std::set<int32_t> owned;
  };
  // Each bad piece is dropped alone and the rest are kept. An empty piece counts as damage, so
  // "2," warns although 2 is read. "1, 2" yields both numbers yet still warns about the space. A
  // negative number is accepted, while "7;8" is lost as a whole.
  const Case cases[] = {
      {"1,,x,3", {1, 3}},
      {"abc", {}},
      {"1, 2", {1, 2}},
      {"", {}},
      {"1,99999999999,-4,7;8,5", {1, -4, 5}},  // out of 32-bit range and a wrong separator
      {"2,", {2}},
  };
  for (const Case& c : cases) {
    // The count must cover this case alone. The single read below may warn once, even where
    // several pieces are bad, as in "1,,x,3".
    warnings.clear();
    Data::SetWardrobe(c.text);
    EXPECT_EQ(Data::GetOwnedSkins(), c.owned) << c.text;
    ASSERT_EQ(warnings.size(), 1u) << c.text;
    EXPECT_NE(warnings[0].find(std::string("\"") + c.text + "\""), std::string::npos) << warnings[0];
  }

  // An unlock on a wardrobe damaged down to nothing still stores a clean text.
  Data::SetWardrobe("");
  Data::AppendWardrobe(3);
  EXPECT_EQ(Data::GetWardrobe(), "3");
}

}  // namespace
