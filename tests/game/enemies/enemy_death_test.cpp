// Blows, barrels, the death look and the hiding of a dead enemy.
#include "tests/game/enemies/EnemyWorld.h"

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/enemies/EnemyBarriel.h"
#include "game/hero/RagdollView.h"

namespace enemytest {
namespace {

TEST_F(EnemyWorld, EveryKindLoadsAndRegisters) {
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  auto* map = Lumora::View::MapView::Instance();
  EXPECT_EQ(map->CountEnemyAlive(), 5);
  for (const char* name : {"Unarmed", "Sword", "Barrel", "Shield", "Thrower"}) {
    EnemyController* e = Enemy(name);
    ASSERT_NE(e, nullptr) << name;
    EXPECT_NE(e->animController.Get(), nullptr) << name;
    EXPECT_NE(e->mesh.Get(), nullptr) << name;
    EXPECT_NE(e->gameObject()->GetComponentInChildren<RagdollView>(), nullptr) << name;
    EXPECT_FALSE(e->seeCollider->activeSelf()) << name << ": the sight wakes when play starts";
  }
}

struct BlowCase {
  const char* name;
  glm::vec3 direction;
  float shownUntil;  // seconds after the blow the enemy is still there
  float hiddenBy;    // ... and gone
  // Sign of the x velocity the ragdoll should get: +1 to the right, -1 to the left. A blow without
  // direction also flings it to the right.
  float ragdollSide;
};

class DeathTest : public EnemyWorld, public ::testing::WithParamInterface<BlowCase> {};

// The waits add up from the moment of the blow. For Undirected they are 0.1 + 0.4 = 0.5 s, then
// 0.4 more to 0.9 s (still shown), then 0.15 more to 1.05 s (hidden).
TEST_P(DeathTest, RagdollSideGreyFadeAndHiding) {
  const BlowCase c = GetParam();
  StartPlay();
  EnemyController* e = Enemy("Unarmed");
  e->OnHit(c.direction, false);
  EXPECT_FALSE(e->isAlive);
  EXPECT_EQ(Lumora::View::MapView::Instance()->CountEnemyAlive(), 4);
  GameSeconds(0.1);
  auto* limp = e->gameObject()->GetComponentInChildren<RagdollView>();
  ASSERT_NE(limp, nullptr);
  ASSERT_FALSE(limp->rigidbodies.empty());
  // Multiplying by the side lets one check serve both directions: a velocity of -2 with side -1
  // gives 2, which passes, while a body flung the wrong way gives a negative number.
  EXPECT_GT(limp->rigidbodies.front()->velocity().x * c.ragdollSide, 1.0f) << "flung to the blow's side";
  ASSERT_NE(e->enemyMar, nullptr);
  EXPECT_EQ(e->enemyMar->assetPath(), "Material/EnemyDie0");
  GameSeconds(0.4);
  // Half a second after the blow the fade to grey has to be complete.
  EXPECT_NEAR(e->enemyMar->GetFloat("_GrayFactor"), 1.0f, 1e-4f);
  GameSeconds(c.shownUntil - 0.5);
  EXPECT_TRUE(e->gameObject()->activeSelf());
  GameSeconds(c.hiddenBy - c.shownUntil);
  EXPECT_FALSE(e->gameObject()->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Blows, DeathTest,
                         ::testing::Values(BlowCase{"Undirected", {0, 0, 0}, 0.9f, 1.05f, 1.0f},
                                           BlowCase{"FromTheRight", {-1, 0, 0}, 9.9f, 10.05f, -1.0f},
                                           BlowCase{"FromTheLeft", {1, 0.3f, 0}, 9.9f, 10.05f, 1.0f}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(EnemyWorld, ASecondBlowOnTheDeadChangesNothing) {
  EnemyController* e = Enemy("Unarmed");
  e->OnHit({1, 0, 0}, true);
  // Kept for comparison: a second blow that was handled again could swap the material or restart
  // the fade on another one.
  auto material = e->enemyMar;
  GameSeconds(0.3);
  e->OnHit({-1, 0, 0}, true);
  EXPECT_EQ(e->enemyMar, material);
  // This is 10.05 s after the first blow but only 9.75 s after the second. Had the second one
  // restarted the delay, the body would still be shown.
  GameSeconds(9.75);
  EXPECT_FALSE(e->gameObject()->activeSelf()) << "hidden 10 s after the first blow, not the second";
}

struct BarrelCase {
  const char* name;
  bool isPlayer;
  // Only a blow from the hero's own body throws him back; the same blow from a crate bursts the
  // barrel and leaves him as he was.
  bool heroBounces;
};

class BarrelTest : public EnemyWorld, public ::testing::WithParamInterface<BarrelCase> {};

TEST_P(BarrelTest, TheFirstBlowBurstsTheBarrelTheSecondKills) {
  const BarrelCase c = GetParam();
  EnemyController* e = Enemy("Barrel");
  auto* barrel = Named("Enemies/Barrel/Barrel")->GetComponent<Lumora::Controller::EnemyBarriel>();
  ASSERT_TRUE(e->isHasBarriel);
  PlaceHero(17.0f);
  Frames(1);
  e->OnHit({1, 0, 0}, c.isPlayer);
  // Read before another frame runs, so the bounce has to be set inside OnHit itself.
  EXPECT_EQ(hero->IdleState() == Lumora::Controller::IDLE_STATE::TURN_BACK, c.heroBounces);
  Frames(2);
  EXPECT_TRUE(e->isAlive);
  EXPECT_FALSE(e->isHasBarriel);
  EXPECT_TRUE(barrel->IsBroken());
  // Bursting swaps two children: the whole barrel is hidden and its loose staves are shown.
  EXPECT_FALSE(barrel->armor->activeSelf());
  EXPECT_TRUE(barrel->content->activeSelf());
  e->OnHit({1, 0, 0}, c.isPlayer);
  EXPECT_FALSE(e->isAlive);
  GameSeconds(10.1);
  EXPECT_FALSE(barrel->gameObject()->activeSelf()) << "the staves are cleared";
}

INSTANTIATE_TEST_SUITE_P(Blows, BarrelTest,
                         ::testing::Values(BarrelCase{"HeroBody", true, true}, BarrelCase{"Crate", false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace enemytest

namespace enemytest {
namespace {

// A starting rotation and z scale as a level might give them, with the side the enemy should then
// face.
struct FacingCase {
  const char* name;
  float rotationY;
  float scaleZ;
  float facing;  // +1 right, -1 left
};

class FacingTest : public EnemyWorld, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(FacingTest, ALevelMayTurnAnEnemyWithTheScaleOrARotation) {
  const FacingCase c = GetParam();
  auto placed = engine::SceneLoader::Instantiate("Prefabs/Enemies/Unarmed");
  ASSERT_TRUE(placed) << placed.error();
  engine::Transform* t = (*placed)->transform();
  t->SetLocalEulerAngles({0, c.rotationY, 0});
  t->SetLocalScale({1, 1, c.scaleZ});
  Frames(1);
  // After one frame the rotation is 90 whatever it was before, and the facing lives in the sign of
  // the z scale alone. RotatedLeft, for example, goes from 180 with scale 1 to 90 with scale -1.
  EXPECT_NEAR(t->localEulerAngles().y, 90.0f, 0.01f);
  EXPECT_EQ(t->localScale().z, c.facing);
  // The rotation carries no scale, so the sign has to be put into the vector by hand. Turning by
  // 90 about y takes +z to +x, and a z scale of -1 therefore gives -x.
  const glm::vec3 forward = t->rotation() * glm::vec3(0, 0, t->localScale().z);
  EXPECT_NEAR(forward.x, c.facing, 1e-3f) << "the model looks that way";
}

INSTANTIATE_TEST_SUITE_P(Levels, FacingTest,
                         ::testing::Values(FacingCase{"PrefabRight", 90, 1, 1}, FacingCase{"ScaleLeft", 90, -1, -1},
                                           FacingCase{"RotatedLeft", 180, 1, -1}, FacingCase{"Unturned", 0, 1, 1},
                                           FacingCase{"TurnedRoundLeft", 270, 1, -1}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace enemytest
