// Combat: blows dealt by flying into foes, the about-to-hit and kill slow motions, shields and
// barrels, the end of the level, death with its ragdoll, the revive, and the PvP hits.
#include <set>
#include <glm/geometric.hpp>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/core/GameData.h"
#include "game/hero/CameraController.h"
#include "game/hero/HeroTypes.h"
#include "game/hero/RagdollView.h"
#include "tests/game/hero/CombatWorld.h"

namespace herotest {
namespace {

using Lumora::GameData;
using Lumora::Controller::ACTION_STATE;
using Lumora::Controller::COLLIDER_TYPE;
using Lumora::Controller::IDLE_STATE;

// Layers are compared by name, so a failed check prints "PlayerBack" and not a bare number.
std::string LayerOf(const engine::GameObject* o) { return engine::Physics::LayerToName(o->layer()); }

using Combat = CombatWorld;

TEST_F(Combat, TheAttackPoseFollowsTheAimSector) {
  // Angles are measured from straight up and wrap round: 350 lies as far to one side as 10 does to
  // the other, so both must give attack2 alone.
  const struct {
    float angle;
    std::set<std::string> poses;
  } cases[] = {
      {10.0f, {"attack2"}},                         // about straight up
      {40.0f, {"attack1", "attack2"}},              // up and to the side
      {100.0f, {"attack1", "attack2", "attack3"}},  // about horizontal
      {140.0f, {"attack1", "attack3"}},             // down and to the side
      {180.0f, {"attack3"}},                        // straight down
      {350.0f, {"attack2"}},
  };
  for (const auto& c : cases) {
    std::set<std::string> seen;
    // Several poses can be right for one angle, so 60 calls gather the ones that turn up.
    // Comparing whole sets catches a pose from the wrong sector as well as one that does not come
    // up.
    for (int i = 0; i < 60; ++i) {
      hero->zRotate = c.angle;
      hero->PlayAnimAttack();
      seen.insert(hero->AnimController()->poseState());
    }
    EXPECT_EQ(seen, c.poses) << c.angle;
  }
}

TEST_F(Combat, EachBodyShapeIsSetOnTheCapsuleAtTheNextFrame) {
  const struct {
    COLLIDER_TYPE type;
    int axis;
    float height, radius;
    glm::vec3 centre;
  } cases[] = {
      {COLLIDER_TYPE::ATTACK_1, 2, 2.3f, 0.58f, {0.0f, 0.1f, -0.1f}},
      {COLLIDER_TYPE::ATTACK_2, 2, 2.3f, 0.58f, {0.2f, 0.15f, -0.1f}},
      {COLLIDER_TYPE::ATTACK_3, 1, 1.8f, 0.34f, {0.0f, 0.42f, -0.1f}},
      {COLLIDER_TYPE::NORMAL, 1, 1.8f, 0.34f, {0.0f, 0.1f, -0.1f}},
  };
  auto* capsule = hero->GetComponent<engine::CapsuleCollider>();
  for (const auto& c : cases) {
    // The radius left by the row before. The early check has force where the radius changes
    // between rows, as from 0.58 in ATTACK_2 to 0.34 in ATTACK_3.
    const float before = capsule->radius;
    hero->SetRadiusRig(c.type);
    EXPECT_FLOAT_EQ(capsule->radius, before) << "not before the next frame";
    Frames(1);
    EXPECT_EQ(capsule->direction, c.axis);
    EXPECT_FLOAT_EQ(capsule->height, c.height);
    EXPECT_FLOAT_EQ(capsule->radius, c.radius);
    EXPECT_EQ(capsule->center, c.centre);
  }
}

TEST_F(Combat, FlyingIntoAnEnemyStrikesItAlongTheMoveAndSlowsTimeJustBefore) {
  FixtureFoe* enemy = Foe({2.0f, 0.8f, -6.9f});
  Foe({6.0f, 6.5f, -6.9f});  // another, so the level goes on
  Fire({400.0f, 0.0f});
  ASSERT_EQ(hero->EnemyTarget(), enemy->gameObject());
  float slowest = 1.0f;
  // The time scale is sampled only while the enemy has taken no blow. The kill slows time by the
  // same factor, so a later sample could not tell the scan's slow motion from the kill's.
  FramesUntil([&] {
    if (enemy->blows == 0) slowest = std::min(slowest, engine::Time::TimeScale());
    return enemy->blows > 0;
  });
  EXPECT_FLOAT_EQ(slowest, GameData::SlowKillEnemyFactor()) << "the about-to-hit scan";
  ASSERT_GE(enemy->blows, 1);
  EXPECT_NEAR(glm::distance(enemy->lastBlow, glm::vec3(1.0f, 0.0f, 0.0f)), 0.0f, 1e-3f);
  EXPECT_FALSE(enemy->isAlive);
  EXPECT_TRUE(hero->isShowPerform);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), GameData::SlowKillEnemyFactor());
  EXPECT_TRUE(hero->canControl) << "an enemy is left";
}

