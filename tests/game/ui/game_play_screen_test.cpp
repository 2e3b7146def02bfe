// The in-game display: the enemy-icon row and its kill counter, the row on the fail panel
// and back on a revive, the PvP count-down, the notice banner and the floating labels.
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Find.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "game/core/LevelFoe.h"
#include "game/hero/PlayerController.h"
#include "game/services/SoundManager.h"
#include "game/ui/FollowText.h"
#include "game/ui/GamePlayScreen.h"
#include "game/ui/NotifyView.h"
#include "game/ui/ResultScreen.h"
#include "tests/game/flow/FlowWorld.h"

namespace {

using Lumora::UI::GamePlayScreen;
using Lumora::UI::SCREEN_CODE;
using Lumora::View::LevelFoe;

// Fixture for the in-game display. A test starts a scene through StartLevel or StartGame, drives
// it through ui(), and reads the result from the live GamePlayScreen. The helpers look objects up
// in the running scene, so they need a started game.
class GamePlayScreenTest : public flowtest::FlowWorld {
 protected:
  // The level is stored both as the level and as the play level, with the three tutorial rooms
  // marked done. Preset has to come before StartGame, so that the scene finds these values when it
  // starts.
  void StartLevel(int32_t level) {
    Preset({{"LRX_LEVEL", level}, {"LRX_PLAY_LEVEL", level}, {"TUT_ROOM_1", 1}, {"TUT_ROOM_2", 1}, {"TUT_ROOM_3", 1},
            {"LRX_RATE", 1}});
    StartGame("GamePlay");
    Seconds(0.1);  // the level view has handed over the level's own foes
    ui()->ShowGameScreen();
  }
  GamePlayScreen* game() { return engine::FindObjectOfType<GamePlayScreen>(true); }
  /// Stand-ins for a level's enemies and bosses, handed to the row as the level view does.
  void GiveFoes(int enemies, int bosses) {
    // Each foe is a bare object with nothing but a LevelFoe on it; the row tests depend on how
    // many there are. Four enemies and one boss give five icons.
    std::vector<engine::Ref<LevelFoe>> e, b;
    for (int i = 0; i < enemies; ++i) e.emplace_back(engine::GameObject::Create("Enemy")->AddComponent<LevelFoe>());
    for (int i = 0; i < bosses; ++i) b.emplace_back(engine::GameObject::Create("Boss")->AddComponent<LevelFoe>());
    ui()->SetEnemyList(e, b);
  }
  // Sprite names in the order of listIcon, so index 0 is the leftmost icon.
  std::vector<std::string> IconSprites() {
    std::vector<std::string> sprites;
    for (const auto& icon : game()->listIcon) sprites.push_back(icon.Get()->sprite);
    return sprites;
  }
  // The row is reached through the parent of its icon template, so the lookup still finds it after
  // it has been moved under another panel.
  engine::Transform* Row() { return game()->iconEnemy.Get()->transform()->parent(); }
  // A pooled player counts as sounding while its object is active and bears the sound's name.
  // Whether it loops is not looked at.
  bool ClockLooping() {
    for (engine::Transform* player : Lumora::SoundManager::Instance()->poolTrans->children())
      if (player->gameObject()->activeSelf() && player->gameObject()->name() == "Clock") return true;
    return false;
  }
};

TEST_F(GamePlayScreenTest, RowShowsOneIconPerFoeAndDefeatsThemFromTheLeft) {
  StartLevel(3);
  GamePlayScreen* screen = game();
  const std::string alive = screen->sprIconEnemy, dead = screen->spriIconDefeat;
  // With equal sprites every later comparison would pass without an icon ever changing.
  ASSERT_NE(alive, dead);
  GiveFoes(4, 1);
  EXPECT_EQ(IconSprites(), (std::vector<std::string>{alive, alive, alive, alive, alive}));
  EXPECT_FALSE(screen->iconEnemy.Get()->gameObject()->activeSelf()) << "the template hides";
  EXPECT_TRUE(Row()->gameObject()->activeInHierarchy());
  ui()->KillEnemy();
  ui()->KillEnemy();
  EXPECT_EQ(IconSprites(), (std::vector<std::string>{dead, dead, alive, alive, alive}));
  // With the two earlier deaths this makes nine for five icons, so the last four must change
  // nothing and report no error.
  for (int i = 0; i < 7; ++i) ui()->KillEnemy();  // more deaths than icons
  EXPECT_EQ(IconSprites(), std::vector<std::string>(5, dead));
  // The streamed message is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(GamePlayScreenTest, IconsSitSideBySideCentredOnTheRow) {
  StartLevel(3);
  GiveFoes(3, 0);
  std::vector<float> xs;
  for (const auto& icon : game()->listIcon)
    xs.push_back(icon.Get()->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition.x);
  ASSERT_EQ(xs.size(), 3u);
  // An odd count puts the middle icon exactly on the centre: three icons stand at minus one
  // spacing, zero and plus one spacing.
  EXPECT_FLOAT_EQ(xs[1], 0.0f);
  EXPECT_FLOAT_EQ(xs[2] - xs[1], game()->iconSpacing);
  EXPECT_FLOAT_EQ(xs[0], -xs[2]);
}

TEST_F(GamePlayScreenTest, TutorialRoomHasNoRow) {
  StartGame("GamePlay");  // a fresh install starts in the first tutorial room
  Frames(2);
  ASSERT_EQ(LoadedAsset(), "Levels/TutorialRoom");
  ui()->ShowGameScreen();
  // Foes are handed over here as well, so the row stays hidden because of the room and not for
  // lack of enemies.
  GiveFoes(2, 0);
  EXPECT_FALSE(Row()->gameObject()->activeInHierarchy());
}

TEST_F(GamePlayScreenTest, FailPanelShowsTheRowAndAReviveBringsItBack) {
  StartLevel(3);
  GiveFoes(3, 0);
  ui()->KillEnemy();
  // Row and home are taken before the fail screen opens, because opening it gives the row a new
  // parent.
  engine::Transform* row = Row();
  engine::Transform* home = row->parent();
  ui()->ShowFailScreen();
  auto* result = ui()->resultScreen.Get();
  EXPECT_EQ(row->parent(), result->failObj.Get()->transform());
  EXPECT_TRUE(row->gameObject()->activeInHierarchy()) << "the player sees who was left";
  // With this switch on the reward is granted without an ad being shown, so the revive goes
  // through at once.
  Lumora::CONFIG::IS_HACK_ADS = true;
  ASSERT_TRUE(engine::ui::Press("ResultScreen.ClickRevive"));
  EXPECT_EQ(ui()->CurrentScreen(), SCREEN_CODE::GAME);
  EXPECT_FALSE(result->gameObject()->activeInHierarchy());
  // The row must return to the very parent it had before, not merely leave the fail panel.
  EXPECT_EQ(row->parent(), home);
  EXPECT_TRUE(row->gameObject()->activeInHierarchy());
  EXPECT_EQ(IconSprites().front(), game()->spriIconDefeat) << "the kills so far still count";
}

TEST_F(GamePlayScreenTest, ReviveWaitsForTheRewardedAd) {
  Preset({{"LRX_LEVEL", 3}, {"LRX_PLAY_LEVEL", 3}, {"TUT_ROOM_2", 1}, {"hien_qc", 0}});
  StartGame("GamePlay");
  Frames(2);
  ui()->ShowGameScreen();
  ui()->ShowFailScreen();
  ASSERT_TRUE(engine::ui::Press("ResultScreen.ClickRevive"));  // the master ad switch is off: no ad
  // Leaves time for a revive that should not happen; the screen must still be LOSE afterwards.
  Seconds(0.5);
  EXPECT_EQ(ui()->CurrentScreen(), SCREEN_CODE::LOSE);
  EXPECT_TRUE(ui()->resultScreen->failObj->activeInHierarchy());
  ASSERT_TRUE(engine::ui::Press("ResultScreen.ClickReloadLevel")) << "the retry is still there";
}

TEST_F(GamePlayScreenTest, CountDownReachesStartAfterThreeSecondsAndEndsTheClock) {
  StartLevel(3);
  GamePlayScreen* screen = game();
  engine::GameObject* display = screen->animCountTime.Get()->gameObject();
  // The opening text is read from the scene, so the test does not fix what the label holds before
  // the first change.
  const std::string first = screen->lbCountTime.Get()->text;
  ui()->ShowCountTimeGamePlay();
  EXPECT_TRUE(display->activeInHierarchy());
  EXPECT_TRUE(ClockLooping());
  struct Step {
    double at;
    std::string shown;
  };
  double now = 0.0;
  // The times count from the start of the count-down, and the loop advances by the difference:
  // 0.5, 1, 1, 0.6 and 0.75 s. The first three samples fall mid-second, clear of the moments when
  // the text changes.
  for (const Step& s : std::vector<Step>{{0.5, first}, {1.5, "2"}, {2.5, "1"}, {3.1, "Start"}, {3.85, "Start"}}) {
    Seconds(s.at - now);
    now = s.at;
    EXPECT_EQ(screen->lbCountTime.Get()->text, s.shown) << "at " << s.at << " s";
    EXPECT_TRUE(display->activeSelf());
  }
  // Now at 3.95 s, so the display and its sound must both end between 3.85 and 3.95 s.
  Seconds(0.1);
  EXPECT_FALSE(display->activeSelf());
  EXPECT_FALSE(ClockLooping());
}

TEST_F(GamePlayScreenTest, ANewNoticeReplacesTheTextAndRestartsItsSecond) {
  StartLevel(3);
  auto* notice = ui()->notifyView.Get();
  ui()->ShowNotify("No Ads Available!");
  Seconds(0.5);
  ui()->ShowNotify("Not enough money");
  EXPECT_EQ(notice->text.Get()->text, "Not enough money");
  // This is 1.4 s after the first notice but 0.9 s after the second. A timer left over from the
  // first would have hidden the view at 1 s. The next wait reaches 1.1 s from the second start.
  Seconds(0.9);
  EXPECT_TRUE(notice->gameObject()->activeSelf()) << "1 s from its own start";
  Seconds(0.2);
  EXPECT_FALSE(notice->gameObject()->activeSelf());
}

TEST_F(GamePlayScreenTest, FloatingLabelTurnsItsTextTowardsTheCamera) {
  StartLevel(3);
  const engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  // Two places on opposite sides of x = 0 and at different heights, so the label has to work out
  // its turn from where it stands.
  for (const glm::vec3 at : {glm::vec3(4.0f, 2.0f, -6.9f), glm::vec3(-6.0f, 5.0f, -6.9f)}) {
    engine::GameObject* label = engine::GameObject::Create("NameLabel");
    label->AddComponent<FollowText>();
    label->transform()->SetPosition(at);
    // The component gets one frame to turn the label before the rotation is read.
    Frames(1);
    // A text is read from the side its back faces: the label's forward points away from the camera.
    const glm::vec3 forward = label->transform()->rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 toCamera = glm::normalize(camera->transform()->position() - at);
    // For unit vectors a dot product of -1 means exactly opposite directions; the tolerance allows
    // about 2.6 degrees.
    EXPECT_NEAR(glm::dot(forward, toCamera), -1.0f, 1e-3f);
  }
}

}  // namespace
