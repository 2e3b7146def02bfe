// The ten shipped main levels, each placed by the game as a player reaches it: a well-formed
// room (camera band in order, taller than a screen, every surface typed to match its tag and
// side, the hero with his model, the enemies inside the shaft), won by the autoplay bot at a
// fixed seed; and a stored level past the shipped ones.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "app/autoplay/AutoplayBot.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/HeroWorld.h"
#include "game/enemies/EnemyController.h"
#include "game/hero/PlayerController.h"
#include "game/hero/ReferenceENV.h"
#include "game/ui/MapView.h"
#include "tests/game/levels/LevelsWorld.h"

namespace levelstest {
namespace {

using Lumora::ENV_TYPE;
using Lumora::ReferenceENV;
using Lumora::Controller::PlayerController;
using Lumora::View::MapView;

/// The inner faces of a shaft's side walls (every main level is as wide as a phone shows).
constexpr float kShaftHalfWidth = 3.0f;
/// The visible height at the play plane on a 9:16 phone: a room must be taller than this.
constexpr float kScreenHeight = 11.0f;

class MainLevelTest : public LevelsWorld, public ::testing::WithParamInterface<int> {
 protected:
  // Places the level as the game does when the player reaches it (its tutorial room done).
  void PlaceLevel(int level) {
    StartGame("GamePlay");
    app::autoplay::AutoplayBot bot(runtime(), {});
    std::string error;
    ASSERT_TRUE(bot.LoadLevel(level, error)) << error;
    Seconds(0.2);  // the enemies register, the hero's model is loaded
  }
};

TEST_P(MainLevelTest, IsAWellFormedRoomTallerThanTheScreen) {
  PlaceLevel(GetParam());
  ASSERT_EQ(LoadedAsset(), "Levels/Level " + std::to_string(GetParam()));
  EXPECT_TRUE(errors.empty()) << errors.front();

  const MapView* view = MapView::Instance();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->isTutorial);
  EXPECT_FALSE(view->isPVP);
  ASSERT_TRUE(view->_cameraAnchorMinTrans.Get() && view->_cameraAnchorBottomTrans.Get() &&
              view->_cameraAnchorTopTrans.Get() && view->bg.Get());
  const float yMin = view->_cameraAnchorMinTrans.Get()->position().y;
  const float yBottom = view->_cameraAnchorBottomTrans.Get()->position().y;
  const float yTop = view->_cameraAnchorTopTrans.Get()->position().y;
  EXPECT_LT(yMin, yBottom);
  EXPECT_LT(yBottom, yTop);

  // Every surface says what it is, on the side it is.
  float ceiling = 0.0f;
  int grounds = 0, ceilings = 0, leftWalls = 0, rightWalls = 0;
  for (const engine::Collider* c : engine::FindObjectsOfType<engine::Collider>()) {
    const engine::GameObject* o = c->gameObject();
    const std::string tag = o->tag();
    if (tag != "Ground" && tag != "Wall" && tag != "Celing") continue;
    SCOPED_TRACE(o->name());
    const auto* env = o->GetComponent<ReferenceENV>();
    ASSERT_NE(env, nullptr);
    const glm::vec3 line = env->Line();
    if (tag == "Ground") {
      EXPECT_EQ(env->envType, ENV_TYPE::GROUND);
      EXPECT_GT(line.y, o->transform()->position().y);  // the line is the top
      ++grounds;
    } else if (tag == "Celing") {
      EXPECT_EQ(env->envType, ENV_TYPE::CELING);
      EXPECT_LT(line.y, o->transform()->position().y);  // the line is the underside
      ceiling = std::max(ceiling, line.y);
      ++ceilings;
    } else {
      const bool left = o->transform()->position().x < 0.0f;
      EXPECT_EQ(env->envType, left ? ENV_TYPE::WALL_LEFT : ENV_TYPE::WALL_RIGHT);
      EXPECT_NEAR(line.x, left ? -kShaftHalfWidth : kShaftHalfWidth, 1e-3f);
      ++(left ? leftWalls : rightWalls);
    }
  }
  EXPECT_GE(grounds, 2);  // the floor and at least one ledge
  EXPECT_GE(ceilings, 1);
  EXPECT_EQ(leftWalls, 1);
  EXPECT_EQ(rightWalls, 1);
  EXPECT_GT(ceiling, kScreenHeight);
  EXPECT_LT(yTop, ceiling);

