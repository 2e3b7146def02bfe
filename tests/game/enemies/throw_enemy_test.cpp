// Throwers: arming by kind, the re-arm and a death that cancels it, the tutorial thrower's one
// throw, the overshooting timed path with its spin, exploding throwers and the barrel.
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Find.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameData.h"
#include "game/enemies/EnemyAttack.h"
#include "game/enemies/EnemyBarriel.h"
#include "game/enemies/ExplosionView.h"
#include "tests/game/enemies/throw_world.h"

// Registers the test hero as a component with PlayerController as its base. It stands outside the
// namespace, so the type is written with its full name.
LUMORA_COMPONENT(throwtest::SpyHero, SpyHero) { t.Base<Lumora::Controller::PlayerController>(); }

namespace throwtest {
namespace {

using Lumora::GameData;
using Lumora::POOL_TYPE;

// Most tests here follow one order: place the thrower, start play, wait for the attack, move the
// hero, then release the weapon. The throw aims at the place recorded when the attack began, so
// moving the hero afterwards clears him from the path without changing it.
class Throwers : public ThrowWorld {
 protected:
  /// Play until `thrower` has begun its first attack (the hero's place is recorded then).
  void UntilAttack(ThrowEnemy* thrower) {
    // State 2 is the attack. The limit of 600 frames is 10 s at 60 per second. A failed ASSERT
    // leaves only this helper, and the calling test goes on.
    const int frames = FramesUntil([&] { return thrower->state == 2; });
    ASSERT_LT(frames, 600) << thrower->name() << " never attacked";
  }
  /// The weapon in the hand, released; the frames of its flight until it is back in its pool
  /// (or stops moving), with its last position in flight.
  struct Flight {
    int frames = 0;
    glm::vec3 end{0.0f};
    bool pooled = false;
  };
  Flight Throw(ThrowEnemy* thrower) {
    ThrowWeapon* weapon = thrower->WeaponInHand();
    EXPECT_NE(weapon, nullptr);
    if (!weapon) return {};
    engine::Ref<engine::GameObject> node = weapon->gameObject();
    Release(thrower);
    Flight flight;
    glm::vec3 last = node->transform()->position();
    for (; flight.frames < 600; ++flight.frames) {
      Frames(1);
      if (!node->activeSelf()) {
        flight.pooled = true;
        break;
      }
      const glm::vec3 now = node->transform()->position();
      if (glm::distance(now, last) < 1e-6f && flight.frames > 0) break;
      last = now;
    }
    flight.end = last;
    return flight;
  }
};

TEST_F(Throwers, ADynamicThrowerHoldsItsKnifeFromTheStartAndABoxThrowerTakesItsAxeWhenItAttacks) {
  ThrowEnemy* dynamic = PlaceThrower("Dynamic", 3.0f);
  // The overrides change the kind and the pool together; a thrower placed without them is of the
  // DYNAMIC kind.
  ThrowEnemy* box = PlaceThrower("Box", 4.0f, {{"kind", "BOX"}, {"weaponPool", "AXE"}});

  ThrowWeapon* knife = dynamic->WeaponInHand();
  ASSERT_NE(knife, nullptr);
  // The weapons are told apart by a child node: the knife has Item/Blade, the axe Item/Head.
  EXPECT_NE(knife->transform()->Find("Item/Blade"), nullptr) << "a knife from the DYNAMIC pool";
  EXPECT_EQ(knife->transform()->parent(), dynamic->contentWeapon.Get());
  EXPECT_NEAR(glm::length(knife->transform()->localPosition()), 0.0f, 1e-6f);
  EXPECT_FALSE(knife->enemyAttack->isAttack) << "harmless in the hand";
  EXPECT_EQ(knife->enemyAttack->enemy.Get(), dynamic);
  // A box thrower's hand stays empty until it attacks, so null is the right answer here.
  EXPECT_EQ(box->WeaponInHand(), nullptr);

  StartPlay();
  UntilAttack(box);
  ThrowWeapon* axe = box->WeaponInHand();
  ASSERT_NE(axe, nullptr);
  EXPECT_NE(axe->transform()->Find("Item/Head"), nullptr) << "an axe from the AXE pool";
  EXPECT_EQ(axe->enemyAttack->enemy.Get(), box);
}

TEST_F(Throwers, AThrowerReArmsOneAndAHalfSecondsAfterItsAttackUnlessItDiedFirst) {
  ThrowEnemy* living = PlaceThrower("Living", 3.0f);
  // With the hero at x -1, the throwers at 3 and -5 are both 4 m away. Equal distances let them
  // spot him together, so one clock serves both.
  ThrowEnemy* doomed = PlaceThrower("Doomed", -5.0f);
  PlaceHero({-1.0f, 6.0f, -6.9f});  // out of sight until both are placed
  StartPlay();
  PlaceHero({-1.0f, 0.8f, -6.9f});
  UntilAttack(living);
  // UntilAttack waited for the living one only, so the other's state has to be checked before the
  // two are compared.
  ASSERT_EQ(doomed->state, 2) << "both spotted him in the same frame";
  PlaceHero({-1.0f, 6.0f, -6.9f});  // out of both throws' way
  const double attackedAt = engine::Time::TimeSinceStart();
  Release(living);
  Release(doomed);
  // The blow falls after the attack, when the re-arm is already pending, so the test covers a
  // death that cancels it rather than one that prevents the throw.
  doomed->OnHit(glm::vec3(0.0f), false);  // the kill's slow motion: the delay counts game time
  EXPECT_EQ(living->WeaponInHand(), nullptr);

  // The waits to 1.45 s and 1.55 s enclose the 1.5 s delay. They read the game clock because slow
  // motion makes a frame worth less game time, so a fixed number of frames would end too early.
  FramesUntil([&] { return engine::Time::TimeSinceStart() - attackedAt >= 1.45; });
  EXPECT_EQ(living->WeaponInHand(), nullptr) << "not before 1.5 s";
  FramesUntil([&] { return engine::Time::TimeSinceStart() - attackedAt >= 1.55; });
  EXPECT_NE(living->WeaponInHand(), nullptr);
  EXPECT_EQ(doomed->WeaponInHand(), nullptr) << "a dead thrower stays unarmed";
}

TEST_F(Throwers, TheTutorialThrowerThrowsOnceAtItsMarkAndTheWeaponStaysWhereItDrifts) {
  PlaceHero({0.0f, 0.8f, -6.9f});
  // attackTutorial goes from 1 to 2 when the single throw begins, and the wait below relies on
  // that change.
  ThrowEnemy* tutor = PlaceThrower("Tutor", 3.0f, {{"isTutorial", true}, {"attackTutorial", 1}});
  engine::Transform* end = engine::GameObject::Find("Level/Tutorial/End")->transform();
  engine::Transform* rest = engine::GameObject::Find("Level/Tutorial/Rest")->transform();
  // The order matters: the first entry is where the throw lands, the second is where the weapon
  // drifts afterwards and stays.
  tutor->posAttackTutorial = {end, rest};

  // Before play: a tutorial enemy is awake at once, and its head start makes it attack on
  // the first frame after it spotted the hero.
  const int frames = FramesUntil([&] { return tutor->attackTutorial == 2; }, 120);
  EXPECT_LE(frames, 2);
  EXPECT_EQ(tutor->state, 2);

  ThrowWeapon* weapon = tutor->WeaponInHand();
  ASSERT_NE(weapon, nullptr);
  engine::Ref<engine::GameObject> node = weapon->gameObject();
  // The flight time comes from the distance to the hero's recorded place, although the weapon
  // flies to the mark. A mark nearer or farther than the hero changes the speed, not the duration.
  const float timeMove = glm::distance(tutor->transform()->position(), tutor->playerPos) / GameData::WeaponSpeedFly();
  Release(tutor);
  // Rounded up with one frame to spare: 0.51 s is 30.6 frames, which gives 31 + 1 = 32, so the
  // weapon has arrived when its position is read.
  Frames(static_cast<int>(std::ceil(timeMove * 60.0f)) + 1);
  EXPECT_LT(glm::distance(node->transform()->position(), end->position()), 0.2f) << "thrown at the mark, not the hero";

  // The hero comes to a new place in sight. A second attack would record x -1, while the last
  // check expects playerPos to be still at x 0.
  PlaceHero({-1.0f, 0.8f, -6.9f});
  // 330 frames, enough for the drift to end and for a return to the pool to show if there were
  // one.
  Frames(static_cast<int>(5.5f * 60));
  ASSERT_TRUE(node->activeSelf()) << "the tutorial weapon does not go back to its pool";
  EXPECT_LT(glm::distance(node->transform()->position(), rest->position()), 1e-3f);
  EXPECT_TRUE(hero->blows.empty());
  EXPECT_EQ(tutor->attackTutorial, 2);
  EXPECT_LT(glm::distance(tutor->playerPos, glm::vec3(0.0f, 0.8f, -6.9f)), 1e-4f)
      << "no second attack recorded the hero's new place";
}

struct Side {
  const char* label;
  float heroX;
  float spin;  // sign of the spin's angle: the facing's z scale over its x scale, times -1
};

TEST_F(Throwers, AThrowOvershootsTheHerosPlaceOnATimedStraightPathAndSpinsWithTheFacing) {
  // The throwers stand at x 2 and x 3, so a hero at -2 is to the left of the first and one at 7 to
  // the right of the second.
  const Side sides[] = {{"hero to the left", -2.0f, +1.0f}, {"hero to the right", 7.0f, -1.0f}};
  float x = 2.0f;
  for (const Side& side : sides) {
    SCOPED_TRACE(side.label);
    PlaceHero({side.heroX, 0.8f, -6.9f});
    ThrowEnemy* thrower = PlaceThrower(std::string("Thrower") + (side.spin > 0 ? "L" : "R"), x);
    x += 1.0f;
    StartPlay();
    UntilAttack(thrower);
    const glm::vec3 recorded = thrower->playerPos;
    EXPECT_LT(glm::distance(recorded, glm::vec3(side.heroX, 0.8f, -6.9f)), 1e-4f);
    PlaceHero({side.heroX, 9.0f, -6.9f});  // clear of the throw

    const glm::vec3 from = thrower->transform()->position();
    // The end of the path lies beyond the hero on the same line. From x 2 towards a hero at x -2
    // the direction is roughly -x, so the weapon ends DistanBonusWeaponFly past -2.
    const glm::vec3 target = recorded + glm::normalize(recorded - from) * GameData::DistanBonusWeaponFly();
    // The time is taken from the distance to the hero, without the bonus. The longer path is flown
    // in that same time, so the weapon moves somewhat faster than WeaponSpeedFly.
    const float seconds = glm::distance(from, recorded) / GameData::WeaponSpeedFly();
    ThrowWeapon* weapon = thrower->WeaponInHand();
    ASSERT_NE(weapon, nullptr);
    engine::Transform* item = weapon->item.Get();
    Release(thrower);
    EXPECT_EQ(weapon->transform()->parent(), nullptr) << "in world space";
    EXPECT_NEAR(weapon->transform()->localScale().x, GameData::ScaleThrowWeaponFactor(), 1e-5f);
    EXPECT_TRUE(weapon->enemyAttack->isAttack) << "harmful once thrown";
    Frames(3);
    // The sine gives the sign of the turn whether the angle is reported as -10 or as 350. It holds
    // while the weapon has turned less than half a circle, hence the check after only three
    // frames.
    EXPECT_GT(std::sin(glm::radians(item->localEulerAngles().z)) * side.spin, 0.0f) << "spin direction";

    engine::Ref<engine::GameObject> node = weapon->gameObject();
    glm::vec3 last = node->transform()->position();
    const int frames = FramesUntil([&] {
      if (!node->activeSelf()) return true;
      // Recorded only while the weapon is active, since its position after returning to the pool
      // says nothing about the flight.
      last = node->transform()->position();
      return false;
    });
    // The three frames run before the spin check belong to the flight and are added back. The
    // tolerance is two frames.
    EXPECT_NEAR((frames + 3) / 60.0f, seconds, 2.0f / 60.0f);
    EXPECT_LT(glm::distance(last, target), 0.35f) << "overshoots by DistanBonusWeaponFly";
    EXPECT_FALSE(node->activeSelf()) << "back in its pool at the end of its path";
  }
}

TEST_F(Throwers, AnExplodingThrowersWeaponBlowsUpWhereItsFlightEnds) {
  ThrowEnemy* bomber = PlaceThrower("Bomber", 3.0f, {{"isExplosion", true}});
  StartPlay();
  UntilAttack(bomber);
  PlaceHero({-2.0f, 9.0f, -6.9f});
  const glm::vec3 from = bomber->transform()->position();
  const glm::vec3 target = bomber->playerPos + glm::normalize(bomber->playerPos - from) * GameData::DistanBonusWeaponFly();
  // Takes and drops what has sounded so far, so that the list read at the end covers the flight
  // and the blast.
  Sounds();

  ThrowWeapon* weapon = bomber->WeaponInHand();
  ASSERT_NE(weapon, nullptr);
  engine::Ref<engine::GameObject> node = weapon->gameObject();
  Release(bomber);
  FramesUntil([&] { return !node->activeSelf(); });
  auto blasts = engine::FindObjectsOfType<Lumora::ExplosionView>();
  ASSERT_EQ(blasts.size(), 1u);
  // Far tighter than the 0.35 m allowed for a weapon's last seen position, which can lie a frame
  // short of the end. The blast has to stand at the exact target.
  EXPECT_LT(glm::distance(blasts[0]->transform()->position(), target), 1e-4f);
  EXPECT_EQ(blasts[0]->transform()->parent(), nullptr);
  const auto played = Sounds();
  EXPECT_NE(std::find(played.begin(), played.end(), "Bomb"), played.end());
}

TEST_F(Throwers, ABarrelTakesTheFirstBlowAndTheThrowerDropsOutOfIt) {
  nlohmann::json fields = {{"isHasBarriel", true}, {"barriel", "./Barrel"}};
  // The fixture is edited as JSON before loading because the thrower needs a child barrel, with
  // references running both ways between the two.
  nlohmann::json thrower = ReadFixture("Thrower.json");
  thrower["name"] = "Sitter";
  for (auto& c : thrower["components"]) {
    if (c["type"] == "ThrowEnemy") c.update(fields);
    // Without gravity the thrower stays at height 1 while it sits in the barrel. A later fall then
    // shows that the burst turned gravity on.
    if (c["type"] == "Rigidbody") c["useGravity"] = false;
  }
  thrower["transform"]["position"] = {3.0f, 1.0f, -6.9f};
  // Paths are relative to the node that holds the component: ".." is the thrower, "./Armor" and
  // "./Staves" are the barrel's own children.
  thrower["children"].push_back(
      {{"name", "Barrel"},
       {"tag", "Barriel"},
       {"components",
        {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {1, 1, 1}}},
         {{"type", "EnemyBarriel"}, {"enemy", ".."}, {"armor", "./Armor"}, {"content", "./Staves"}}}},
       {"children", {{{"name", "Armor"}}, {{"name", "Staves"}}}}});
  Load({{"objects", {thrower}}}, "Sitter.json");
  Frames(1);
  auto* sitter = engine::GameObject::Find("Sitter")->GetComponent<ThrowEnemy>();
  auto* barrel = engine::GameObject::Find("Sitter/Barrel")->GetComponent<Lumora::Controller::EnemyBarriel>();
  engine::Ref<engine::GameObject> barrelObject = barrel->gameObject();

  sitter->OnHit({1.0f, 0.0f, 0.0f}, true);
  EXPECT_TRUE(sitter->isAlive);
  EXPECT_FALSE(sitter->HasBarriel());
  EXPECT_TRUE(barrel->IsBroken());
  EXPECT_TRUE(sitter->rig->useGravity) << "he drops out of it";
  Frames(30);
  EXPECT_LT(sitter->transform()->position().y, 1.0f);

  // Together with the 30 frames above this makes about 186 frames, or 3.1 s, just past the 3 s
  // after which the barrel is cleared.
  Frames(static_cast<int>(2.6f * 60));
  EXPECT_FALSE(barrelObject->activeSelf()) << "the barrel is gone 3 s after it burst";

  sitter->OnHit({1.0f, 0.0f, 0.0f}, true);
  EXPECT_FALSE(sitter->isAlive) << "the second blow kills";
}

}  // namespace
}  // namespace throwtest
