// The hero and the level's objects: crates pulled in by the web and kicked at the nearest
// enemy, rocks the web cracks and switches it flips, from a surface or from mid-air.
#include <glm/geometric.hpp>

#include "game/core/GameData.h"
#include "game/core/LevelItems.h"
#include "game/hero/HeroTypes.h"
#include "tests/game/hero/CombatWorld.h"

namespace herotest {
namespace {

using Lumora::GameData;
using Lumora::Controller::ACTION_STATE;
using Lumora::Controller::IDLE_STATE;

// The overrides count calls in place of real crate behaviour, so a test can tell a kick from a
// push and notice a call made twice. CheckTutorial answers with kickAtPullEnd, which a test may
// change.
class FixtureCrate : public Lumora::View::LevelCrate {
 public:
  int kicks = 0, pushes = 0, hintsHidden = 0;
  bool kickAtPullEnd = true;
  void OnKickBox() override { ++kicks; }
  void OnPull() override { ++pushes; }
  void DeActiveTutorial() override { ++hintsHidden; }
  bool CheckTutorial() const override { return kickAtPullEnd; }
};

class FixtureRock : public Lumora::View::LevelRock {
 public:
  int cracks = 0;
  void OnHit() override { ++cracks; }
};

class FixtureSwitch : public Lumora::View::LevelSwitch {
 public:
  int flips = 0;
  void ChangeState() override { ++flips; }
};

class Items : public CombatWorld {
 protected:
  /// A crate: a free body (no gravity) with a sphere of `radius`, tagged "Box" on "Box".
  FixtureCrate* Crate(glm::vec3 at, float radius = 0.4f) {
    engine::GameObject* o = engine::GameObject::Create("Crate");
    o->SetTag("Box");
    o->SetLayer(engine::Physics::NameToLayer("Box"));
    o->transform()->SetPosition(at);
    // Without gravity the crate hangs where it is put, and the velocity read after a kick is not
    // changed by falling.
    o->AddComponent<engine::Rigidbody>()->useGravity = false;
    o->AddComponent<engine::SphereCollider>()->radius = radius;
    return o->AddComponent<FixtureCrate>();
  }
  static glm::vec3 VelocityOf(const FixtureCrate* crate) {
    return crate->GetComponent<engine::Rigidbody>()->velocity();
  }
};

TEST_F(Items, APullKeepsTouchesAwayUntilItEnds) {
  hero->PullItem(0.5f);
  Down(kCentre);
  EXPECT_FALSE(hero->isInputDown) << "a touch during the pull is ignored";
  Up(kCentre);
  // The pull lasts 0.5 s, or 30 frames; one more makes sure that it has ended before the next
  // touch.
  Frames(31);
  EXPECT_FALSE(hero->isPull);
  Down(kCentre);
  EXPECT_TRUE(hero->isInputDown);
}

TEST_F(Items, AKickGoesAtTheNearestEnemyWithinTheCratesReachOrAlongTheMove) {
  const float speed = GameData::KickSpeed() * GameData::MoveSpeed();
  const struct {
    const char* what;
    bool enemyNear;
    bool byRival;
    float factor;
  } cases[] = {
      {"an enemy within reach", true, false, 1.0f},
      {"no enemy within reach", false, false, 1.0f},
      {"the PvP rival's kick", false, true, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    // The sphere's 1.5 is the crate's reach here. The near enemy at (1, 2) is about 1.41 from the
    // crate at (0, 3), while the far one at (6, 0.8) is about 6.4 away.
    FixtureCrate* crate = Crate({0.0f, 3.0f, -6.9f}, 1.5f);
    FixtureFoe* enemy = Foe(c.enemyNear ? glm::vec3(1.0f, 2.0f, -6.9f) : glm::vec3(6.0f, 0.8f, -6.9f));
    PlayerController* kicker = c.byRival ? Named("Rival")->GetComponent<PlayerController>() : hero;
    kicker->direction = glm::normalize(glm::vec3(1.0f, 1.0f, 0.0f));
    kicker->KickTheBox(crate->gameObject());
    EXPECT_EQ(crate->kicks, 1);
    const glm::vec3 v = VelocityOf(crate);
    if (c.enemyNear) {
      // The kick aims one unit above the enemy's position: (1, 3) seen from (0, 3) is straight to
      // the right. The kicker's own direction is diagonal, so the two cannot be confused.
      const glm::vec3 aim = glm::normalize(enemy->transform()->position() + glm::vec3(0, 1, 0) - glm::vec3(0, 3, -6.9f));
      EXPECT_NEAR(glm::distance(v, aim * speed), 0.0f, 1e-3f);
      EXPECT_EQ(engine::Physics::LayerToName(crate->gameObject()->layer()), "Target");
    } else {
      // With no enemy in reach the crate follows the kicker's direction and stays on its "Box"
      // layer; a kick by the rival has half the speed.
      EXPECT_NEAR(glm::distance(v, kicker->direction * speed * c.factor), 0.0f, 1e-3f);
      EXPECT_EQ(engine::Physics::LayerToName(crate->gameObject()->layer()), "Box");
    }
  }
}

TEST_F(Items, AWalkAtACrateOnTheFloorPullsItInAndTheEndOfThePullKicksIt) {
  // Set by hand because he has not flown yet in this test. It makes the floor the surface he
  // stands on, so the aim along it becomes a walk.
  hero->lastTarget = Named("Floor");  // he stands on the floor he last landed on
  FixtureCrate* crate = Crate({-1.0f, 0.5f, -6.9f});
  Foe({6.0f, 6.5f, -6.9f});
  Fire({400.0f, -40.0f});  // low along the floor: the crate is in the way
  ASSERT_EQ(hero->EnemyTarget(), crate->gameObject());
  EXPECT_EQ(hero->actionState, ACTION_STATE::IDLE) << "a walk at the crate";
  FramesUntil([&] { return hero->isPull; }, 60);
  EXPECT_TRUE(hero->isPull);
  EXPECT_EQ(crate->hintsHidden, 1);
  FramesUntil([&] { return crate->kicks + crate->pushes > 0; }, 120);
  // The pull's end and the touch of his body can both send the crate off. The sum of both counters
  // must be one, so whichever comes first has to rule out the other.
  EXPECT_EQ(crate->kicks + crate->pushes, 1) << "kicked away once, by the pull's end or by his body";
  EXPECT_GT(VelocityOf(crate).x, 1.0f) << "along his walk";
  EXPECT_FALSE(hero->isPull);
}

TEST_F(Items, TheWebCracksRocksAndFlipsSwitchesWhileTheHeroStaysPut) {
  const struct {
    const char* what;
    const char* tag;
    bool fromMidAir;
  } cases[] = {
      {"a rock from the floor", "Rock", false},
      {"a switch from the floor", "Switch", false},
      {"a rock from mid-air", "Rock", true},
      {"a switch from mid-air", "Switch", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    // A tall item so the aim meets it at any height; a rock's controller is on its holder.
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    holder->transform()->SetPosition({2.0f, 4.0f, -6.9f});
    engine::GameObject* item = engine::GameObject::Create(c.tag);
    item->SetTag(c.tag);
    item->SetLayer(engine::Physics::NameToLayer("ItemTouch"));
    item->transform()->SetParent(holder->transform(), false);
    // At the holder's height of 4 the box spans 0 to 8, so a level shot meets it both from the
    // floor and from half-way up.
    item->AddComponent<engine::BoxCollider>()->size = {0.5f, 8.0f, 1.0f};
    // Both a rock and a switch are present in each row, and the tag decides which one answers. The
    // counter of the other must stay at zero.
    auto* rock = holder->AddComponent<FixtureRock>();
    auto* gate = item->AddComponent<FixtureSwitch>();
    Foe({-6.0f, 6.5f, -6.9f});

    if (c.fromMidAir) {
      // The flight up runs for six frames, then a touch stops him in the air in SEE_AIR. The
      // release without a drag leaves him ready for the shot at the item.
      Fire({0.0f, 400.0f});  // up toward the ceiling, cut off half-way
      FramesUntil([&] { return hero->CheckMove(); });
      Frames(6);
      Down(kCentre);
      ASSERT_EQ(hero->actionState, ACTION_STATE::SEE_AIR);
      Up(kCentre);
    }
    // Taken after the mid-air stop, so it is the place from which he shoots. His x must stay
    // within 0.05 of it while the web does the work.
    const glm::vec3 before = At();
    Fire({400.0f, 0.0f});
    ASSERT_EQ(hero->itemTarget.Get(), item);
    FramesUntil([&] { return rock->cracks + gate->flips > 0; }, 60);
    EXPECT_EQ(rock->cracks, std::string(c.tag) == "Rock" ? 1 : 0);
    EXPECT_EQ(gate->flips, std::string(c.tag) == "Switch" ? 1 : 0);
    EXPECT_LT(std::abs(At().x - before.x), 0.05f) << "no flight toward the item";
    if (c.fromMidAir) {
      EXPECT_TRUE(hero->isFail) << "from mid-air he falls";
      // The fall has up to 240 frames, 4 s, to bring him to the floor, where his height is 0.8.
      FramesUntil([&] { return hero->IdleState() == IDLE_STATE::GROUND; }, 240);
      EXPECT_EQ(hero->IdleState(), IDLE_STATE::GROUND);
      EXPECT_NEAR(At().y, 0.8f, 0.01f);
    } else {
      EXPECT_FALSE(hero->isFail);
      EXPECT_EQ(hero->actionState, ACTION_STATE::IDLE);
      EXPECT_NEAR(At().y, before.y, 1e-3f);
    }
  }
}

}  // namespace
}  // namespace herotest