TEST_F(Combat, TheAboutToHitScanSeesAFoeThatWasFarAndIsMovedRightAhead) {
  FixtureFoe* enemy = Foe({6.0f, 6.5f, -6.9f});  // far above the line of the move
  Foe({-6.0f, 6.5f, -6.9f});                      // another, so the level goes on
  Fire({400.0f, 0.0f});
  ASSERT_EQ(hero->EnemyTarget(), nullptr);
  const int moving = engine::Physics::NameToLayer("PlayerMove");
  FramesUntil([&] { return hero->gameObject()->layer() == moving; });
  Frames(2);
  // These two checks fix the state before the enemy is moved: the hero in flight and time at full
  // speed. The slowdown one frame later can then come only from the enemy's new place.
  ASSERT_EQ(hero->gameObject()->layer(), moving) << "the hero is on his way";
  ASSERT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f) << "nothing within reach yet";
  // Put right ahead of the moving hero, within the scan's reach: the next frame slows time.
  enemy->transform()->SetPosition(At() + glm::vec3(1.5f, 0.0f, 0.0f));
  Frames(1);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), GameData::SlowKillEnemyFactor());
  EXPECT_EQ(hero->enemyAboutAttack.Get(), enemy->gameObject());
}

TEST_F(Combat, TheAboutToHitScanLeavesShieldsBarrelsAndBossesWithHitPointsToSpareAlone) {
  const struct {
    const char* what;
    std::string tag;
    int hp;
    bool shield, barrel;
    bool slows;
  } cases[] = {
      {"a shield walker", "Enemy", 1, true, false, false},
      {"a thrower with its barrel", "Enemy", 1, false, true, false},
      {"a boss with two hit points", "Boss", 2, false, false, false},
      {"a boss at its last hit point", "Boss", 1, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture's own SetUp and TearDown are called by hand to give the row a fresh world. In
    // this order they stay paired with the calls the test framework makes before and after the
    // test. Pointers to foes from an earlier row must not be used after this.
    TearDown();
    SetUp();
    FixtureFoe* foe = Foe({2.0f, 0.8f, -6.9f}, c.tag);
    foe->hp = c.hp;
    foe->shield = c.shield;
    foe->barrelCarried = c.barrel;
    Foe({6.0f, 6.5f, -6.9f});
    Fire({400.0f, 0.0f});
    float slowest = 1.0f;
    FramesUntil([&] {
      if (foe->blows == 0) slowest = std::min(slowest, engine::Time::TimeScale());
      // The first half ends the wait at a blow. The second ends it when the hero is neither moving
      // nor acting, for a row in which no blow lands.
      return foe->blows > 0 || (!hero->CheckMove() && hero->actionState == ACTION_STATE::IDLE);
    });
    EXPECT_FLOAT_EQ(slowest, c.slows ? GameData::SlowKillEnemyFactor() : 1.0f);
  }
}

TEST_F(Combat, TheKillSlowMotionEndsByItsOwnTimerOrAfterTwoRealSecondsAtMost) {
  // The timer counts game time, which runs at 0.3 of real time during the slow motion. 0.25 s
  // therefore lasts 0.83 real seconds. 1.0 s would last 3.3, so the limit of 2 real seconds comes
  // first; by then 0.6 s of the timer has passed, and the other 0.4 s runs at full speed, ending
  // at 2.4.
  const struct {
    float gameSeconds;
    float realUntilNormalSpeed;
    float realUntilPerformEnds;
  } cases[] = {
      {0.25f, 0.25f / 0.3f, 0.25f / 0.3f},
      {1.0f, 2.0f, 2.0f + (1.0f - 2.0f * 0.3f)},  // the watchdog ends it; the timer still runs
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gameSeconds);
    TearDown();
    SetUp();
    GameData::data->config.timeSlowmotionWhenKill = c.gameSeconds;
    FixtureFoe* enemy = Foe({2.0f, 0.8f, -6.9f});
    Foe({6.0f, 6.5f, -6.9f});
    enemy->OnHit({1.0f, 0.0f, 0.0f}, true);
    ASSERT_TRUE(hero->isShowPerform);
    // The factor is checked as a plain 0.3 because the expected times in the table are worked out
    // with that number.
    ASSERT_FLOAT_EQ(engine::Time::TimeScale(), 0.3f);
    // FramesUntil gives the number of frames it ran. A frame is 1/60 s of real time however slow
    // the game runs, so the count divided by 60 is real seconds.
    const int normal = FramesUntil([] { return engine::Time::TimeScale() == 1.0f; });
    EXPECT_NEAR(normal / 60.0f, c.realUntilNormalSpeed, 2.5f / 60.0f);
    // The second count starts where the first stopped, so the two are added. In the first row both
    // ends fall together and it adds next to nothing.
    const int perform = normal + FramesUntil([&] { return !hero->isShowPerform; });
    EXPECT_NEAR(perform / 60.0f, c.realUntilPerformEnds, 2.5f / 60.0f);
  }
}

