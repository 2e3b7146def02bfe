// The hero's animation requests through the real model and state machine: the trigger
// queue, the re-fire after an aim, the state watchdog, the aim pose and arrow, the hit flash.
#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "tests/game/hero/anim_world.h"

namespace animtest {
namespace {

// Starts each test from a hero already at rest, so the first request in a test is not mixed up
// with the landing. Showing() and FiredOver() read the state machine and the controller's last
// trigger from outside, which lets a test compare what was asked for with what plays.
class AnimController : public AnimWorld {
 protected:
  void SetUp() override {
    // This override replaces the base SetUp(), so without this call the base's preparation would
    // be skipped. It has to come before Run().
    AnimWorld::SetUp();
    Run(1.0);  // the hero lands and settles
  }
  /// The state shown, or the one being faded to.
  std::string Showing() const {
    // During a blend the current state is still the one being left, so the next state is read
    // instead. A test can then check a request's target before the blend has finished.
    return animator->IsInTransition(0) ? animator->GetNextAnimatorStateInfo(0).name : State();
  }
  /// Each trigger fired from the queue over `seconds`, in order (the one firing first included).
  std::vector<std::string> FiredOver(double seconds) {
    std::vector<std::string> fired{anim->lastTrigger()};
    // Rounded, because a quotient that lands just under a whole number would lose a frame if it
    // were cut off.
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i) {
      Frames(1);
      // Sampled once a frame and compared with the last entry, so a trigger fired twice in a row
      // is listed once.
      if (anim->lastTrigger() != fired.back()) fired.push_back(anim->lastTrigger());
    }
    return fired;
  }
};

// The first request fires inside the call, and the second waits in the queue. The checks stand on
// both sides of the quarter second: swing1 still holds at 0.2 s, and swing2 has fired by 0.3 s.
TEST_F(AnimController, TwoRequestsPlayTheSecondAQuarterSecondAfterTheFirst) {
  anim->PlayAnimSwing(1, false);
  anim->PlayAnimSwing(2, false);
  EXPECT_EQ(anim->lastTrigger(), "swing1");
  Run(0.2);
  EXPECT_EQ(anim->lastTrigger(), "swing1");
  EXPECT_EQ(Showing(), "Swing_01");
  Run(0.1);
  EXPECT_EQ(anim->lastTrigger(), "swing2");
  Frames(2);
  EXPECT_EQ(Showing(), "Swing_02");
  // The second swing holds the queue for its own quarter second, so the queue is checked after
  // another 0.3 s.
  Run(0.3);
  EXPECT_TRUE(anim->queue().empty());
}

TEST_F(AnimController, OfThreeQuickRequestsTheMiddleOneNeverPlays) {
  anim->PlayAnimSwing(1, false);
  anim->PlayAnimSwing(2, false);
  anim->PlayAnimSwing(3, false);
  // The firing swing keeps its entry while it holds the queue, and the third request takes the
  // place of the waiting second. That leaves swing1 and swing3, not three entries.
  EXPECT_EQ(anim->queue().size(), 2u);
  EXPECT_EQ(FiredOver(1.0), (std::vector<std::string>{"swing1", "swing3"}));
  EXPECT_EQ(Showing(), "Swing_03");
}

TEST_F(AnimController, ARepeatedRequestIsIgnoredButARestAfterAnAttackPlays) {
  anim->PlayAnimSwing(2, false);
  // Long enough for swing2's hold to run out. The queue is then empty before the repeat, and
  // finding it empty afterwards shows that the repeat was not queued.
  Run(0.5);
  anim->PlayAnimSwing(2, false);
  EXPECT_TRUE(anim->queue().empty());
  anim->PlayAnimAttack(1);
  Frames(1);
  EXPECT_EQ(State(), "Attack_01");
  anim->PlayAnimAttack(1);  // ignored: the strike keeps its time
  Run(0.2);
  EXPECT_GT(StateTime(), 0.3f);
  anim->PlayAnimIdle(1, false);
  // The rest fires inside its call, so the attack before it left no hold on the queue.
  EXPECT_EQ(anim->lastTrigger(), "idle1");
  Run(0.2);
  EXPECT_EQ(Showing(), "Ground_Rebounce");
}

TEST_F(AnimController, ARestJustAfterAnAimIsSetAgainSoTheAimPoseCannotHideIt) {
  struct Case {
    bool aimedJustBefore;
    bool restarted;
  };
  // Both cases ask for the same rest, and the aim one frame earlier is the one difference. A
  // re-fire sets the state's time back, so a later reading smaller than the earlier one means the
  // rest was restarted.
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.aimedJustBefore ? "aimed just before" : "no aim");
    anim->PlayAnimSee(1);
    Run(0.5);
    if (c.aimedJustBefore) anim->StartRecord(45.0f);
    Frames(1);
    anim->PlayAnimIdle(1, false);
    // Stops short of the 0.22 s re-fire, so the time read below belongs to the first play of the
    // rest.
    Run(0.2);
    ASSERT_EQ(State(), "Ground_Rebounce");
    const float before = StateTime();
    Run(0.1);  // past the 0.22 s re-fire and its blend
    EXPECT_EQ(StateTime() < before, c.restarted) << before << " -> " << StateTime();
    Run(1.0);
  }
}

