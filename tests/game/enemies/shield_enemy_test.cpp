// The shield walker: patrol legs, the pause at the marks, freezing on sight, the shield.
#include "tests/game/enemies/EnemyWorld.h"

#include "engine/core/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/TouchSurface.h"
#include "game/enemies/ShieldEnemy.h"
#include "game/hero/ListenInput.h"

namespace enemytest {
namespace {

using Lumora::Controller::ShieldEnemy;

float X(const engine::Component* c) { return c->transform()->position().x; }

/// A wall standing `gap` metres behind `x` (to the right), as in a level: what a ray that
/// misses the walker would reach.
void WallRightOf(float x, float gap) {
  engine::GameObject* wall = engine::GameObject::Create("WallBehind");
  wall->SetTag("Wall");
  wall->SetLayer(engine::Physics::NameToLayer("Default"));
  wall->transform()->SetPosition({x + gap, 3.0f, -6.9f});
  wall->AddComponent<engine::BoxCollider>()->size = {0.5f, 8.0f, 4.0f};
}

/// The finger on the screen, through the input queue and the hero's input listener.
void Touch(engine::PointerEvent::Type type, glm::vec2 at) {
  engine::Runtime::Current().input().Queue({type, at});
}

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
  // From behind: the body takes the blow and the shield drops on its own. The walker turns its
  // shield to a hero it sees every half second, so the strike starts right after a turn.
  walker->countTime = 0.0f;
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

// Seen from either side the walker is a target: from behind the body, from the front through
// its shield (whose volumes the rays look past) — never the wall behind it.
TEST_F(EnemyWorld, TheHerosAimSelectsTheWalkerFromEitherSide) {
  auto* walker = Enemy<ShieldEnemy>("Shield");
  ASSERT_NE(walker, nullptr);
  StartPlay();
  Lumora::ListenInput::Instance()->gameObject()->AddComponent<engine::TouchSurface>();
  WallRightOf(X(walker), 4.0f);
  const glm::vec2 centre{540.0f, 960.0f};
  // The finger drags 200 px right of where it went down: the aim points along +x.
  for (const float facing : {1.0f, -1.0f}) {
    SCOPED_TRACE(facing > 0 ? "from behind" : "from the front");
    walker->transform()->SetLocalScale({1.0f, 1.0f, facing});
    PlaceHero(X(walker) - 3.0f);
    Frames(2);
    Touch(engine::PointerEvent::Type::DOWN, centre);
    Frames(1);
    Touch(engine::PointerEvent::Type::MOVE, centre + glm::vec2(200.0f, 0.0f));
    Frames(2);
    ASSERT_TRUE(hero->isInputDown);
    EXPECT_TRUE(hero->isAttack);
    EXPECT_EQ(hero->EnemyTarget(), walker->gameObject());
    EXPECT_LT(hero->hitPoint.x, X(walker)) << "the ray stops at the walker, short of the wall";
    Touch(engine::PointerEvent::Type::UP, centre + glm::vec2(200.0f, 0.0f));
    Frames(1);
    hero->transform()->SetPosition({X(walker) - 3.0f, 0.8f, -6.9f});
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace enemytest