TEST_F(Combat, KillingTheLastEnemyEndsTheLevelInItsOrder) {
  engine::GameObject* rig = engine::GameObject::Create("CameraRig");
  rig->transform()->SetPosition({0.0f, 5.0f, 10.0f});
  auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
  camera->fieldOfView = 40.0f;
  auto* controller = rig->AddComponent<Lumora::Controller::CameraController>();
  controller->listCamera.emplace_back(camera);

  FixtureFoe* enemy = Foe({2.0f, 0.8f, -6.9f});
  enemy->OnHit({1.0f, 0.0f, 0.0f}, true);
  const double killedAt = Now();
  EXPECT_FALSE(hero->canControl) << "releases are ignored at once";
  // A drag and release that would normally send him off to the left. isInputDown staying true
  // shows that the release was not handled, and CheckMove that no flight began.
  Down(kCentre);
  Move(kCentre + glm::vec2(-300.0f, 0.0f));
  Up(kCentre + glm::vec2(-300.0f, 0.0f));
  EXPECT_TRUE(hero->isInputDown) << "the release was ignored";
  EXPECT_FALSE(hero->CheckMove());

  // Half a second lies between the kill and the zoom at one second, so the blow lands while the
  // end of the level is already under way but isWin is not yet set.
  FramesUntil([&] { return Now() - killedAt >= 0.5; });
  hero->OnHit(At() + glm::vec3(1.0f, 0.0f, 0.0f), false);
  EXPECT_FALSE(PlayerController::isGameOver) << "no death once the last enemy is down";

  FramesUntil([&] { return hero->isWin; });
  EXPECT_NEAR(Now() - killedAt, 1.0, 0.02) << "the camera zooms one second later";
  Frames(30);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 20.0f);
  // The rig centres on a point one unit above the hero but keeps its depth of 10. The closer view
  // comes from the field of view going from 40 to 20, not from moving nearer.
  const glm::vec3 goal = At() + glm::vec3(0.0f, 1.0f, 0.0f);
  EXPECT_NEAR(rig->transform()->position().x, goal.x, 1e-3f);
  EXPECT_NEAR(rig->transform()->position().y, goal.y, 1e-3f);
  EXPECT_FLOAT_EQ(rig->transform()->position().z, 10.0f);

  FramesUntil([&] { return When("win") >= 0.0; });
  // When gives the time of an event, or a negative number if it has not happened. The win comes
  // 1.75 s after the zoom starts at 1.0, hence 2.75 from the kill.
  EXPECT_NEAR(When("win") - killedAt, 2.75, 0.02);
  EXPECT_LT(When("fail"), 0.0);
}