TEST_F(AnimController, WhileTheFingerIsUpTheWatchdogPutsBackTheRestPose) {
  anim->PlayAnimIdle(1, false);
  Run(0.6);
  ASSERT_EQ(animator->GetCurrentClipName(0), "Ground_Idle");
  // Play() goes straight to the animator, so the controller's last trigger is still idle1 while
  // another state shows. That mismatch is what the watchdog has to notice.
  animator->Play("Swing_03", 0, 0.0f);  // something overrode the rest
  Run(0.6);
  // Either clip will do, since it depends on the moment of the watchdog's check whether the bounce
  // has already run into the idle.
  EXPECT_TRUE(State() == "Ground_Rebounce" || State() == "Ground_Idle") << State();
}

TEST_F(AnimController, AWallRestWithoutTheBounceIsSetAgainEveryHalfSecond) {
  anim->PlayAnimIdle(2, true);
  EXPECT_EQ(anim->lastName(), "idle2_2");
  Run(0.3);
  ASSERT_EQ(State(), "Wall_Hold");
  // The hold pose lasts 1 s; the watchdog restarts it every 0.5 s, so it never gets past 0.5.
  float most = 0.0f;
  // The highest time is kept, because a single reading at the end could fall just after a restart
  // and would prove nothing.
  for (int i = 0; i < 90; ++i) {
    Frames(1);
    most = std::max(most, StateTime());
  }
  EXPECT_LT(most, 0.6f);
}

TEST_F(AnimController, TheAimPoseTimeFollowsTheAngleMirroredByFacing) {
  struct Case {
    float zRotate, facing, time;
  };
  // Facing 1 gives the angle over 360, and facing -1 gives one minus that. So 90 becomes 0.25 or
  // 0.75, and 270 facing -1 becomes 1 - 0.75 = 0.25.
  for (const Case c : {Case{90, 1, 0.25f}, Case{90, -1, 0.75f}, Case{0, 1, 0.0f}, Case{270, -1, 0.25f},
                       Case{180, 1, 0.5f}}) {
    SCOPED_TRACE(testing::Message() << c.zRotate << " facing " << c.facing);
    SetFacing(c.facing);
    anim->PlayAnimSee(1);
    Frames(1);
    anim->StartRecord(c.zRotate);
    Frames(2);
    EXPECT_EQ(State(), "Aim_Ground");
    EXPECT_NEAR(StateTime(), c.time, 1e-3f);
    // The aim clip serves as a dial: its time picks the pose, and a speed of zero keeps it from
    // playing on past the angle.
    EXPECT_FLOAT_EQ(animator->speed, 0.0f);
    anim->PlayAnimIdle(1, false);
    Run(0.6);  // the rest holds the queue for a quarter second
  }
}

TEST_F(AnimController, TheAimingArmAndTheArrowPointWhereTheFingerAims) {
  struct Case {
    int see;
    const char* arm;
    float zRotate, facing;
  };
  // see1 aims with the left arm, and see2 to see4 aim with the right.
  const Case cases[] = {{1, "L", 0, 1},    {1, "L", 45, 1},   {1, "L", 120, -1}, {1, "L", 300, 1},
                        {2, "R", 100, -1}, {2, "R", 200, 1},  {3, "R", 150, -1}, {3, "R", 230, 1},
                        {4, "R", 20, -1},  {4, "R", 260, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "see" << c.see << " at " << c.zRotate << " facing " << c.facing);
    SetFacing(c.facing);
    anim->PlayAnimSee(c.see);
    anim->ActiveArrow(true);
    Frames(1);
    anim->StartRecord(c.zRotate);
    Frames(2);
    const float a = glm::radians(c.zRotate);
    // Zero degrees points up and the angle grows anticlockwise: 0 gives (0, 1), 90 gives (-1, 0)
    // and 270 gives (1, 0).
    const glm::vec2 aim{-std::sin(a), std::cos(a)};
    const std::string arm = std::string("Body/Torso/Arm") + c.arm;
    const glm::vec3 shoulder = Bone(arm)->position();
    const glm::vec3 hand = Bone(arm + "/ForeArm" + c.arm + "/Hand" + c.arm)->position();
    const glm::vec2 along = glm::normalize(glm::vec2(hand - shoulder));
    // Both vectors have length one, so the dot product is the cosine of the angle between them.
    // The arm may be up to 15 degrees off, while the arrow below is held to 3.
    EXPECT_GT(glm::dot(along, aim), std::cos(glm::radians(15.0f))) << along.x << "," << along.y;
    // The arrow is held in that hand and points along the aim.
    engine::Transform* arrow = anim->arrow.Get();
    EXPECT_EQ(arrow->parent(), Bone(arm + "/ForeArm" + c.arm + "/Hand" + c.arm));
    EXPECT_TRUE(arrow->gameObject()->activeSelf());
    engine::Transform* visual = arrow->GetChild(0);
    // The tip direction comes from carrying the local up axis into the world, so it includes the
    // turn of the hand and of the arrow's parents.
    const glm::vec2 tip = glm::normalize(glm::vec2(visual->TransformPoint({0, 1, 0}) - visual->position()));
    EXPECT_GT(glm::dot(tip, aim), std::cos(glm::radians(3.0f))) << tip.x << "," << tip.y;
    anim->PlayAnimIdle(1, false);
    Run(0.6);
  }
}

