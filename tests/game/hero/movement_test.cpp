// Moves: the web's travel, flights with their landing, walks along a surface and their
// durations, a flight cut off into the in-air slow motion, and the time-scale watchdog.
#include <glm/geometric.hpp>

#include "engine/physics/Rigidbody.h"
#include "game/core/GameData.h"
#include "game/hero/HeroTypes.h"
#include "tests/game/hero/HeroWorld.h"

namespace herotest {
namespace {

using Lumora::Controller::ACTION_STATE;
using Lumora::Controller::IDLE_STATE;
using Lumora::Controller::PlayerAnimationConrtoller;

constexpr glm::vec2 kCentre{540.0f, 960.0f};

class Moves : public HeroWorld {
 protected:
  /// Aims along `drag` (screen pixels from the aim origin), holds 0.2 s and releases.
  void Fire(glm::vec2 drag) {
    const glm::vec2 fromOrigin = drag - glm::vec2(30.0f * hero->Facing(), 0.0f);
    Aim(kCentre, fromOrigin, 12);
    Up(kCentre + fromOrigin);
  }
  /// Frames until `done` holds (at most `limit`); the number of frames it took.
  template <class F>
  int FramesUntil(F done, int limit = 300) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return i;
      Frames(1);
    }
    return limit;
  }
  glm::vec3 At() const { return hero->transform()->position(); }
};

TEST_F(Moves, TheWebTravelsAtTheNearSpeedBelowTheFarDistance) {
  const float far = Lumora::GameData::DistanceCheckRopeFar();
  EXPECT_FLOAT_EQ(PlayerAnimationConrtoller::RopeTravelTime(far * 0.99f),
                  std::min(far * 0.99f / Lumora::GameData::SpeedRopeNear(), Lumora::GameData::TimeMaxRopeMove()));
  EXPECT_FLOAT_EQ(PlayerAnimationConrtoller::RopeTravelTime(far),
                  std::min(far / Lumora::GameData::SpeedRopeFar(), Lumora::GameData::TimeMaxRopeMove()));
  EXPECT_FLOAT_EQ(PlayerAnimationConrtoller::RopeTravelTime(1000.0f), Lumora::GameData::TimeMaxRopeMove());
}

TEST_F(Moves, AFlightToAWallEndsAgainstItFacingAway) {
  hero->StartGame();
  Fire({-400.0f, 0.0f});
  EXPECT_EQ(hero->actionState, ACTION_STATE::FLY);
  FramesUntil([&] { return hero->CheckMove(); });
  EXPECT_EQ(engine::Physics::LayerToName(hero->gameObject()->layer()), "PlayerMove");
  FramesUntil([&] { return !hero->CheckMove(); });
  EXPECT_NEAR(At().x, -7.5f + 0.47f, 1e-3f);
  EXPECT_NEAR(At().y, 0.8f, 1e-3f);
  EXPECT_EQ(hero->IdleState(), IDLE_STATE::WALL);
  EXPECT_EQ(hero->actionState, ACTION_STATE::IDLE);
  EXPECT_EQ(NameOf(hero->lastTarget.Get()), "WallLeft");
  EXPECT_EQ(engine::Physics::LayerToName(hero->gameObject()->layer()), "Player");
}

TEST_F(Moves, AFlightTakesItsDistanceOverTheFlightSpeedAndASlowHeroTwoAndAHalfTimesAsLong) {
  hero->StartGame();
  const float flight = (7.5f - 0.47f - 4.0f) / Lumora::GameData::MoveSpeed();
  for (const bool slow : {false, true}) {
    hero->isSlowMove = slow;
    Fire({slow ? 400.0f : -400.0f, 0.0f});  // to the left wall, then back to the right one
    FramesUntil([&] { return hero->CheckMove(); });
    const int frames = FramesUntil([&] { return !hero->CheckMove(); });
    const float distance = slow ? 2.0f * (7.5f - 0.47f) : 7.5f - 0.47f - 4.0f;
    const float expected = (slow ? distance / Lumora::GameData::MoveSpeed() * 2.5f : flight);
    EXPECT_NEAR(frames / 60.0f, expected, 1.5f / 60.0f) << (slow ? "slow" : "normal");
    Frames(5);
  }
}