TEST_F(Combat, AKillInATutorialRoomEndsOnTheTutorialScreen) {
  tutorial = true;
  Foe({2.0f, 0.8f, -6.9f})->OnHit({1.0f, 0.0f, 0.0f}, true);
  // The second argument limits the wait: 400 frames are about 6.7 s. If the limit is reached, the
  // checks below fail on the negative times.
  FramesUntil([&] { return When("endTutorial") >= 0.0; }, 400);
  EXPECT_GE(When("hideMiniScreen"), 0.0);
  EXPECT_GE(When("endTutorial"), 0.0);
  EXPECT_LT(When("win"), 0.0);
}

TEST_F(Combat, ADeathBlowThrowsTheHeroAndHisRagdollAwayFromIt) {
  for (const float side : {-1.0f, 1.0f}) {
    SCOPED_TRACE(side < 0.0f ? "blow from the left" : "blow from the right");
    TearDown();
    SetUp();
    Foe({6.0f, 6.5f, -6.9f});
    hero->transform()->SetPosition({0.0f, 0.8f, -6.9f});  // room to fly on both sides
    Frames(1);
    // A one-limb ragdoll under the model.
    engine::GameObject* doll = engine::GameObject::Create("Doll");
    doll->transform()->SetParent(hero->AnimController()->transform(), false);
    engine::GameObject* limb = engine::GameObject::Create("Limb");
    limb->transform()->SetParent(doll->transform(), false);
    limb->transform()->SetLocalPosition({0.0f, 3.0f, 0.0f});
    limb->SetLayer(engine::Physics::NameToLayer("Ragdoll"));
    auto* limbBody = limb->AddComponent<engine::Rigidbody>();
    // Without gravity the limb's speed comes from the throw alone, so the sideways and upward
    // checks below measure just that.
    limbBody->useGravity = false;
    auto* limbShape = limb->AddComponent<engine::SphereCollider>();
    limbShape->radius = 0.2f;
    // RagdollView is added last, when limb, body and shape are in place. The two checks that
    // follow show that it holds them still at once: the body kinematic, the collider off.
    auto* ragdoll = doll->AddComponent<RagdollView>();
    ASSERT_TRUE(limbBody->isKinematic) << "still until the death";
    ASSERT_FALSE(limbShape->enabled());

    const float startX = At().x;
    // The blow starts 2 units to the given side. Multiplying by side lets one check serve both
    // passes: away from the blow is negative. With side -1 a move of +0.3 gives -0.3, and with
    // side 1 a move of -0.3 gives the same.
    hero->OnHit(At() + glm::vec3(2.0f * side, 0.5f, 0.0f), false);
    const double hitAt = Now();
    EXPECT_TRUE(PlayerController::isGameOver);
    // Six frames are 0.1 s, before the ragdoll takes over at 0.2 s, so this measures the throw of
    // the hero's own body.
    Frames(6);
    EXPECT_LT((At().x - startX) * side, -0.05f) << "thrown away from the blow";
    FramesUntil([&] { return ragdoll->IsActive(); });
    EXPECT_NEAR(Now() - hitAt, 0.2, 0.02);
    FramesUntil([&] { return glm::length(limbBody->velocity()) > 1.0f; }, 10);
    EXPECT_FALSE(limbBody->isKinematic);
    EXPECT_LT(limbBody->velocity().x * side, 0.0f) << "the ragdoll flies the same way";
    EXPECT_GT(limbBody->velocity().y, 0.0f);
    FramesUntil([&] { return When("fail") >= 0.0; });
    EXPECT_NEAR(When("fail") - hitAt, 3.0, 0.02);
  }
}