TEST_F(AnimController, HitFlashChangesCloserThanATenthOfASecondAreIgnored) {
  struct Case {
    double gap;
    bool secondApplies;
  };
  for (const Case c : {Case{0.05, false}, Case{0.15, true}}) {
    SCOPED_TRACE(c.gap);
    anim->OnHit(true);
    EXPECT_TRUE(anim->isHitFlash());
    Run(c.gap);
    anim->OnHit(false);
    // After 0.05 s the switch-off is dropped and the flash is still on. After 0.15 s it is taken
    // and the flash is off.
    EXPECT_EQ(anim->isHitFlash(), !c.secondApplies);
    // The waits on both sides of this second switch-off exceed a tenth of a second, so it is
    // accepted and the next case can switch the flash on again.
    Run(0.3);
    anim->OnHit(false);
    Run(0.3);
  }
}

TEST_F(AnimController, TheHitFlashShowsAndHidesTheShellOverTheSkin) {
  engine::MeshRenderer* shell = anim->GetMesh();
  ASSERT_NE(shell, nullptr);
  // The shell is hidden by a scale of zero, so its size tells whether it shows.
  const auto size = [&] { return glm::length(shell->transform()->localScale()); };
  EXPECT_FLOAT_EQ(size(), 0.0f);
  anim->OnHit(true);
  float most = 0.0f;
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    most = std::max(most, size());
  }
  EXPECT_GT(most, 0.3f);
  anim->OnHit(false);
  Run(0.1);
  EXPECT_FLOAT_EQ(size(), 0.0f);
}

TEST_F(AnimController, EveryRequestReachesAStateOfTheModel) {
  struct Case {
    std::function<void(PlayerAnimationConrtoller&)> request;
    const char* state;
  };
  // The requests run one after another on the same hero, so each starts from the state the
  // previous one left. Death comes last.
  const Case cases[] = {
      {[](auto& a) { a.PlayAnimIdle(3, false); }, "Celing_Idle"},
      {[](auto& a) { a.PlayAnimIdle(2, false); }, "Wall_Idle"},
      {[](auto& a) { a.PlayAnimSwing(4, false); }, "Swing_04"},
      {[](auto& a) { a.PlayAnimSee(4); }, "Aim_Air"},
      {[](auto& a) { a.PlayAnimAttack(3); }, "Attack_03"},
      {[](auto& a) { a.PlayMoveLine(Lumora::Controller::DIRECTION::HORIZONTAL_TOP); }, "Ceiling_Move"},
      {[](auto& a) { a.PlayMoveLine(Lumora::Controller::DIRECTION::UP); }, "Wall_Up"},
      {[](auto& a) { a.PlayMoveLine(Lumora::Controller::DIRECTION::DOWN); }, "Wall_Down"},
      {[](auto& a) { a.PlayMoveLine(Lumora::Controller::DIRECTION::HORIZONTAL_BOTTOM); }, "Ground_Idle"},
      {[](auto& a) { a.PlayAnimFailing(); }, "Failing_idle"},
      {[](auto& a) { a.PlayAnimDie(); }, "Die"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    c.request(*anim);
    // Outlasts the queue's hold and the opening bounce of a rest, so the state checked is the one
    // the request settles in.
    Run(1.2);
    EXPECT_EQ(State(), c.state);
    EXPECT_TRUE(anim->queue().empty());
  }
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(AnimController, AWallAimFlowsStraightIntoTheSwing) {
  anim->PlayAnimSee(2);
  Run(0.1);
  anim->StartRecord(200.0f);
  Frames(1);
  anim->PlayAnimSwing(3, true);
  Frames(1);
  EXPECT_EQ(State(), "Swing_03");
  EXPECT_EQ(anim->lastTrigger(), "see2");  // no trigger: the swing plays at once
  // Aiming had stopped the animator at speed zero, so the swing has to set it going again or it
  // would stand on its first frame.
  EXPECT_FLOAT_EQ(animator->speed, 1.0f);
  EXPECT_TRUE(anim->ropeL->gameObject()->activeSelf());
  EXPECT_FALSE(anim->ropeR->gameObject()->activeSelf());
}

}  // namespace
}  // namespace animtest
