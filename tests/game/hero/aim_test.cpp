// Aiming: touches through the engine, the aim angle and its class, the target the three rays
// pick, the tap filter and the facing on release.
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/physics/Collider.h"
#include "game/hero/HeroTypes.h"
#include "tests/game/hero/HeroWorld.h"

namespace herotest {
namespace {

using Lumora::Controller::ACTION_STATE;
using Lumora::Controller::ClassifyAim;
using Lumora::Controller::IDLE_STATE;
using Lumora::Controller::ROTATE_STATE;

constexpr glm::vec2 kCentre{540.0f, 960.0f};

TEST(AimClass, BoundariesBelongToTheClassFurtherOut) {
  const std::pair<float, ROTATE_STATE> cases[] = {
      {0.0f, ROTATE_STATE::TOP},          {9.9f, ROTATE_STATE::TOP},          {10.0f, ROTATE_STATE::DIAGOL},
      {49.9f, ROTATE_STATE::DIAGOL},      {50.0f, ROTATE_STATE::HORIZONTAL},  {119.9f, ROTATE_STATE::HORIZONTAL},
      {120.0f, ROTATE_STATE::DOWN},       {180.0f, ROTATE_STATE::DOWN},       {240.0f, ROTATE_STATE::DOWN},
      {240.1f, ROTATE_STATE::HORIZONTAL}, {270.0f, ROTATE_STATE::HORIZONTAL}, {310.0f, ROTATE_STATE::HORIZONTAL},
      {310.1f, ROTATE_STATE::DIAGOL},     {350.0f, ROTATE_STATE::DIAGOL},     {350.1f, ROTATE_STATE::TOP},
  };
  for (const auto& [angle, expected] : cases) EXPECT_EQ(ClassifyAim(angle), expected) << angle;
}

using Aiming = HeroWorld;

TEST_F(Aiming, TheRivalCreatedAfterTheHeroIsNotTheInstance) {
  EXPECT_EQ(hero->gameObject()->name(), "Hero");
  ASSERT_NE(Named("Rival"), nullptr);
}

TEST_F(Aiming, TouchesBeforeTheStartSignalDoNothing) {
  Down(kCentre);
  Frames(3);
  EXPECT_FALSE(hero->isInputDown);
  EXPECT_EQ(hero->actionState, ACTION_STATE::IDLE);
  Up(kCentre);
  EXPECT_EQ(hero->targetObject.Get(), nullptr);
}

TEST_F(Aiming, AnUnmovedFingerAimsTheWayTheHeroFaces) {
  hero->StartGame();
  Down(kCentre);
  Frames(1);
  EXPECT_TRUE(hero->isInputDown);
  EXPECT_EQ(hero->actionState, ACTION_STATE::SEE);
  EXPECT_FLOAT_EQ(hero->zRotate, 270.0f);
  EXPECT_EQ(hero->rotState, ROTATE_STATE::HORIZONTAL);
  EXPECT_EQ(NameOf(hero->targetObject.Get()), "WallRight");
  EXPECT_EQ(hero->GetNextState(), IDLE_STATE::WALL);
  EXPECT_NEAR(hero->targetPoint.x, 7.5f - 0.47f, 1e-4f);
  EXPECT_NEAR(hero->targetPoint.y, 0.8f, 1e-4f);
  EXPECT_NEAR(Named("HitMarker")->transform()->position().x, 7.5f, 1e-3f);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(Aiming, TheDragPicksTheSurfaceAndItsStandingSpot) {
  struct Case {
    glm::vec2 drag;
    ROTATE_STATE rot;
    const char* surface;
    IDLE_STATE next;
    int axis;
    float stand;
  };
  const Case cases[] = {
      {{0, 400}, ROTATE_STATE::TOP, "Ceiling", IDLE_STATE::CELING, 1, 8.0f - 1.2f},
      {{-400, 0}, ROTATE_STATE::HORIZONTAL, "WallLeft", IDLE_STATE::WALL, 0, -7.5f + 0.47f},
      {{0, -400}, ROTATE_STATE::DOWN, "Floor", IDLE_STATE::GROUND, 1, 0.8f},
      {{-400, 250}, ROTATE_STATE::HORIZONTAL, "WallLeft", IDLE_STATE::WALL, 0, -7.5f + 0.47f},
      {{-150, 600}, ROTATE_STATE::DIAGOL, "Ceiling", IDLE_STATE::CELING, 1, 8.0f - 1.2f},
  };
  hero->StartGame();
  for (const Case& c : cases) {
    // The aim origin sits 30 px behind the touch-down point, the way the hero faces.
    const glm::vec2 aim = c.drag + glm::vec2(30.0f * hero->Facing(), 0.0f);
    Aim(kCentre, c.drag);
    float expected = glm::degrees(std::atan2(-aim.x, aim.y));
    if (expected < 0.0f) expected += 360.0f;
    EXPECT_NEAR(hero->zRotate, expected, 1e-3f) << c.surface;
    EXPECT_EQ(hero->rotState, c.rot) << c.surface;
    EXPECT_EQ(NameOf(hero->targetObject.Get()), c.surface);
    EXPECT_EQ(hero->GetNextState(), c.next) << c.surface;
    EXPECT_NEAR(hero->targetPoint[c.axis], c.stand, 1e-3f) << c.surface;
    Up(kCentre + c.drag);
  }
}

TEST_F(Aiming, SomethingOnTheDefaultLayerThatIsNoSurfaceKeepsTheLastTarget) {
  hero->StartGame();
  Down(kCentre);
  Frames(1);
  ASSERT_EQ(NameOf(hero->targetObject.Get()), "WallRight");
  const glm::vec3 spot = hero->targetPoint;
  // From the hero at (-4, 0.8) the pillar at (-2, 6) lies along (2, 5.2); the origin is 30 px left.
  Move(kCentre + glm::vec2(-30.0f + 200.0f, 520.0f));
  Frames(1);
  EXPECT_LT(hero->zRotate, 360.0f);
  EXPECT_GT(hero->zRotate, 330.0f);
  EXPECT_EQ(NameOf(hero->targetObject.Get()), "WallRight");
  EXPECT_EQ(hero->GetNextState(), IDLE_STATE::WALL);
  EXPECT_EQ(hero->targetPoint, spot);
}

TEST_F(Aiming, AnEnemyBeforeAWallIsTheAttackAndTheWallTheDestination) {
  engine::GameObject* foe = engine::GameObject::Create("Foe");
  foe->SetTag("Enemy");
  foe->SetLayer(engine::Physics::NameToLayer("Enemy"));
  foe->transform()->SetPosition({2.0f, 0.8f, -6.9f});
  foe->AddComponent<engine::BoxCollider>();
  engine::GameObject* rock = engine::GameObject::Create("Rock");
  rock->SetTag("Rock");
  rock->SetLayer(engine::Physics::NameToLayer("ItemTouch"));
  rock->transform()->SetPosition({-4.0f, 4.0f, -6.9f});
  rock->AddComponent<engine::BoxCollider>();
  hero->StartGame();

  Down(kCentre);
  Frames(1);
  EXPECT_EQ(NameOf(hero->EnemyTarget()), "Foe");
  EXPECT_TRUE(hero->isAttack);
  EXPECT_NEAR(hero->hitPoint.x, 1.5f, 1e-3f);  // the enemy's near face
  EXPECT_EQ(NameOf(hero->targetObject.Get()), "WallRight");
  EXPECT_NEAR(hero->targetPoint.x, 7.03f, 1e-3f);
  EXPECT_EQ(hero->itemTarget.Get(), nullptr);

  Move(kCentre + glm::vec2(-30.0f, 400.0f));  // straight up: the rock, then the ceiling
  Frames(1);
  EXPECT_EQ(NameOf(hero->itemTarget.Get()), "Rock");
  EXPECT_EQ(NameOf(hero->targetObject.Get()), "Ceiling");
  EXPECT_EQ(hero->EnemyTarget(), nullptr);
  EXPECT_FALSE(hero->isAttack);
}

TEST_F(Aiming, EachRayFindsTheNearestOnItsOwnLayersWhateverLiesBeforeIt) {
  const auto make = [](const char* name, const char* tag, const char* layer, glm::vec3 at) {
    engine::GameObject* o = engine::GameObject::Create(name);
    o->SetTag(tag);
    o->SetLayer(engine::Physics::NameToLayer(layer));
    o->transform()->SetPosition(at);
    o->AddComponent<engine::BoxCollider>();
    return o;
  };
  // Straight up from the hero at (-4, 0.8): a foe, then a rock, then the ceiling.
  engine::GameObject* foe = make("Foe", "Enemy", "Enemy", {-4.0f, 2.5f, -6.9f});
  make("Rock", "Rock", "ItemTouch", {-4.0f, 4.5f, -6.9f});
  hero->StartGame();
  Down(kCentre);
  Move(kCentre + glm::vec2(-30.0f, 400.0f));
  Frames(1);
  EXPECT_EQ(NameOf(hero->EnemyTarget()), "Foe");
  EXPECT_EQ(NameOf(hero->itemTarget.Get()), "Rock");
  EXPECT_EQ(NameOf(hero->targetObject.Get()), "Ceiling");
  EXPECT_EQ(hero->GetNextState(), IDLE_STATE::CELING);

  // The foe turns into a crate on the item layer between two frames: the layer it is on now counts.
  foe->SetTag("Box");
  foe->SetLayer(engine::Physics::NameToLayer("ItemTouch"));
  Frames(1);
  EXPECT_EQ(NameOf(hero->EnemyTarget()), "Foe") << "a crate is an attack target too";
  EXPECT_EQ(hero->itemTarget.Get(), nullptr) << "the item ray meets the crate, which is no rock";
  EXPECT_EQ(NameOf(hero->targetObject.Get()), "Ceiling");

  // Moved out of the way: the rock is the nearest thing again.
  foe->transform()->SetPosition({4.0f, 2.5f, -6.9f});
  Frames(1);
  EXPECT_EQ(hero->EnemyTarget(), nullptr);
  EXPECT_EQ(NameOf(hero->itemTarget.Get()), "Rock");
  EXPECT_EQ(NameOf(hero->targetObject.Get()), "Ceiling");
}

TEST_F(Aiming, AQuickStillTouchIsATapAndALongerOneActs) {
  hero->StartGame();
  engine::GameObject* arrow = hero->AnimController()->arrow ? hero->AnimController()->arrow->gameObject() : nullptr;
  ASSERT_NE(arrow, nullptr);
  // Moved 3 px and released at once: a tap, the hero goes back to rest and fires nothing.
  Aim(kCentre, {-3.0f, 0.0f}, 0);
  EXPECT_TRUE(arrow->activeSelf());
  Up(kCentre + glm::vec2(-3.0f, 0.0f));
  EXPECT_EQ(hero->actionState, ACTION_STATE::IDLE);
  EXPECT_FALSE(hero->isInputDown);
  EXPECT_FALSE(arrow->activeSelf());
  Frames(30);
  EXPECT_FALSE(hero->CheckMove());
  EXPECT_NEAR(hero->transform()->position().x, -4.0f, 1e-4f);

  // The same touch held 0.2 s is no tap: the web fires at the wall ahead and the hero flies.
  Aim(kCentre, {-3.0f, 0.0f}, 12);
  Up(kCentre + glm::vec2(-3.0f, 0.0f));
  EXPECT_EQ(hero->actionState, ACTION_STATE::FLY);

  // A quick touch that moved 100 px is no tap either.
  Frames(60);
  Aim(kCentre, {-100.0f, 0.0f}, 0);
  Up(kCentre + glm::vec2(-100.0f, 0.0f));
  EXPECT_EQ(hero->actionState, ACTION_STATE::FLY);
}

}  // namespace
}  // namespace herotest