TEST_F(Combat, ARevivePutsTheHeroBackOnTheLastGroundSoTheNextAimThereIsAWalk) {
  Foe({-6.0f, 6.5f, -6.9f});
  Fire({0.0f, 400.0f});  // up to the ceiling
  FramesUntil([&] { return hero->IdleState() == IDLE_STATE::CELING && !hero->CheckMove(); });
  Frames(10);
  Fire({400.0f, -400.0f});  // down and to the right onto the floor
  FramesUntil([&] { return hero->IdleState() == IDLE_STATE::GROUND && !hero->CheckMove(); });
  Frames(10);
  const glm::vec3 landed = At();
  ASSERT_GT(landed.x, 0.0f);
  ASSERT_EQ(NameOf(hero->lastTarget.Get()), "Floor");
  // After this flight the last surface he landed on is the ceiling. The revive therefore has to
  // bring back both the place and lastTarget; putting him on the floor would not be enough.
  Fire({0.0f, 400.0f});  // back up, where the blow finds him
  FramesUntil([&] { return hero->IdleState() == IDLE_STATE::CELING && !hero->CheckMove(); });

  hero->OnHit(At() + glm::vec3(1.0f, 0.0f, 0.0f), false);
  FramesUntil([&] { return When("fail") >= 0.0; });
  hero->Revive();
  Frames(3);
  EXPECT_FALSE(PlayerController::isGameOver);
  EXPECT_NEAR(glm::distance(At(), landed), 0.0f, 0.01f);
  EXPECT_EQ(NameOf(hero->lastTarget.Get()), "Floor");
  EXPECT_EQ(hero->IdleState(), IDLE_STATE::GROUND);
  ASSERT_NE(hero->AnimController(), nullptr);
  // This aim from the floor meets the floor itself. Since lastTarget is the floor again, it counts
  // as the surface he stands on and gives a walk.
  Fire({-400.0f, -300.0f});
  EXPECT_EQ(NameOf(hero->targetObject.Get()), "Floor");
  EXPECT_EQ(hero->actionState, ACTION_STATE::IDLE) << "a walk, not a flight";
}

TEST_F(Combat, AShieldBouncesTheHeroBackAtMostEveryThreeTenthsOfASecond) {
  for (const float heading : {1.0f, -1.0f}) {
    SCOPED_TRACE(heading);
    TearDown();
    SetUp();
    hero->transform()->SetPosition({0.0f, 4.0f, -6.9f});
    hero->direction = {heading, 0.0f, 0.0f};
    Frames(1);
    // The volume reaches 6 units to either side of the hero, so he stays inside it while he is
    // thrown about and the bounces repeat.
    Volume("Shield", {0.0f, 4.0f, -6.9f}, {12.0f, 12.0f, 4.0f});
    // Keeps the velocity of the greatest size together with its sign, so one comparison covers
    // both the strength of the push and its direction.
    float fastest = 0.0f;
    std::vector<double> bounces;
    float lastStay = 0.0f;
    for (int i = 0; i < 80; ++i) {
      Frames(1);
      const float vx = Body()->velocity().x;
      if (std::abs(vx) > std::abs(fastest)) fastest = vx;
      // A bounce shows as a jump of timeCheckStay by more than 0.1 within one frame. 80 frames are
      // 1.33 s, long enough for the three bounces asked for below at 0.3 s apart.
      if (hero->timeCheckStay > lastStay + 0.1f) bounces.push_back(Now());
      lastStay = hero->timeCheckStay;
    }
    // 150 N over one 0.02 s step, against the way he was going.
    EXPECT_NEAR(fastest, -heading * 150.0f * 0.02f / Body()->mass, 0.05f);
    ASSERT_GE(bounces.size(), 3u);
    for (size_t i = 1; i < bounces.size(); ++i) {
      EXPECT_GE(bounces[i] - bounces[i - 1], 0.3 - 1e-4);
      EXPECT_LE(bounces[i] - bounces[i - 1], 0.3 + 2.5 / 60.0);
    }
    EXPECT_TRUE(hero->isShield);
  }
}

TEST_F(Combat, ABarrelMetByTheHeroIsDestroyedAndThrowsHimBack) {
  FixtureFoe* thrower = Foe({5.0f, 0.8f, -6.9f});
  thrower->barrelCarried = true;
  hero->transform()->SetPosition({0.0f, 4.0f, -6.9f});  // in mid-air
  hero->direction = {1.0f, 0.0f, 0.0f};
  Frames(1);
  // The barrel is placed right on the hero, so they touch without a flight. FoePart ties it to its
  // thrower, whose counters must show a destroyed barrel and no blow to himself.
  engine::GameObject* barrel = Volume("Barriel", At(), {1.0f, 1.0f, 1.0f});
  barrel->AddComponent<Lumora::View::FoePart>()->enemy = thrower;
  Frames(3);
  EXPECT_EQ(thrower->barrelsDestroyed, 1);
  EXPECT_EQ(thrower->blows, 0);
  EXPECT_EQ(hero->IdleState(), IDLE_STATE::TURN_BACK);
  EXPECT_LT(Body()->velocity().x, 0.0f);
}

