// Spotting, the melee timer, autoAttack, sword blows on the hero and explosions.
#include "tests/game/enemies/EnemyWorld.h"

#include "engine/core/Find.h"
#include "engine/physics/Collider.h"
#include "game/core/GameData.h"
#include "game/enemies/EnemyAttack.h"
#include "game/enemies/ExplosionView.h"
#include "game/services/pools/ControlPool.h"

namespace enemytest {
namespace {

using Lumora::GameData;

// World x of the Sword enemy. The tests place the hero by offsets from it, so kSwordX - 3 puts him
// at x 7, to the enemy's left.
constexpr float kSwordX = 10.0f;

TEST_F(EnemyWorld, SwordAttacksAfterTheStartDelayThenEveryIntervalAndForgetsOnExit) {
  StartPlay();
  EnemyController* sword = Enemy("Sword");
  // Within sight, out of the blade's reach.
  PlaceHero(kSwordX - 3.0f);
  // State 1 is an enemy that has spotted the hero, state 0 one that is unaware. GameSecondsUntil
  // gives -1 when the condition never held, so a result of 0 or more means it happened in time.
  ASSERT_GE(GameSecondsUntil([&] { return sword->state == 1; }, 0.5), 0.0) << "spotted";
  EXPECT_GT(hero->transform()->position().x, sword->transform()->position().x - 3.5f);
  EXPECT_LT(sword->transform()->localScale().z, 0.0f) << "turned to the hero on his left";
  const double first = GameSecondsUntil([&] { return Attacking(sword); }, 3.0);
  // The clock starts at the frame of spotting, because the wait above ended there. The tolerance
  // of 0.05 s is three frames at 60 per second.
  EXPECT_NEAR(first, GameData::TimeStartAttackMelee(), 0.05);
  const double swing = GameSecondsUntil([&] { return !Attacking(sword); }, 3.0);
  const double rest = GameSecondsUntil([&] { return Attacking(sword); }, 5.0);
  // Each wait starts where the previous one ended, so swing + rest runs from the start of one
  // swing to the start of the next. The interval therefore includes the swing itself.
  EXPECT_NEAR(swing + rest, GameData::TimeDistanceAttackMelee(), 0.05) << "the next swing, from the last";

  // Out of sight and back: the full start delay again.
  PlaceHero(kSwordX - 12.0f);
  ASSERT_GE(GameSecondsUntil([&] { return sword->state == 0; }, 0.5), 0.0);
  // Losing sight drops the time already counted towards a swing. If it were kept, the return below
  // would be answered early.
  EXPECT_EQ(sword->countTime, 0.0f);
  GameSeconds(2.0);
  PlaceHero(kSwordX - 3.0f);
  ASSERT_GE(GameSecondsUntil([&] { return sword->state == 1; }, 0.5), 0.0);
  // Waits out a swing that might still be playing. Without this the next wait could return 0 at
  // once and measure nothing.
  ASSERT_GE(GameSecondsUntil([&] { return !Attacking(sword); }, 3.0), 0.0);
  EXPECT_NEAR(GameSecondsUntil([&] { return Attacking(sword); }, 3.0), GameData::TimeStartAttackMelee(), 0.05);
  EXPECT_FALSE(PlayerController::isGameOver);
}

struct FarCase {
  const char* name;
  bool autoAttack;
  bool keepsAttacking;
};

// Runs the same scene with autoAttack on and off. The sight volume is enlarged so that leaving it
// cannot explain a difference between the two.
class FarHeroTest : public EnemyWorld, public ::testing::WithParamInterface<FarCase> {};

TEST_P(FarHeroTest, AutoAttackNeverDropsTheHeroForDistance) {
  const FarCase c = GetParam();
  StartPlay();
  EnemyController* sword = Enemy("Sword");
  sword->autoAttack = c.autoAttack;
  // A sight volume that holds the whole room: only the distance can drop the hero.
  sword->seeCollider->GetComponent<engine::BoxCollider>()->size = {4, 4, 80};
  PlaceHero(kSwordX - 3.0f);
  ASSERT_GE(GameSecondsUntil([&] { return sword->state == 1; }, 0.5), 0.0);
  // He is moved to x -15 right after being spotted, before the start delay has run out, so a swing
  // seen from here on began with the hero 25 m away.
  PlaceHero(kSwordX - 25.0f);
  const double attack = GameSecondsUntil([&] { return Attacking(sword); }, 4.0);
  // A wait without a swing gives -1, so attack >= 0 reads as "he attacked within 4 s".
  EXPECT_EQ(attack >= 0.0, c.keepsAttacking);
  EXPECT_EQ(sword->state != 0, c.keepsAttacking);
}

INSTANTIATE_TEST_SUITE_P(Sight, FarHeroTest,
                         ::testing::Values(FarCase{"AutoAttack", true, true}, FarCase{"Normal", false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(EnemyWorld, TheSwingKillsAHeroWithinReachThroughItsOwner) {
  StartPlay();
  EnemyController* sword = Enemy("Sword");
  // At 1.1 m the hero is inside the blade's reach, unlike the 3 m used where the swings must miss
  // him.
  PlaceHero(kSwordX - 1.1f);
  ASSERT_GE(GameSecondsUntil([&] { return Attacking(sword); }, 2.0), 0.0)
      << "state " << sword->state << " gameOver " << PlayerController::isGameOver << " hero at "
      << hero->transform()->position().x;
  auto* blade = Named("Enemies/Sword")->GetComponentInChildren<Lumora::Controller::EnemyAttack>();
  ASSERT_NE(blade, nullptr);
  EXPECT_EQ(blade->enemy.Get(), sword) << "the level names the sword's owner";
  EXPECT_GE(GameSecondsUntil([] { return PlayerController::isGameOver; }, 1.0), 0.0) << "cut down";
  EXPECT_EQ(sword->state, 0) << "HitPlayer: the enemy is unaware again";
}

TEST_F(EnemyWorld, ADeadSwordsmanNeverSwings) {
  StartPlay();
  EnemyController* sword = Enemy("Sword");
  PlaceHero(kSwordX - 3.0f);
  ASSERT_GE(GameSecondsUntil([&] { return sword->state == 1; }, 0.5), 0.0);
  // With autoAttack on, distance no longer makes the enemy drop the hero, which leaves its death
  // as the reason for the missing swing.
  sword->autoAttack = true;
  sword->OnHit({-1, 0, 0}, false);
  // Here the negative result is the pass: three seconds of game time went by without a swing.
  EXPECT_LT(GameSecondsUntil([&] { return Attacking(sword); }, 3.0), 0.0);
}

/// An explosion from the pool at `at`.
Lumora::ExplosionView* Explode(glm::vec3 at) {
  engine::Transform* fx = Lumora::ControlPool::Instance()->CreatePoolByType(
      static_cast<engine::Transform*>(nullptr), Lumora::POOL_TYPE::EXPLOSION);
  fx->SetParent(nullptr);
  fx->SetPosition(at);
  return fx->gameObject()->GetComponent<Lumora::ExplosionView>();
}

TEST_F(EnemyWorld, AnExplosionHurtsForATenthOfASecondThenGoesBackToItsPool) {
  StartPlay();
  Lumora::ExplosionView* early = Explode(hero->transform()->position());
  ASSERT_NE(early, nullptr);
  EXPECT_EQ(early->gameObject()->layer(), engine::Physics::NameToLayer("EnemyAttack"));
  // The checks at 0.05 s and 0.15 s lie on either side of the 0.1 s for which the blast is
  // harmful. The layer is what shows the change: EnemyAttack before, TransparentFX after.
  GameSeconds(0.05);
  EXPECT_TRUE(PlayerController::isGameOver) << "the hero inside it dies";
  GameSeconds(0.1);
  EXPECT_EQ(early->gameObject()->layer(), engine::Physics::NameToLayer("TransparentFX"));
  GameSeconds(0.5);
  EXPECT_FALSE(early->gameObject()->activeSelf()) << "back in the pool";
}

TEST_F(EnemyWorld, ASpentExplosionLeavesTheHeroAlone) {
  StartPlay();
  // Six metres to the side keeps the hero out of the blast while it can still hurt.
  Lumora::ExplosionView* fx = Explode(hero->transform()->position() + glm::vec3(6, 0, 0));
  GameSeconds(0.15);
  // At 0.15 s the harmful tenth is over, so he now steps into a spent explosion.
  PlaceHero(fx->transform()->position().x);
  GameSeconds(0.2);
  EXPECT_FALSE(PlayerController::isGameOver);
}

TEST_F(EnemyWorld, AnExplosionAimedAtAnEnemyKillsItAFifthOfASecondLater) {
  StartPlay();
  EnemyController* target = Enemy("Unarmed");
  Lumora::ExplosionView* fx = Explode(target->transform()->position() + glm::vec3(0, 1, 0));
  // The hit is reported directly instead of through a contact, which fixes the moment from which
  // the delay counts. The checks at 0.15 s and 0.25 s enclose the expected 0.2 s.
  fx->OnHitEnemy(target, {-1, 0, 0});
  GameSeconds(0.15);
  EXPECT_TRUE(target->isAlive);
  GameSeconds(0.1);
  EXPECT_FALSE(target->isAlive);
  EXPECT_TRUE(Enemy("Sword")->isAlive) << "an explosion has no blast of its own";
}

}  // namespace
}  // namespace enemytest
