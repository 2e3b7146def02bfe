// The shipped throwers (content/Prefabs/Enemies/Thrower*.json and the barrel thrower) with
// their shipped model and clips: each is wired to the weapon of its pool, and the throw clip's
// own events arm, release and re-arm it, so a thrower that spots the hero throws on its own.
#include <glm/geometric.hpp>

#include "engine/content/SceneLoader.h"
#include "game/enemies/EnemyAnimationController.h"
#include "game/enemies/EnemyAttack.h"
#include "game/enemies/FlyWeaponContoller.h"
#include "tests/game/enemies/throw_world.h"

namespace throwtest {
namespace {

struct Shipped {
  const char* prefab;
  bool armedAtStart;  // DYNAMIC: a weapon in the hand before any attack
  const char* weaponPart;
  bool explodes;
  bool tutorial;
  bool barrel;
};

class ShippedThrowers : public ThrowWorld {
 protected:
  ThrowEnemy* Place(const Shipped& s, float x) {
    const nlohmann::json doc = {
        {"objects",
         {{{"prefab", std::string("Prefabs/Enemies/") + s.prefab},
           {"name", s.prefab},
           {"transform", {{"position", {x, 0.0f, -6.9f}}}}}}}};
    Load(doc, std::string(s.prefab) + ".json");
    Frames(1);
    engine::GameObject* placed = engine::GameObject::Find(s.prefab);
    return placed ? placed->GetComponent<ThrowEnemy>() : nullptr;
  }
};

TEST_F(ShippedThrowers, EachIsWiredToItsPoolAndThrowsOnItsOwnClip) {
  const Shipped shipped[] = {
      {"Thrower", true, "Item/Blade", false, false, false},
      {"ThrowerAxe", true, "Item/Head", false, false, false},
      {"ThrowerBomb", true, "Item/Blade", true, false, false},
      {"ThrowerTutorial", true, "Item/Blade", false, true, false},
      {"Barrel", false, "Item/Head", false, false, true},
  };
  // In sight of each, on the knocked-back hero's layer, which no weapon hurts or turns: every
  // throw flies through him.
  PlaceHero({-1.0f, 0.8f, -6.9f}, "PlayerBack");
  const float x = 1.8f;
  for (const Shipped& s : shipped) {
    SCOPED_TRACE(s.prefab);
    ThrowEnemy* thrower = Place(s, x);
    ASSERT_NE(thrower, nullptr);
    ASSERT_NE(thrower->weaponController.Get(), nullptr);
    EXPECT_EQ(thrower->weaponController->enemy.Get(), thrower) << "the clip's events reach this thrower";
    EXPECT_NE(thrower->animController.Get(), nullptr);
    EXPECT_EQ(thrower->isExplosion, s.explodes);
    EXPECT_EQ(thrower->HasBarriel(), s.barrel);
    EXPECT_EQ(thrower->barriel.Get() != nullptr, s.barrel);
    if (s.tutorial) {
      ASSERT_EQ(thrower->posAttackTutorial.size(), 2u);
      EXPECT_NE(thrower->posAttackTutorial[0].Get(), nullptr);
      EXPECT_NE(thrower->posAttackTutorial[1].Get(), nullptr);
    }
    EXPECT_EQ(thrower->WeaponInHand() != nullptr, s.armedAtStart);

    // Spotted: after the start delay the throw clip arms (OnCreate), lets go (OnThrow) and
    // the weapon flies off.
    if (!s.tutorial) {
      hero->isStartGame = true;
      thrower->OnStartGame();
    }
    ThrowWeapon* held = nullptr;
    FramesUntil([&] { return (held = thrower->WeaponInHand()) != nullptr || thrower->state == 2; }, 240);
    FramesUntil([&] { return (held = thrower->WeaponInHand()) != nullptr; }, 60);
    ASSERT_NE(held, nullptr) << "armed by the start or by the clip's OnCreate";
    EXPECT_NE(held->transform()->Find(s.weaponPart), nullptr) << "the weapon of its pool";
    engine::Ref<engine::GameObject> weapon = held->gameObject();
    const int frames = FramesUntil([&] { return weapon->transform()->parent() == nullptr; }, 240);
    EXPECT_LT(frames, 240) << "the clip's OnThrow released it";
    EXPECT_TRUE(held->enemyAttack->isAttack);
    FramesUntil([&] { return !weapon->activeSelf() || s.tutorial; }, 240);
    if (!s.tutorial) {
      EXPECT_FALSE(weapon->activeSelf()) << "back in its pool";
    }
    thrower->gameObject()->SetActive(false);  // out of the next one's way
  }
}

}  // namespace
}  // namespace throwtest
