// A fresh install's first stretch of the game, played by content/Scenarios/whole_game.json:
// the first tutorial room, levels 1 and 2 (with the first skin), the second tutorial room,
// level 3 and its interstitial, the third tutorial room, and level 4's home screen. At every
// stop the screen, the placed level and the progress keys are what a player would have.
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/levels/LevelsWorld.h"

namespace levelstest {
namespace {

json Script() {
  std::ifstream in(std::string(LUMORA_CONTENT_DIR) + "/Scenarios/whole_game.json");
  return json::parse(in);
}

struct Stop {
  const char* label;
  const char* screen;
  const char* asset;
  const char* panel;     // the result panel shown, or nullptr
  const char* progress;  // the progress keys, exactly
};

// Each stop repeats the whole progress, so a key written too early or too late shows.
const std::vector<Stop> kStops = {
    {"home-room1", "HOME", "Levels/TutorialRoom", nullptr, R"({})"},
    {"won-room1", "WIN", "Levels/TutorialRoom", "EndTutorial", R"({})"},
    {"home-1", "HOME", "Levels/Level 1", nullptr, R"({"TUT_ROOM_1": 1})"},
    {"won-1", "WIN", "Levels/Level 1", "Win", R"({"TUT_ROOM_1": 1})"},
    {"home-2", "HOME", "Levels/Level 2", nullptr,
     R"({"TUT_ROOM_1": 1, "LRX_LEVEL": 2, "LRX_PLAY_LEVEL": 2, "LRX_LAST_LEVEL": 1, "LRX_MONEY": 90,
         "LRX_PROGRESS_SKIN": 1})"},
    // The second win fills the skin bar: skin 2 is a gift, the bar moves on to skin 3 at once.
    {"won-2", "UNLOCK_AVA", "Levels/Level 2", nullptr,
     R"({"TUT_ROOM_1": 1, "LRX_LEVEL": 2, "LRX_PLAY_LEVEL": 2, "LRX_LAST_LEVEL": 1, "LRX_MONEY": 90,
         "LRX_PROGRESS_SKIN": 1, "LRX_SKIN_UNLOCK": 3, "LRX_WARDROBE": "1,2"})"},
    {"skin-2", "WIN", "Levels/Level 2", "Win",
     R"({"TUT_ROOM_1": 1, "LRX_LEVEL": 2, "LRX_PLAY_LEVEL": 2, "LRX_LAST_LEVEL": 1, "LRX_MONEY": 90,
         "LRX_PROGRESS_SKIN": 1, "LRX_SKIN_UNLOCK": 3, "LRX_WARDROBE": "1,2", "LRX_SKIN_PLAYER": 2})"},
    {"home-room2", "HOME", "Levels/TutorialRoom", nullptr,
     R"({"TUT_ROOM_1": 1, "LRX_LEVEL": 3, "LRX_PLAY_LEVEL": 3, "LRX_LAST_LEVEL": 2, "LRX_MONEY": 180,
         "LRX_PROGRESS_SKIN": 0, "LRX_SKIN_UNLOCK": 3, "LRX_WARDROBE": "1,2", "LRX_SKIN_PLAYER": 2})"},
    {"won-room2", "WIN", "Levels/TutorialRoom", "EndTutorial",
     R"({"TUT_ROOM_1": 1, "LRX_LEVEL": 3, "LRX_PLAY_LEVEL": 3, "LRX_LAST_LEVEL": 2, "LRX_MONEY": 180,
         "LRX_PROGRESS_SKIN": 0, "LRX_SKIN_UNLOCK": 3, "LRX_WARDROBE": "1,2", "LRX_SKIN_PLAYER": 2})"},
    {"home-3", "HOME", "Levels/Level 3", nullptr,
     R"({"TUT_ROOM_1": 1, "TUT_ROOM_2": 1, "LRX_LEVEL": 3, "LRX_PLAY_LEVEL": 3, "LRX_LAST_LEVEL": 2,
         "LRX_MONEY": 180, "LRX_PROGRESS_SKIN": 0, "LRX_SKIN_UNLOCK": 3, "LRX_WARDROBE": "1,2",
         "LRX_SKIN_PLAYER": 2})"},
    {"won-3", "WIN", "Levels/Level 3", "Win",
     R"({"TUT_ROOM_1": 1, "TUT_ROOM_2": 1, "LRX_LEVEL": 3, "LRX_PLAY_LEVEL": 3, "LRX_LAST_LEVEL": 2,
         "LRX_MONEY": 180, "LRX_PROGRESS_SKIN": 0, "LRX_SKIN_UNLOCK": 3, "LRX_WARDROBE": "1,2",
         "LRX_SKIN_PLAYER": 2})"},
    // Collecting stores the level at once; the coins come when the interstitial is closed.
    {"interstitial-3", "WIN", "Levels/Level 3", "Win",
     R"({"TUT_ROOM_1": 1, "TUT_ROOM_2": 1, "LRX_LEVEL": 4, "LRX_PLAY_LEVEL": 4, "LRX_LAST_LEVEL": 3,
         "LRX_MONEY": 180, "LRX_PROGRESS_SKIN": 1, "LRX_SKIN_UNLOCK": 3, "LRX_WARDROBE": "1,2",
         "LRX_SKIN_PLAYER": 2})"},
    {"home-room3", "HOME", "Levels/TutorialRoom", nullptr,
     R"({"TUT_ROOM_1": 1, "TUT_ROOM_2": 1, "LRX_LEVEL": 4, "LRX_PLAY_LEVEL": 4, "LRX_LAST_LEVEL": 3,
         "LRX_MONEY": 270, "LRX_PROGRESS_SKIN": 1, "LRX_SKIN_UNLOCK": 3, "LRX_WARDROBE": "1,2",
         "LRX_SKIN_PLAYER": 2})"},
    {"won-room3", "WIN", "Levels/TutorialRoom", "EndTutorial",
     R"({"TUT_ROOM_1": 1, "TUT_ROOM_2": 1, "LRX_LEVEL": 4, "LRX_PLAY_LEVEL": 4, "LRX_LAST_LEVEL": 3,
         "LRX_MONEY": 270, "LRX_PROGRESS_SKIN": 1, "LRX_SKIN_UNLOCK": 3, "LRX_WARDROBE": "1,2",
         "LRX_SKIN_PLAYER": 2})"},
    {"home-4", "HOME", "Levels/Level 4", nullptr,
     R"({"TUT_ROOM_1": 1, "TUT_ROOM_2": 1, "TUT_ROOM_3": 1, "LRX_LEVEL": 4, "LRX_PLAY_LEVEL": 4,
         "LRX_LAST_LEVEL": 3, "LRX_MONEY": 270, "LRX_PROGRESS_SKIN": 1, "LRX_SKIN_UNLOCK": 3,
         "LRX_WARDROBE": "1,2", "LRX_SKIN_PLAYER": 2})"},
};

