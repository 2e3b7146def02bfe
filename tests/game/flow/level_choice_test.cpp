// Which level asset the game scene places: the order of the rules, the tutorial rooms, the
// replay draw after the last level, and a missing asset.
#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/core/Data.h"
#include "game/ui/MapView.h"
#include "game/ui/NotifyView.h"
#include "tests/game/flow/FlowWorld.h"

namespace flowtest {
namespace {

using Lumora::Data;
using Lumora::LoadLevel;

// Checks which level asset a started game scene places, by seeding the store, setting the mode
// flags and reading back the asset, the log and the saved progress. The scene makes its choice
// while it starts, so the order is store and flags first, then StartGame, then a frame or two
// before the result is read. The helper test works on LoadLevel directly instead and changes the
// play level of a scene already started.
class LevelChoiceTest : public FlowWorld {};

TEST_F(LevelChoiceTest, ModesStoredProgressAndTutorialRoomsPickTheAsset) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, int32_t>> store;
    bool mainMode;
    bool pvpMode;
    const char* asset;
  };
  // Play level 3 places the room until TUT_ROOM_2 is stored, while play level 2 places its own
  // level although no room is stored as done.
  const Case cases[] = {
      {"fresh install", {}, true, false, "Levels/TutorialRoom"},
      {"room 1 done", {{"TUT_ROOM_1", 1}}, true, false, "Levels/Level 1"},
      {"play level 2 never has a room", {{"LRX_PLAY_LEVEL", 2}}, true, false, "Levels/Level 2"},
      {"room 2 due before level 3", {{"LRX_PLAY_LEVEL", 3}}, true, false, "Levels/TutorialRoom"},
      {"room 2 done", {{"LRX_PLAY_LEVEL", 3}, {"TUT_ROOM_2", 1}}, true, false, "Levels/Level 3"},
      {"PvP wins over main mode", {{"LRX_PLAY_LEVEL", 3}, {"TUT_ROOM_2", 1}}, true, true, "Levels/Level Pvp"},
      {"PvP wins over Christmas mode", {}, false, true, "Levels/Level Pvp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Preset(c.store);
    // Both flags outlive a case, so each round writes both; otherwise the value of the case before
    // would still hold.
    Lumora::ModeFlags::MainMode = c.mainMode;
    Lumora::ModeFlags::PvpMode = c.pvpMode;
    StartGame("GamePlay");
    Frames(2);
    EXPECT_EQ(LoadedAsset(), c.asset);
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_NE(engine::FindObjectOfType<Lumora::View::MapView>(), nullptr) << "the level brings its level view";
  }
}

TEST_F(LevelChoiceTest, MainLevelIsLoggedByNumber) {
  Preset({{"LRX_PLAY_LEVEL", 3}, {"TUT_ROOM_2", 1}});
  StartGame("GamePlay");
  Frames(1);
  EXPECT_TRUE(LogHas("level:3"));
  EXPECT_TRUE(LogHas("load level:3"));
}

TEST_F(LevelChoiceTest, PlayLevelPastTheLastIsAStoredReplayDrawOtherThanTheLastPlayed) {
  std::set<int32_t> drawn;
  for (uint64_t seed = 1; seed <= 25; ++seed) {
    // Each seed needs the store written afresh: the draw is saved as the play level, so a second
    // start on the same store would find a level within range and have nothing to draw.
    Preset({{"LRX_PLAY_LEVEL", 60}, {"LRX_LAST_LEVEL", 7}, {"LRX_LEVEL", 60}});
    StartGame("GamePlay", seed);
    Frames(1);
    const int32_t level = Data::GetPlayLevel();
    EXPECT_GE(level, 5);
    EXPECT_LE(level, 50);
    EXPECT_NE(level, 7) << "the last level played is not drawn again";
    EXPECT_TRUE(LogHas("load level:" + std::to_string(level)));
    drawn.insert(level);
  }
  // The range 5 to 50 without 7 leaves 45 levels, and the 25 seeds must hit at least 11 of them.
  EXPECT_GT(drawn.size(), 10u) << "draws spread over the range";
}

TEST_F(LevelChoiceTest, TutorialRoomHelpersFollowThePlayLevel) {
  StartGame("GamePlay");
  struct Case {
    int32_t playLevel;
    int room;   // CheckTutorialRoom while nothing is done
    int index;  // GetIndexTutorial
    const char* key;
  };
  const Case cases[] = {{1, 1, 1, "TUT_ROOM_1"}, {2, -1, 3, nullptr}, {3, 2, 2, "TUT_ROOM_2"},
                        {4, 3, 3, "TUT_ROOM_3"}, {5, -1, 3, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playLevel);
    // The store carries over from case to case. Play level 2 reports index 3 yet has no room, so
    // saving there must leave room 3 open, or the check at play level 4 would give -1 instead of
    // 3.
    Data::SetPlayLevel(c.playLevel);
    EXPECT_EQ(LoadLevel::CheckTutorialRoom(), c.room);
    EXPECT_EQ(LoadLevel::GetIndexTutorial(), c.index);
    LoadLevel::SaveRoomTutorial();
    EXPECT_EQ(LoadLevel::CheckTutorialRoom(), -1) << "a finished room is never due again";
    if (c.key) {
      EXPECT_EQ(engine::Store::GetInt(c.key, 0), 1);
    }
  }
}

TEST_F(LevelChoiceTest, MissingLevelShowsANoticeAndPlacesLevelOne) {
  Preset({{"LRX_PLAY_LEVEL", 2}});
  StartGame("GamePlay", 1, {"Levels/Level 2.json"});
  Frames(1);
  EXPECT_EQ(LoadedAsset(), "Levels/Level 1");
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("Levels/Level 2.json"), std::string::npos) << errors.front();
  const auto* notice = engine::FindObjectOfType<Lumora::View::NotifyView>(true);
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->gameObject()->activeInHierarchy());
  EXPECT_FALSE(notice->text->text.empty());
  EXPECT_EQ(Data::GetPlayLevel(), 2) << "the progress is left as it was";
  Seconds(1.05);
  // The view is read again after it went away, so it has to be hidden, not destroyed.
  EXPECT_FALSE(notice->gameObject()->activeInHierarchy()) << "a notice stays one second";
}

}  // namespace
}  // namespace flowtest
