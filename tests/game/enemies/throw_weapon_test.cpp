// Thrown weapons: a throw that meets the standing hero kills him through its owner, one that
// meets the flying hero flies home and kills its owner (in the kill slow motion of the main
// game), a dead owner's weapon hurts nobody, the ahead check's slow motion, and the pool.
#include <algorithm>
#include <set>

#include <glm/geometric.hpp>

#include "game/core/GameData.h"
#include "game/enemies/EnemyAttack.h"
#include "tests/game/enemies/throw_world.h"

namespace throwtest {
namespace {

using Lumora::GameData;
using Lumora::POOL_TYPE;

// Drives real throwers and pooled weapons frame by frame and checks what a weapon does to the
// hero, its owner, the clock and the pool. The throw tests start from an enemy caught in its
// attack state, fire the release by hand, then step frames until a blow, a death or the weapon's
// deactivation. The ahead tests skip the thrower's hand: they take a weapon from the pool, kick it
// towards a living target and read the time scale. Time scale, mode flags and the hero's input
// state are shared, so the looped cases set or restore them between passes.
class Weapons : public ThrowWorld {
 protected:
  /// A thrower at x = 3 that has spotted the hero at (-2, 0.8) and begun its first attack.
  ThrowEnemy* Attacking() {
    ThrowEnemy* thrower = PlaceThrower("Thrower", 3.0f);
    StartPlay();
    // State 2 is the attack with the weapon still held; the next line turns a timed-out wait into
    // a reported failure.
    FramesUntil([&] { return thrower->state == 2; });
    EXPECT_EQ(thrower->state, 2);
    // Reading the sounds empties the record, so a test that asks later hears what followed the
    // start of the attack.
    Sounds();
    return thrower;
  }
  static bool Has(const std::vector<std::string>& sounds, const std::string& name) {
    return std::find(sounds.begin(), sounds.end(), name) != sounds.end();
  }
};

TEST_F(Weapons, AThrowThatMeetsTheStandingHeroKillsHimThroughItsOwnerWithBothSounds) {
  ThrowEnemy* thrower = Attacking();
  // Taken before the release, so the test keeps following this copy whatever the hand holds
  // afterwards.
  engine::Ref<engine::GameObject> weapon = thrower->WeaponInHand()->gameObject();
  Release(thrower);
  FramesUntil([&] { return !hero->blows.empty(); }, 60);

  ASSERT_EQ(hero->blows.size(), 1u);
  // The recorded blow carries the position handed to the hero's OnHit, so it tells the owner's
  // place from the weapon's place at contact.
  EXPECT_LT(glm::distance(hero->blows[0], thrower->transform()->position()), 1e-4f)
      << "the owner's HitPlayer strikes from the owner's place";
  // One snapshot serves both checks, because a second call to Sounds() would return an empty list.
  const auto sounds = Sounds();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Spike"), sounds.end());
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Slash"), sounds.end());
  EXPECT_EQ(thrower->state, 0) << "the thrower forgets the hero it hit";
  EXPECT_TRUE(thrower->isAlive);
  EXPECT_TRUE(weapon->activeSelf()) << "it flies on to the end of its path";
}

TEST_F(Weapons, AThrowWhoseOwnerDiedMeanwhileHurtsNobodyButStillSounds) {
  ThrowEnemy* thrower = Attacking();
  engine::Ref<engine::GameObject> weapon = thrower->WeaponInHand()->gameObject();
  Release(thrower);
  // The owner dies after letting go, so the weapon is already under way and has to find out at
  // contact that its owner is dead.
  thrower->OnHit(glm::vec3(0.0f), false);
  // Waiting for the weapon to go inactive, not for a blow, lets the empty list below cover the
  // complete flight.
  FramesUntil([&] { return !weapon->activeSelf(); });  // the whole path, through the hero
  EXPECT_TRUE(hero->blows.empty());
  const auto sounds = Sounds();
  EXPECT_TRUE(Has(sounds, "Spike"));
  EXPECT_TRUE(Has(sounds, "Slash"));
}

TEST_F(Weapons, AThrowThatMeetsTheFlyingHeroFliesHomeAndKillsItsOwner) {
  ThrowEnemy* thrower = Attacking();
  // The hero is put where he was when spotted; what changes is the layer, and it changes before
  // the release so the contact meets a flying hero.
  PlaceHero({-2.0f, 0.8f, -6.9f}, "PlayerMove");
  ThrowWeapon* thrown = thrower->WeaponInHand();
  engine::Ref<engine::GameObject> weapon = thrown->gameObject();
  Release(thrower);

  const int frames = FramesUntil([&] { return !thrower->isAlive; }, 120);
  // FramesUntil gives back the frames it ran, so reaching the limit of 120 means the death never
  // came.
  ASSERT_LT(frames, 120) << "the thrower never died";
  EXPECT_TRUE(thrown->enemyAttack->isBack);
  EXPECT_TRUE(hero->blows.empty()) << "a knocked-back weapon ignores the hero";
  EXPECT_TRUE(Has(Sounds(), "Spike"));
  EXPECT_FALSE(weapon->activeSelf()) << "back in its pool at home";
}

// One row of the slow-motion table: heroAiming goes to the hero's isInputDown, mainMode to the
// mode flag, and the two floats are the time scales expected before and after the weapon turns
// away.
struct Ahead {
  const char* label;
  bool heroAiming;
  bool mainMode;
  float whileAhead;
  float afterwards;
};

TEST_F(Weapons, AKickedWeaponSlowsTimeWhileALiveEnemyLiesAheadAndGivesItBack) {
  const float slow = GameData::SlowKillEnemyFactor();
  const Ahead cases[] = {
      {"main game", false, true, slow, 1.0f},
      {"hero aiming", true, true, slow, slow},
      {"Christmas", false, false, 1.0f, 1.0f},
  };
  float x = 3.0f;
  for (const Ahead& c : cases) {
    SCOPED_TRACE(c.label);
    Lumora::ModeFlags::MainMode = c.mainMode;
    // The aiming case ends with time still slowed, so without this reset the Christmas case would
    // start slow and miss its expected 1.
    engine::Time::SetTimeScale(1.0f);
    ThrowEnemy* target = PlaceThrower(std::string("Target") + c.label, x);
    engine::Transform* node = Lumora::ControlPool::Instance()->CreatePoolByType(
        static_cast<engine::Transform*>(nullptr), POOL_TYPE::AXE);
    ASSERT_NE(node, nullptr);
    auto* weapon = node->GetComponent<ThrowWeapon>();
    // Two units to the left of the target and one above its root, so a kick along +x has it ahead
    // and a kick along -x has it behind.
    node->SetPosition(target->transform()->position() + glm::vec3(-2.0f, 1.0f, 0.0f));
    weapon->OnKick({1.0f, 0.0f, 0.0f});
    hero->isInputDown = c.heroAiming;
    Frames(1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), c.whileAhead);
    // Outside the main mode the table fixes the time scale alone and leaves the noted enemy
    // unchecked.
    if (c.mainMode) {
      EXPECT_EQ(weapon->enemyAboutAttack.Get(), target->gameObject());
    }

    weapon->OnKick({-1.0f, 0.0f, 0.0f});  // turned away: no live enemy ahead any more
    Frames(1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), c.afterwards);
    EXPECT_EQ(weapon->enemyAboutAttack.Get(), nullptr);
    Lumora::ControlPool::Instance()->Remove(node);
    hero->isInputDown = false;
    // Earlier targets stay alive in the room, so the cases are spread out: the second weapon
    // starts at 9 - 2 = 7, two units from its own target but four from the one at 3, which the
    // turned-away check must not pick up.
    x += 6.0f;
  }
}

