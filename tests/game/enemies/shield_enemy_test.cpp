// The shield walker: patrol legs, the pause at the marks, freezing on sight, the shield.
#include "tests/game/enemies/EnemyWorld.h"

#include "engine/physics/Collider.h"
#include "game/enemies/ShieldEnemy.h"

namespace enemytest {
namespace {

using Lumora::Controller::ShieldEnemy;

float X(const engine::Component* c) { return c->transform()->position().x; }

TEST_F(EnemyWorld, AShortLegStillTakesTwoSecondsThenTheWalkerPausesAndTurns) {
  auto* walker = Enemy<ShieldEnemy>("Shield");
  ASSERT_NE(walker, nullptr);
  const float mark = X(walker->rightLimit.Get());
  walker->transform()->SetPosition({mark - 0.2f, 0.0f, -6.9f});
  walker->isMoveRight = true;
  walker->Move();
  GameSeconds(1.9);
  EXPECT_LT(X(walker), mark - 0.005f);
  GameSeconds(0.15);
  EXPECT_NEAR(X(walker), mark, 1e-3f);
  EXPECT_FALSE(walker->isMoveRight);
  GameSeconds(0.2);
  EXPECT_NEAR(X(walker), mark, 1e-3f) << "a pause at the mark";
  GameSeconds(0.5);
  EXPECT_LT(X(walker), mark - 0.05f) << "walking back towards the left mark";
}

TEST_F(EnemyWorld, TheWalkerFreezesWhileItSeesTheHeroAndWalksOnWhenHeLeaves) {
  StartPlay();
  auto* walker = Enemy<ShieldEnemy>("Shield");
  engine::Animator* anim = walker->animController->Anim();
  PlaceHero(X(walker) - 2.5f);
  ASSERT_GE(GameSecondsUntil([&] { return walker->state == 1; }, 0.5), 0.0);
  const float frozenAt = X(walker);
  EXPECT_EQ(anim->speed, 0.0f);
  GameSeconds(1.0);
  EXPECT_FLOAT_EQ(X(walker), frozenAt);
  EXPECT_LT(walker->transform()->localScale().z, 0.0f) << "the shield turned to the hero, behind its walk";
  PlaceHero(X(walker) - 15.0f);
  GameSeconds(0.5);
  EXPECT_EQ(walker->state, 0);
  EXPECT_EQ(anim->speed, 1.0f);
  EXPECT_NE(X(walker), frozenAt) << "patrolling again";
}

TEST_F(EnemyWorld, TheHeroBouncesOffTheShieldAndKillsTheWalkerFromBehind) {
  StartPlay();
  auto* walker = Enemy<ShieldEnemy>("Shield");
  // The flying hero, moved a little each frame along `dir` until `done`.
  auto fly = [&](float fromX, float dir, auto done) {
    PlaceHero(fromX);
    hero->direction = {dir, 0, 0};
    hero->gameObject()->SetLayer(engine::Physics::NameToLayer("PlayerMove"));
    for (int i = 0; i < 40 && !done(); ++i) {
      hero->transform()->SetPosition(hero->transform()->position() + glm::vec3(0.12f * dir, 0, 0));
      Frames(1);
    }
    return done();
  };
  // From the front (the walker faces +x): the shield throws him back.
  EXPECT_TRUE(fly(X(walker) + 3.0f, -1.0f,
                  [&] { return hero->IdleState() == Lumora::Controller::IDLE_STATE::TURN_BACK; }));
  EXPECT_TRUE(walker->isAlive);
  ASSERT_GE(GameSecondsUntil([&] { return hero->IdleState() != Lumora::Controller::IDLE_STATE::TURN_BACK; }, 3.0),
            0.0)
      << "the hero lands after the bounce";
  // From behind: the body takes the blow and the shield drops on its own.
  EXPECT_TRUE(fly(X(walker) - 3.0f, 1.0f, [&] { return !walker->isAlive; }));
  engine::Transform* shield = walker->shield.Get();
  EXPECT_EQ(shield->parent(), nullptr);
  EXPECT_EQ(shield->gameObject()->layer(), engine::Physics::NameToLayer("EnemyDie"));
  auto* shieldBody = shield->gameObject()->GetComponent<engine::Rigidbody>();
  ASSERT_NE(shieldBody, nullptr);
  EXPECT_FALSE(shield->gameObject()->GetComponent<engine::MeshCollider>()->isTrigger);
  const float y = shield->position().y;
  GameSeconds(0.1);
  EXPECT_NE(shield->position().y, y) << "the shield is a body of its own";
}

}  // namespace
}  // namespace enemytest