  // The hero: the level's own, with the model loaded in front of his four parts.
  const PlayerController* hero = PlayerController::Instance();
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(view->_player.Get(), hero);
  const engine::Transform* node = hero->transform();
  ASSERT_EQ(node->childCount(), 5u);
  EXPECT_NE(node->children().front()->gameObject()->name().find("Player"), std::string::npos);
  EXPECT_EQ(hero->checkPoint.size(), 3u);
  EXPECT_NE(hero->trail.Get(), nullptr);

  // The enemies: registered, alive, standing inside the shaft and below its ceiling.
  ASSERT_GE(view->listEnemy.size(), 2u);
  EXPECT_EQ(Lumora::HeroWorld::CountEnemyAlive(), static_cast<int>(view->listEnemy.size()));
  for (const auto& ref : view->listEnemy) {
    const glm::vec3 p = ref.Get()->transform()->position();
    SCOPED_TRACE(ref.Get()->gameObject()->name());
    EXPECT_LT(std::abs(p.x), kShaftHalfWidth);
    EXPECT_GE(p.y, -0.01f);
    EXPECT_LT(p.y + 2.0f, ceiling);
  }
}

TEST_P(MainLevelTest, NoArmedEnemySeesTheHeroWhereHeStarts) {
  // Fair starts: the player gets to look around before anything swings or throws.
  PlaceLevel(GetParam());
  app::autoplay::AutoplayBot(runtime(), {}).EnterPlay();
  Seconds(1.0);
  const MapView* view = MapView::Instance();
  ASSERT_NE(view, nullptr);
  for (const auto& ref : view->listEnemy) {
    const auto* enemy = dynamic_cast<const Lumora::Controller::EnemyController*>(ref.Get());
    ASSERT_NE(enemy, nullptr);
    using Lumora::Controller::ENEMY_TYPE;
    if (enemy->type == ENEMY_TYPE::NO_WEAPON || enemy->type == ENEMY_TYPE::SHIELD) continue;
    EXPECT_EQ(enemy->state, 0) << enemy->gameObject()->name() << " has seen the hero at the start";
  }
  EXPECT_TRUE(PlayerController::Instance()->isStartGame);
  EXPECT_FALSE(PlayerController::isGameOver);
}

TEST_P(MainLevelTest, IsWonByTheBotAtAFixedSeed) {
  StartGame("GamePlay");
  app::autoplay::AutoplayBot bot(runtime(), {.attempts = 5, .seed = 1});
  const app::autoplay::LevelResult r = bot.PlayLevel(GetParam());
  EXPECT_TRUE(r.won) << r.end << " after " << r.attempts << " attempts";
  EXPECT_GE(r.enemies, 2);
  EXPECT_EQ(Lumora::HeroWorld::CountEnemyAlive(), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, MainLevelTest, ::testing::Range(1, 11),
                         [](const ::testing::TestParamInfo<int>& level) { return "Level" + std::to_string(level.param); });

class LevelPastTheShippedOnesTest : public LevelsWorld {};

TEST_F(LevelPastTheShippedOnesTest, PlaysLevelOneWithANoticeAndKeepsTheProgress) {
  Preset({{"LRX_LEVEL", 11}, {"LRX_PLAY_LEVEL", 11}, {"TUT_ROOM_1", 1}, {"TUT_ROOM_2", 1}, {"TUT_ROOM_3", 1}});
  StartGame("GamePlay");
  Frames(3);
  EXPECT_EQ(LoadedAsset(), "Levels/Level 1");
  EXPECT_TRUE(LogHas("Levels/Level 11"));
  EXPECT_NE(MapView::Instance(), nullptr);
  EXPECT_EQ(engine::Store::GetInt("LRX_LEVEL", 0), 11);
  EXPECT_EQ(engine::Store::GetInt("LRX_PLAY_LEVEL", 0), 11);
}

}  // namespace
}  // namespace levelstest