TEST_F(Moves, ATouchWhileTheWebTravelsCancelsTheMoveItCarries) {
  hero->StartGame();
  Fire({-400.0f, 0.0f});
  ASSERT_FALSE(hero->CheckMove());
  // Already in flight for the controls: the touch aims in mid-air, the tap fires nothing new.
  Down(kCentre);
  EXPECT_EQ(hero->actionState, ACTION_STATE::SEE_AIR);
  Up(kCentre);
  Frames(60);
  EXPECT_FALSE(hero->CheckMove());
  EXPECT_GT(At().x, -5.0f) << "he never flew to the wall";
  EXPECT_EQ(hero->lastTarget.Get(), nullptr);
}

TEST_F(Moves, AFlightUpLandsOnTheCeilingByContact) {
  hero->StartGame();
  Fire({0.0f, 400.0f});
  ASSERT_EQ(hero->GetNextState(), IDLE_STATE::CELING);
  FramesUntil([&] { return hero->IdleState() == IDLE_STATE::CELING; });
  EXPECT_EQ(hero->IdleState(), IDLE_STATE::CELING);
  EXPECT_EQ(NameOf(hero->lastTarget.Get()), "Ceiling");
  Frames(60);
  EXPECT_NEAR(At().y, 8.0f - 1.2f, 1e-3f);
  EXPECT_EQ(hero->actionState, ACTION_STATE::IDLE);
}

TEST_F(Moves, WalksTakeTheirFixedTimesOnTheGroundAndUpAndDownAWall) {
  hero->StartGame();
  Fire({0.0f, -400.0f});  // a short flight onto the floor he stands on: it becomes his surface
  FramesUntil([&] { return hero->actionState == ACTION_STATE::IDLE && !hero->CheckMove(); });
  Frames(10);
  ASSERT_EQ(NameOf(hero->lastTarget.Get()), "Floor");

  auto walkSeconds = [&](glm::vec2 drag) {
    Fire(drag);
    EXPECT_EQ(hero->actionState, ACTION_STATE::IDLE) << "a walk, not a flight";
    FramesUntil([&] { return hero->CheckMove(); });
    const int frames = FramesUntil([&] { return !hero->CheckMove(); });
    return frames / 60.0f;
  };
  // Down and to the right onto the same floor: 0.3 s whatever the distance.
  const float xBefore = At().x;
  EXPECT_NEAR(walkSeconds({400.0f, -300.0f}), 0.3f, 0.034f);
  EXPECT_GT(At().x, xBefore + 1.0f);
  EXPECT_NEAR(At().y, 0.8f, 1e-3f);

  // Onto the left wall, then up it (at least 0.7 s) and down it (0.3 s).
  Fire({-400.0f, 0.0f});
  FramesUntil([&] { return hero->IdleState() == IDLE_STATE::WALL && !hero->CheckMove(); });
  ASSERT_EQ(NameOf(hero->lastTarget.Get()), "WallLeft");
  Frames(10);
  const float yBefore = At().y;
  EXPECT_NEAR(walkSeconds({-100.0f, 400.0f}), 0.7f, 0.034f);  // up the wall
  EXPECT_GT(At().y, yBefore + 1.0f);
  EXPECT_NEAR(walkSeconds({-100.0f, -400.0f}), 0.3f, 0.034f);
}

TEST_F(Moves, ATouchInMidFlightSlowsTimeAndTheWatchdogEndsItAfterTwoSeconds) {
  hero->StartGame();
  Fire({-400.0f, 0.0f});
  FramesUntil([&] { return hero->CheckMove(); });
  Frames(3);
  const glm::vec3 cut = At();
  Down(kCentre);
  EXPECT_EQ(hero->actionState, ACTION_STATE::SEE_AIR);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), Lumora::GameData::SlowingFactor());
  EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), Lumora::GameData::SlowingFactor() * 0.02f);
  EXPECT_LT(glm::distance(At(), cut), 1.0f) << "the flight stopped where it was";
  // Held 2 real seconds: time runs at full speed again though the finger is still down.
  // After the in-air slow motion's real seconds the hero drifts straight down.
  const int drift = FramesUntil([&] { return hero->countTimeSlowmotion <= 0.0f; });
  EXPECT_NEAR(drift / 60.0f, Lumora::GameData::TimeSlowmotionWhenFly(), 0.05f);
  const glm::vec3 v = hero->GetComponent<engine::Rigidbody>()->velocity();
  EXPECT_NEAR(v.x, 0.0f, 1e-3f);
  EXPECT_NEAR(v.y, -4.0f, 1e-3f);
  const int frames = drift + FramesUntil([] { return engine::Time::TimeScale() == 1.0f; });
  EXPECT_NEAR(frames / 60.0f, 2.0f, 0.05f);
  EXPECT_TRUE(hero->isInputDown);
  Up(kCentre);
  EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

}  // namespace
}  // namespace herotest
