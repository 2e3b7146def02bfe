// The level view: enemies and bosses registered with it, the live count, the nearest enemy,
// the start of play (signal, then the wake-up 0.2 s later; 4 s more in the PvP arena), and
// the reset.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/hero/PlayerController.h"
#include "game/core/LevelFoe.h"
#include "game/ui/MapView.h"
#include "tests/game/flow/FlowWorld.h"

namespace flowtest {
namespace {

using Lumora::View::LevelFoe;
using Lumora::View::MapView;

// Puts recording foes into the level view of a started level and checks whom it counts, finds and
// wakes, and what a reset does. StartLevel has to run first: it empties this shared list, starts
// the scene and sets the map that Foe registers with. Foes and start listeners append to the list
// in the order they are called, so one comparison covers both who was called and in what order.
std::vector<std::string> calls;

class TestFoe : public LevelFoe {
 public:
  void OnStartGame() override { calls.push_back(gameObject()->name() + " wakes at " + Now()); }
  void CheckScore(int score) override { calls.push_back(gameObject()->name() + " score " + std::to_string(score)); }
  // Frames instead of seconds keep the recorded times exact when they are compared as text.
  static std::string Now() { return std::to_string(engine::Time::FrameCount()); }
};

class LevelViewTest : public FlowWorld {
 protected:
  void StartLevel() {
    calls.clear();
    Preset({{"LRX_LEVEL", 2}, {"LRX_PLAY_LEVEL", 2}, {"TUT_ROOM_1", 1}});
    StartGame("GamePlay");
    Frames(2);
    map = MapView::Instance();
    ASSERT_NE(map, nullptr);
    // The level's own enemies are out of these counts: only the stand-ins below take part.
    for (const auto& foe : map->listEnemy)
      if (LevelFoe* own = foe.Get()) own->isAlive = false;
    for (const auto& foe : map->listBoss)
      if (LevelFoe* own = foe.Get()) own->isAlive = false;
  }
  TestFoe* Foe(const std::string& name, glm::vec3 position, bool boss = false) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetParent(map->transform(), false);
    go->transform()->SetPosition(position);
    auto* foe = go->AddComponent<TestFoe>();
    // Bosses are registered apart from the enemies, which is why one added first still wakes last.
    boss ? map->AddBoss(foe) : map->AddEnemy(foe);
    return foe;
  }

  MapView* map = nullptr;
};

TEST_F(LevelViewTest, CountsOnlyLiveActiveFoesAndStopsTheCameraAtZero) {
  StartLevel();
  TestFoe* a = Foe("A", {0, 0, 0});
  TestFoe* b = Foe("B", {1, 0, 0});
  TestFoe* boss = Foe("Boss", {2, 0, 0}, true);
  EXPECT_EQ(map->CountEnemyAlive(), 3);
  a->isAlive = false;
  b->gameObject()->SetActive(false);
  EXPECT_EQ(map->CountEnemyAlive(), 1);
  EXPECT_TRUE(map->followCharacter);
  engine::Destroy(boss->gameObject());
  Frames(1);
  EXPECT_EQ(map->CountEnemyAlive(), 0);
  EXPECT_FALSE(map->followCharacter) << "nobody left to follow the hero for";
}

TEST_F(LevelViewTest, NearestEnemyWithinForesight) {
  StartLevel();
  engine::GameObject* probe = engine::GameObject::Create("Probe");
  TestFoe* near = Foe("Near", {2, 0, 0});
  TestFoe* far = Foe("Far", {0, 3, 0});
  // The probe stands at the origin, so Near is 2 away and Far 3: a reach of 2.5 takes in one, 1
  // none, and 10 both.
  EXPECT_EQ(map->CheckNearEnemy(probe->transform(), 2.5f), near);
  EXPECT_EQ(map->CheckNearEnemy(probe->transform(), 1.0f), nullptr);
  EXPECT_EQ(map->CheckNearEnemy(probe->transform(), 10.0f), near);
  near->isAlive = false;
  EXPECT_EQ(map->CheckNearEnemy(probe->transform(), 10.0f), far) << "dead enemies are passed over";
  near->isAlive = true;
  TestFoe* tie = Foe("Tie", {-2, 0, 0});
  EXPECT_EQ(map->CheckNearEnemy(probe->transform(), 10.0f), near) << "on a tie the earlier one stays";
  engine::Destroy(near->gameObject());
  Frames(1);
  // Tie at 2 and Far at 3 are alive and within reach, but the emptied entry was registered before
  // them and stops the search there.
  EXPECT_EQ(map->CheckNearEnemy(probe->transform(), 10.0f), nullptr) << "a vanished enemy ends the search";
  (void)tie;
}

TEST_F(LevelViewTest, PlayStartsWithTheSignalAndWakesEnemiesThenBosses) {
  StartLevel();
  Foe("Boss", {0, 0, 0}, true);
  Foe("E1", {1, 0, 0});
  Foe("E2", {2, 0, 0});
  map->AddStartGameListener([] { calls.push_back("signal at " + TestFoe::Now()); });
  const int64_t start = engine::Time::FrameCount();
  ui()->ShowGameScreen();
  Seconds(0.25);
  // At 60 frames a second the wake-up delay of 0.2 s is 12 frames, while the signal comes within
  // the ShowGameScreen call, on the starting frame itself.
  const std::string t0 = std::to_string(start), t12 = std::to_string(start + 12);
  EXPECT_EQ(calls, (std::vector<std::string>{"signal at " + t0, "E1 wakes at " + t12, "E2 wakes at " + t12,
                                             "Boss wakes at " + t12}));
  map->CheckScoreEnemyXmas(7);
  EXPECT_EQ(calls.back(), "E2 score 7") << "enemies only";
}

TEST_F(LevelViewTest, PvpArenaCountsDownBeforeTheFightersWake) {
  // The arena is chosen while the scene starts, so the flag must be set before StartLevel.
  Lumora::ModeFlags::PvpMode = true;
  StartLevel();
  ASSERT_TRUE(map->isPVP);
  Foe("Bot", {1, 0, 0});
  map->AddStartGameListener([] { calls.push_back("signal"); });
  ui()->ShowGameScreen();
  EXPECT_FALSE(map->followCharacter);
  Seconds(4.1);
  EXPECT_EQ(calls, std::vector<std::string>{"signal"});
  EXPECT_TRUE(map->followCharacter);
  // This brings the total to 4.25 s, just past the 4 s countdown plus the 0.2 s wake-up delay.
  Seconds(0.15);
  ASSERT_EQ(calls.size(), 2u) << "woken 4.2 s after play started";
}

TEST_F(LevelViewTest, ResetClearsTheGameOverAndReloadsTheGameScene) {
  StartLevel();
  // The flag is static and would outlive the scene if the reset did not clear it.
  Lumora::Controller::PlayerController::isGameOver = true;
  map->ClickReset();
  Frames(1);
  EXPECT_FALSE(Lumora::Controller::PlayerController::isGameOver);
  EXPECT_EQ(SceneName(), "GamePlay");
  Frames(1);
  // The old pointer serves only for comparison here, as its scene has been replaced.
  EXPECT_NE(MapView::Instance(), map) << "a new level view";
  EXPECT_EQ(LoadedAsset(), "Levels/Level 2");
}

}  // namespace
}  // namespace flowtest