class WholeGameTest : public LevelsWorld {};

TEST_F(WholeGameTest, AFreshInstallPlaysThroughThreeTutorialRoomsToLevelFoursHome) {
  StartGame("");
  std::map<std::string, json> dumps;
  ASSERT_EQ(Play(Script(), dumps), "");
  ASSERT_EQ(dumps.size(), kStops.size());
  for (const Stop& stop : kStops) {
    SCOPED_TRACE(stop.label);
    ASSERT_TRUE(dumps.contains(stop.label));
    const json& d = dumps.at(stop.label);
    EXPECT_EQ(d["scene"], "GamePlay");
    EXPECT_EQ(d["screen"], stop.screen);
    EXPECT_EQ(d["level_asset"], stop.asset);
    EXPECT_EQ(d["result"]["panel"], stop.panel ? json(stop.panel) : json(nullptr));
    EXPECT_EQ(Progress(d), json::parse(stop.progress));
    EXPECT_EQ(d["money"], Progress(d).value("LRX_MONEY", 0));
    // Every room and level on the way was won by playing it, not skipped.
    if (std::string(stop.label).starts_with("won-")) {
      EXPECT_EQ(d["autoplay"]["level"], stop.asset);
      EXPECT_EQ(d["autoplay"]["end"], "won");
      EXPECT_EQ(d["enemies_alive"], 0);
    }
  }
  EXPECT_TRUE(dumps.at("interstitial-3")["ads"]["showing"].get<bool>());
  EXPECT_FALSE(dumps.at("home-4")["ads"]["showing"].get<bool>());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace levelstest