TEST_F(Combat, APvpFighterSurvivesTwoHitsAndFallsAtTheThird) {
  pvp = true;
  bots = 1;
  auto* rival = Named("Rival")->GetComponent<PlayerController>();
  engine::GameObject* barHolder = hero->transform()->Find("HpBar")->gameObject();
  engine::GameObject* fill = engine::GameObject::Create("Fill");
  fill->transform()->SetParent(barHolder->transform(), false);
  auto* bar = fill->AddComponent<engine::Image>();
  hero->imgHp = bar;
  auto* mesh = hero->AnimController()->gameObject()->AddComponent<engine::MeshRenderer>();
  hero->AnimController()->meshRenderer = mesh;

  for (const int left : {2, 1}) {
    hero->OnHitPvp(rival);
    EXPECT_EQ(hero->hp, left);
    EXPECT_TRUE(hero->isOnHit);
    EXPECT_EQ(LayerOf(hero->gameObject()), "PlayerBack");
    EXPECT_EQ(hero->IdleState(), IDLE_STATE::TURN_BACK);
    hero->OnHitPvp(rival);
    EXPECT_EQ(hero->hp, left) << "a stunned fighter takes no second hit";
    Frames(3);
    EXPECT_LT(Body()->velocity().x, 0.0f) << "pushed away from the rival on his right";
    // With the 3 frames above this makes half a second, by which time the bar must show the new
    // share: 2 / 3, then 1 / 3.
    Frames(27);
    EXPECT_NEAR(bar->FillAmount(), left / 3.0f, 1e-4f);
    // The stun has to be over before the next pass, or its hit would be ignored like the second
    // one above and hp would stay the same.
    FramesUntil([&] { return !hero->isOnHit; });
    EXPECT_EQ(LayerOf(hero->gameObject()), "Player");
    EXPECT_FALSE(PlayerController::isGameOver);
  }
  hero->OnHitPvp(rival);
  const double fellAt = Now();
  EXPECT_EQ(hero->hp, 0);
  EXPECT_TRUE(hero->endPvp);
  EXPECT_TRUE(PlayerController::isGameOver);
  EXPECT_EQ(LayerOf(hero->gameObject()), "EnemyDie");
  EXPECT_FALSE(barHolder->activeSelf());
  ASSERT_NE(mesh->sharedMaterial(), nullptr);
  EXPECT_NEAR(mesh->sharedMaterial()->GetFloat("_GrayFactor"), 0.3f, 1e-4f);
  // The gray factor starts at 0.3 on the fall and has to reach 1.0 within these 40 frames, about
  // 0.67 s.
  Frames(40);
  EXPECT_NEAR(mesh->sharedMaterial()->GetFloat("_GrayFactor"), 1.0f, 1e-4f);
  FramesUntil([&] { return When("fail") >= 0.0; });
  EXPECT_NEAR(When("fail") - fellAt, 1.0, 0.02);
  EXPECT_EQ(LayerOf(hero->gameObject()), "EnemyDie") << "the end of the stun leaves him down";
}

TEST_F(Combat, DefeatingThePvpRivalWinsTheMatch) {
  pvp = true;
  auto* rival = Named("Rival")->GetComponent<PlayerController>();
  Lumora::HeroWorld::countBot = [rival] { return rival->endPvp ? 0 : 1; };
  for (int i = 0; i < 2; ++i) {
    rival->OnHitPvp(hero);
    // The rival must come out of his stun before the next hit counts, so the third one below
    // really takes his last point.
    FramesUntil([&] { return !rival->isOnHit; });
  }
  EXPECT_FALSE(hero->isWin);
  rival->OnHitPvp(hero);
  const double defeatedAt = Now();
  EXPECT_TRUE(rival->endPvp);
  EXPECT_FALSE(PlayerController::isGameOver) << "the rival's defeat is not the player's";
  EXPECT_TRUE(hero->isWin);
  EXPECT_GE(When("stopFollow"), 0.0);
  FramesUntil([&] { return !rival->gameObject()->activeSelf(); });
  EXPECT_NEAR(Now() - defeatedAt, 2.0 * GameData::TimeShowBotDie(), 0.05) << "removed after twice TimeShowBotDie";
  FramesUntil([&] { return When("win") >= 0.0; });
  EXPECT_NEAR(When("win") - defeatedAt, 1.75, 0.05);
}

}  // namespace
}  // namespace herotest