TEST_F(Weapons, AWeaponPooledWhileItHeldTimeSlowedGivesTheTimeBack) {
  ThrowEnemy* target = PlaceThrower("Target", 3.0f);
  engine::Transform* node =
      Lumora::ControlPool::Instance()->CreatePoolByType(static_cast<engine::Transform*>(nullptr), POOL_TYPE::DYNAMIC);
  node->SetPosition(target->transform()->position() + glm::vec3(-2.0f, 1.0f, 0.0f));
  node->GetComponent<ThrowWeapon>()->OnKick({1.0f, 0.0f, 0.0f});
  Frames(1);
  ASSERT_FLOAT_EQ(engine::Time::TimeScale(), GameData::SlowKillEnemyFactor());
  Lumora::ControlPool::Instance()->Remove(node);
  // No frame runs between the removal and this check, so the time has to be given back inside the
  // Remove call itself, fixed step included.
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), 0.02f);
}

TEST_F(Weapons, ThrownWeaponsGoBackToTheirPoolAndComeBackAsTheNextWeaponInHand) {
  ThrowEnemy* thrower = Attacking();
  // From now on no contact counts, and the thrower keeps throwing whatever the hero does.
  PlayerController::isGameOver = true;
  thrower->autoAttack = true;
  // Identities of the copies seen in the hand; a set, so a copy that comes round again counts
  // once.
  std::set<uint64_t> copies;
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    // Round 0 uses the attack that Attacking() already began; later rounds have to wait for a new
    // one.
    if (round > 0) {
      float last = thrower->countTime;
      FramesUntil([&] {
        // A new attack shows as countTime dropping below its previous reading, for example from
        // 1.9 to 0. The last reading is therefore renewed on every call.
        const bool attacked = thrower->countTime < last;
        last = thrower->countTime;
        return attacked;
      });
    }
    ThrowWeapon* weapon = thrower->WeaponInHand();
    ASSERT_NE(weapon, nullptr) << "re-armed before the next attack";
    const engine::ObjectId id = weapon->gameObject()->Id();
    // Index in the high half and generation in the low half: a slot reused by a new object has
    // another generation and counts as another copy.
    copies.insert((uint64_t{id.index} << 32) | id.generation);
    EXPECT_FALSE(weapon->enemyAttack->isAttack) << "harmless again in the hand";
    EXPECT_FALSE(weapon->enemyAttack->trail->activeSelf());
    EXPECT_NEAR(weapon->transform()->localScale().x, 1.0f, 1e-5f) << "at its hand size";
    engine::Ref<engine::GameObject> node = weapon->gameObject();
    Release(thrower);
    // The round ends once the weapon is pooled, so the next round can be handed the same copy.
    FramesUntil([&] { return !node->activeSelf(); });
    EXPECT_FALSE(node->activeSelf());
  }
  EXPECT_LE(copies.size(), 2u) << "the two copies the pool made up front serve every throw";
  // Counted right after the last return, before the thrower takes a weapon again; a re-arm in
  // between would leave one.
  EXPECT_EQ(Waiting(POOL_TYPE::DYNAMIC), 2) << "both wait in the pool until the re-arm";
}

}  // namespace
}  // namespace throwtest
