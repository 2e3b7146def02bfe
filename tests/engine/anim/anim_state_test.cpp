// The state machine: triggers and conditions, exit times, cross-fades, Play, speeds, the
// update modes, Any State, layers and warnings for names that do not exist.
#include "tests/engine/anim/AnimWorld.h"

using namespace engine;
using namespace anim_test;

namespace {

// Drives an animator through controllers written as JSON and checks which state it reports, how
// far its clip has run and where the bones end up. A test builds a rig from a controller, changes
// parameters or calls Play or CrossFade, then advances the world with Step, since the pose and the
// transitions are evaluated only as frames run. One step is 1/60 s, and a state entered in a frame
// is shown there at time 0, so counts written as 1 + n mean one frame to enter and n frames of
// playing. The clips last one second, which makes n / 60 the normalised time at speed 1.
class AnimatorStates : public AnimWorld {};

// Each state holds Body at x = 0 (Idle) or x = 1 (Jump).
constexpr const char* kJump = R"({
  "parameters": [{"name": "Jump", "type": "TRIGGER"}],
  "clips": {
    "Idle": {"length": 1, "loop": true, "tracks": [{"path": "Body", "position": [[0, 0, 1, 0]]}]},
    "Jump": {"length": 1, "tracks": [{"path": "Body", "position": [[0, 1, 1, 0]]}]}
  },
  "states": [
    {"name": "Idle", "clip": "Idle", "transitions": [{"to": "Jump", "conditions": [{"parameter": "Jump"}]}]},
    {"name": "Jump", "clip": "Jump"}
  ]
})";

// Move: Body slides from x = 0 to x = 2 over one second; "Still" holds it at x = 5.
std::string MoveController(bool loop, float stateSpeed = 1.0f) {
  // The JSON is cut at two places to splice in the loop flag and the state's speed. No
  // defaultState is given, so the first state listed, Move, is the one that starts. While Move
  // plays, x is twice the clip time: 0.5 gives x = 1. Still sits at x = 5, outside Move's range,
  // so the two poses cannot be confused.
  return std::string(R"({
    "clips": {"Move": {"length": 1, "loop": )") + (loop ? "true" : "false") + R"(,
                       "tracks": [{"path": "Body", "position": [[0, 0, 1, 0], [1, 2, 1, 0]]}]},
              "Still": {"length": 1, "tracks": [{"path": "Body", "position": [[0, 5, 1, 0]]}]}},
    "states": [{"name": "Move", "clip": "Move", "speed": )" + std::to_string(stateSpeed) + R"(},
               {"name": "Still", "clip": "Still"}]
  })";
}

TEST_F(AnimatorStates, TriggerTakesItsTransitionOnTheNextEvaluationAndIsUsedUp) {
  Rig rig = MakeRig(Controller("Anim/Hero", kJump));
  Step();
  EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));

  rig.animator->SetTrigger("Jump");
  // GetBool on a trigger tells whether it is still waiting to be used. SetTrigger alone leaves the
  // state as it was; the Step below evaluates the transition.
  EXPECT_TRUE(rig.animator->GetBool("Jump"));
  EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle")) << "nothing moves before the frame";
  Step();
  const AnimatorStateInfo info = rig.animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_EQ(info.name, "Jump");
  // Exactly 0, not 1/60: the frame that takes the transition does not also advance the new state.
  EXPECT_FLOAT_EQ(info.normalizedTime, 0.0f);
  EXPECT_EQ(rig.animator->GetCurrentClipName(), "Jump");
  EXPECT_FALSE(rig.animator->GetBool("Jump")) << "the transition used the trigger up";
  EXPECT_TRUE(Near(rig.body->localPosition(), {1, 1, 0})) << "the entered state is shown the same frame";

  // No transition out of Jump listens for the trigger: it waits, set, until one does or it is reset.
  rig.animator->SetTrigger("Jump");
  // Ten frames give a trigger that expires by itself the chance to do so. Only a transition that
  // takes it or ResetTrigger clears it.
  Step(10);
  EXPECT_TRUE(rig.animator->GetBool("Jump"));
  rig.animator->ResetTrigger("Jump");
  EXPECT_FALSE(rig.animator->GetBool("Jump"));
}

// Guards against an animator that stops looking at its conditions after they have failed for a
// while. Parameters are changed, left alone or bypassed with Play after quiet stretches, and the
// state must still react on the right frame.
TEST_F(AnimatorStates, AConditionThatFailedForManyFramesIsSeenTheFrameItHolds) {
  // B is left by Speed above 1 and entered from anywhere while Go is set (never restarting itself).
  Rig rig = MakeRig(Controller("Anim/Quiet", R"({
    "parameters": [{"name": "Go", "type": "BOOL"}, {"name": "Speed", "type": "FLOAT"}, {"name": "Hit", "type": "TRIGGER"}],
    "clips": {"A": {"length": 1, "loop": true, "tracks": [{"path": "Body", "position": [[0, 0, 1, 0]]}]},
              "B": {"length": 1, "loop": true, "tracks": [{"path": "Body", "position": [[0, 1, 1, 0]]}]}},
    "states": [{"name": "A", "clip": "A", "transitions": [{"to": "C", "conditions": [{"parameter": "Hit"}]}]},
               {"name": "B", "clip": "B", "transitions": [{"to": "A", "conditions": [
                 {"parameter": "Speed", "mode": "GREATER", "value": 1}]}]},
               {"name": "C", "clip": "A"}],
    "anyState": [{"to": "B", "conditions": [{"parameter": "Go"}]}]
  })"));
  const auto playing = [&] { return rig.animator->GetCurrentAnimatorStateInfo(0).name; };
  Step(5);
  EXPECT_EQ(playing(), "A");
  rig.animator->SetFloat("Speed", 0.5f);  // changed, still no transition
  rig.animator->SetBool("Go", false);     // unchanged
  Step(5);
  EXPECT_EQ(playing(), "A");
  rig.animator->SetBool("Go", true);
  Step();
  EXPECT_EQ(playing(), "B");
  Step(5);
  EXPECT_EQ(playing(), "B") << "Go still holds, but B does not restart itself";
  // Play moves the state without touching a parameter, so Go has to be looked at again because the
  // state changed, not because a value did. An evaluation triggered by parameter changes alone
  // would leave A playing here.
  rig.animator->Play("A");  // no parameter changes
  Step(2);
  EXPECT_EQ(playing(), "B") << "the Go that could not restart B takes A there";
  // Speed 2 passes the GREATER 1 condition and B goes to A. Go holds as well, yet one step ends in
  // A: a single evaluation does not run on from A back to B. That takes the next step.
  rig.animator->SetFloat("Speed", 2.0f);
  Step();
  EXPECT_EQ(playing(), "A");
  Step();
  EXPECT_EQ(playing(), "B") << "back in A, the Go that held all along takes it to B again";
  // Both have to be cleared. With Go off, A is no longer left for B, and with Speed at 0 B does
  // not leave by itself, so it is Play that brings A back.
  rig.animator->SetFloat("Speed", 0.0f);
  rig.animator->SetBool("Go", false);
  Step();
  rig.animator->Play("A");
  Step(3);
  EXPECT_EQ(playing(), "A");
  // C uses the same clip as A, so the pose cannot tell them apart; only the state's name shows
  // that the transition was taken.
  rig.animator->SetTrigger("Hit");
  Step();
  EXPECT_EQ(playing(), "C");
}

// Attack is listed second and starts only because defaultState names it. Its transition has no
// conditions, so the exit time alone decides: at 59/60 it stays, and the next step reaches 1.0 and
// leaves.
TEST_F(AnimatorStates, ExitTimeOfOneLeavesWhenTheClipEnds) {
  Rig rig = MakeRig(Controller("Anim/Hero", R"({
    "clips": {"Attack": {"length": 1, "tracks": [{"path": "Body", "position": [[0, 3, 1, 0]]}]}},
    "defaultState": "Attack",
    "states": [
      {"name": "Idle"},
      {"name": "Attack", "clip": "Attack", "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1.0}]}
    ]
  })"));
  Step();      // Attack entered at 0
  Step(59);    // 59/60 of the clip
  EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Attack"));
  EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 59.0f / 60.0f, 1e-4f);
  Step();
  EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_TRUE(Near(rig.body->localPosition(), {0, 1, 0})) << "Idle has no clip: the bind pose shows";
}

// The exit time has to be crossed while the condition holds; being past it is not enough. Go is
// set at 42/60 = 0.7, after the 0.5 mark, so the transition waits for the same mark in the next
// loop, at 1.5.
TEST_F(AnimatorStates, ExitTimeBelowOneOnALoopComesRoundOncePerLoop) {
  Rig rig = MakeRig(Controller("Anim/Hero", R"({
    "parameters": [{"name": "Go", "type": "BOOL"}],
    "clips": {"Loop": {"length": 1, "loop": true, "tracks": [{"path": "Body", "position": [[0, 0, 1, 0]]}]}},
    "states": [
      {"name": "Loop", "clip": "Loop",
       "transitions": [{"to": "Next", "hasExitTime": true, "exitTime": 0.5, "conditions": [{"parameter": "Go"}]}]},
      {"name": "Next"}
    ]
  })"));
  Step(1 + 42);  // normalised 0.7: this loop's mark has gone by
  rig.animator->SetBool("Go", true);
  // 42 + 47 = 89 frames of playing, 89/60 = 1.483, the last frame before the mark.
  Step(47);      // 1.483
  EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Loop"));
  Step();        // 1.5: the next loop's mark
  EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Next"));
}

TEST_F(AnimatorStates, CrossFadeHalfWayShowsAPoseBetweenBothClips) {
  Rig rig = MakeRig(Controller("Anim/Hero", R"({
    "clips": {
      "A": {"length": 1, "loop": true, "tracks": [{"path": "Body", "position": [[0, 0, 1, 0]], "rotation": [[0, 0, 0, 0]]}]},
      "B": {"length": 1, "loop": true, "tracks": [{"path": "Body", "position": [[0, 2, 1, 0]], "rotation": [[0, 0, 90, 0]]}]}
    },
    "states": [{"name": "A", "clip": "A"}, {"name": "B", "clip": "B"}]
  })"));
  Step();
  // The fade lasts 0.5 s, or 30 frames. The first step starts it with B at weight 0, so the pose
  // is still A's.
  rig.animator->CrossFade("B", 0.5f);
  Step();  // the fade starts from A
  EXPECT_TRUE(rig.animator->IsInTransition(0));
  EXPECT_TRUE(Near(rig.body->localPosition(), {0, 1, 0}));
  Step(15);  // 0.25 s of 0.5
  EXPECT_TRUE(rig.animator->IsInTransition(0));
  // During a fade the state being left stays the current one and the target is reported as the
  // next. They change over only when the fade is complete.
  EXPECT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).name, "A");
  EXPECT_EQ(rig.animator->GetNextAnimatorStateInfo(0).name, "B");
  // The weight is 0.25 / 0.5 = 0.5, which puts x half-way between 0 and 2 and the turn about y
  // half-way between 0 and 90 degrees.
  EXPECT_TRUE(Near(rig.body->localPosition(), {1, 1, 0})) << Vec(rig.body->localPosition());
  EXPECT_TRUE(Near(rig.body->localRotation(), EulerToQuat({0, 45, 0})));
  Step(15);
  // 15 + 15 frames make up the whole 0.5 s, so the weight reaches 1 and B becomes the current
  // state in this same frame.
  EXPECT_FALSE(rig.animator->IsInTransition(0));
  EXPECT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).name, "B");
  EXPECT_TRUE(Near(rig.body->localPosition(), {2, 1, 0}));
}

TEST_F(AnimatorStates, TransitionWithADurationFadesAndCanBeInterruptedFromAnyState) {
  Rig rig = MakeRig(Controller("Anim/Hero", R"({
    "parameters": [{"name": "Run", "type": "TRIGGER"}, {"name": "Hit", "type": "TRIGGER"}],
    "clips": {
      "Idle": {"length": 1, "loop": true, "tracks": [{"path": "Body", "position": [[0, 0, 1, 0]]}]},
      "Run": {"length": 1, "loop": true, "tracks": [{"path": "Body", "position": [[0, 4, 1, 0]]}]},
      "Hit": {"length": 1, "tracks": [{"path": "Body", "position": [[0, 9, 1, 0]]}]}
    },
    "states": [
      {"name": "Idle", "clip": "Idle", "transitions": [{"to": "Run", "duration": 1.0, "conditions": [{"parameter": "Run"}]}]},
      {"name": "Run", "clip": "Run"},
      {"name": "Hit", "clip": "Hit"}
    ],
    "anyState": [{"to": "Hit", "conditions": [{"parameter": "Hit"}]}]
  })"));
  Step();
  rig.animator->SetTrigger("Run");
  // One frame starts the fade and 15 more bring it to 0.25 of its duration of 1, so x = 0.25 * 4 =
  // 1.
  Step(1 + 15);  // a quarter of the way to Run
  EXPECT_TRUE(rig.animator->IsInTransition(0));
  EXPECT_TRUE(Near(rig.body->localPosition(), {1, 1, 0})) << Vec(rig.body->localPosition());
  // The transition to Hit has no duration, so it ends the running fade and cuts straight over. x
  // is exactly 9 in that frame, with nothing of Idle or Run mixed in.
  rig.animator->SetTrigger("Hit");
  Step();
  EXPECT_FALSE(rig.animator->IsInTransition(0));
  EXPECT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).name, "Hit");
  EXPECT_TRUE(Near(rig.body->localPosition(), {9, 1, 0}));
}

TEST_F(AnimatorStates, AnyStateRestartsItsOwnStateOnlyWhenAllowed) {
  for (bool canTransitionToSelf : {true, false}) {
    SCOPED_TRACE(canTransitionToSelf ? "canTransitionToSelf" : "no self transition");
    // The two rounds differ in their JSON, so they use separate controller paths.
    const std::string path = canTransitionToSelf ? "Anim/Self" : "Anim/NoSelf";
    Rig rig = MakeRig(Controller(path, std::string(R"({
      "parameters": [{"name": "Hit", "type": "TRIGGER"}],
      "clips": {"Hit": {"length": 1, "tracks": [{"path": "Body", "position": [[0, 1, 1, 0]]}]}},
      "states": [{"name": "Idle"}, {"name": "Hit", "clip": "Hit"}],
      "anyState": [{"to": "Hit", "canTransitionToSelf": )") + (canTransitionToSelf ? "true" : "false") + R"(,
                    "conditions": [{"parameter": "Hit"}]}]
    })"));
    Step();
    rig.animator->SetTrigger("Hit");
    Step(1 + 30);
    EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
    rig.animator->SetTrigger("Hit");
    Step();
    // A restart puts the time back to 0. Without one the clip simply plays on for one more frame,
    // from 30/60 to 31/60.
    const float expected = canTransitionToSelf ? 0.0f : 0.5f + 1.0f / 60.0f;
    EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, expected, 1e-4f);
    EXPECT_EQ(rig.animator->GetBool("Hit"), !canTransitionToSelf) << "a trigger no transition took stays set";
  }
}

TEST_F(AnimatorStates, PlayAtHalfShowsTheHalfWayPoseInTheSameFrame) {
  Rig rig = MakeRig(Controller("Anim/Hero", MoveController(false)));
  // The hook calls Play from inside a frame's update, as game code would, and the pose must follow
  // before that frame ends. Frame 5 has to be the last of the Step(5) below: had the hook run
  // earlier, the time would already be past 0.5.
  auto* hook = rig.hero->AddComponent<UpdateHook>();
  hook->update = [&] {
    if (Time::FrameCount() == 5) rig.animator->Play("Move", 0, 0.5f);
  };
  // Starting from Still makes the later Play a real change of state, and x = 1 can then come only
  // from Move sampled at 0.5.
  rig.animator->Play("Still");
  Step(5);
  EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Move"));
  EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
  EXPECT_TRUE(Near(rig.body->localPosition(), {1, 1, 0})) << Vec(rig.body->localPosition());

  Step();
  EXPECT_TRUE(Near(rig.body->localPosition(), {1 + 2.0f / 60.0f, 1, 0})) << "it advances from the next frame";
  const float before = rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
  // No start time is passed here, unlike in the hook, and that is what makes the call leave a
  // playing state alone.
  rig.animator->Play("Move");  // already playing: keeps its time
  EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, before);
}

TEST_F(AnimatorStates, NormalisedTimeKeepsCountingPastOne) {
  struct Case {
    bool loop;
    float expectedX;  // the pose at 2.5: half-way in a loop, held at the end otherwise
  };
  // 150 frames give 2.5 in both cases, because the reported time is neither wrapped nor clamped.
  // Only the sampling differs: a loop uses the fraction 0.5, so x = 1, while a single run holds
  // its last key, x = 2.
  for (const Case& c : {Case{true, 1.0f}, Case{false, 2.0f}}) {
    SCOPED_TRACE(c.loop ? "looping" : "not looping");
    Rig rig = MakeRig(Controller(c.loop ? "Anim/Loop" : "Anim/Once", MoveController(c.loop)));
    Step(1 + 150);
    const AnimatorStateInfo info = rig.animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_NEAR(info.normalizedTime, 2.5f, 1e-4f);
    EXPECT_EQ(info.loop, c.loop);
    EXPECT_NEAR(rig.body->localPosition().x, c.expectedX, 1e-3f);
  }
}

TEST_F(AnimatorStates, AnimatorAndStateSpeedsScaleTimeAndZeroFreezes) {
  struct Case {
    float animatorSpeed;
    float stateSpeed;
    float expected;  // normalised time after half a second
  };
  // The expected value is 0.5 * animator speed * state speed. The pair 0.5 and 2 cancels out to
  // normal speed, which shows that the two multiply, and a zero in either place stops time.
  const Case cases[] = {{1, 1, 0.5f}, {2, 1, 1.0f}, {0.5f, 2, 0.5f}, {0, 1, 0.0f}, {1, 0, 0.0f}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("animator speed " + std::to_string(c.animatorSpeed) + ", state speed " + std::to_string(c.stateSpeed));
    Rig rig = MakeRig(Controller("Anim/Speed" + std::to_string(n++), MoveController(true, c.stateSpeed)));
    rig.animator->speed = c.animatorSpeed;
    Step(1 + 30);
    EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, c.expected, 1e-4f);
    if (c.expected == 0.0f) {
      EXPECT_TRUE(Near(rig.body->localPosition(), {0, 1, 0})) << "frozen at its first pose";
    }
  }
}

TEST_F(AnimatorStates, DisabledAnimatorNeitherAdvancesNorWrites) {
  Rig rig = MakeRig(Controller("Anim/Hero", MoveController(true)));
  Step(1 + 30);
  rig.animator->SetEnabled(false);
  // A position no clip here produces: if the disabled animator wrote even once, it would be
  // replaced.
  rig.body->SetLocalPosition({7, 7, 7});
  Step(30);
  EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
  EXPECT_TRUE(Near(rig.body->localPosition(), {7, 7, 7}));

  rig.animator->SetEnabled(true);
  Step();
  // Time resumes from the 0.5 it was stopped at, neither restarting nor catching up on the 30
  // frames missed. 31/60 puts x at 1 + 2/60.
  EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f + 1.0f / 60.0f, 1e-4f);
  EXPECT_NEAR(rig.body->localPosition().x, 1.0f + 2.0f / 60.0f, 1e-3f);
}

// Both rigs share one controller and the same global time scale, so the update mode is the only
// thing that sets them apart. With the scale at 0, the scaled one enters its state but stays at 0.
TEST_F(AnimatorStates, UnscaledModePlaysWhileTheGameIsPaused) {
  const auto controller = Controller("Anim/Hero", MoveController(true));
  Rig scaled = MakeRig(controller, "Scaled");
  Rig unscaled = MakeRig(controller, "Unscaled");
  unscaled.animator->updateMode = AnimatorUpdateMode::UNSCALED;
  Time::SetTimeScale(0.0f);
  Step(1 + 30);
  EXPECT_FLOAT_EQ(scaled.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  EXPECT_NEAR(unscaled.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
  EXPECT_NEAR(unscaled.body->localPosition().x, 1.0f, 1e-3f);
}

TEST_F(AnimatorStates, UpperLayerBlendsOverTheBonesItAnimatesByItsWeight) {
  Rig rig = MakeRig(Controller("Anim/Hero", R"({
    "clips": {
      "Walk": {"length": 1, "loop": true, "tracks": [{"path": "Body", "position": [[0, 1, 1, 0]]},
                                                     {"path": "Body/ArmL", "rotation": [[0, 0, 0, 0]]}]},
      "Wave": {"length": 1, "loop": true, "tracks": [{"path": "Body/ArmL", "rotation": [[0, 0, 0, 90]]}]}
    },
    "layers": [
      {"name": "Base", "states": [{"name": "Walk", "clip": "Walk"}]},
      {"name": "Upper", "weight": 0.5, "states": [{"name": "Wave", "clip": "Wave"}, {"name": "Empty"}]}
    ]
  })"));
  Step();
  EXPECT_TRUE(Near(rig.body->localPosition(), {1, 1, 0}));
  // Walk holds the arm at 0 degrees and Wave at 90 about z, so a weight of 0.5 gives 45. Wave has
  // no track for Body, which therefore keeps Walk's x = 1 whatever the weight.
  EXPECT_TRUE(Near(rig.arm->localRotation(), EulerToQuat({0, 0, 45})));
  rig.animator->SetLayerWeight(1, 1.0f);
  Step();
  EXPECT_TRUE(Near(rig.arm->localRotation(), EulerToQuat({0, 0, 90})));
  rig.animator->Play("Empty");  // found on layer 1
  Step();
  // The upper layer still has weight 1 here, but a state without a clip contributes nothing, so
  // the arm shows Walk's rotation. glm::quat takes w first, which makes this the identity.
  EXPECT_TRUE(Near(rig.arm->localRotation(), glm::quat(1, 0, 0, 0))) << "an empty upper state shows the base";
  EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
}

TEST_F(AnimatorStates, UnknownNamesWarnAndChangeNothing) {
  LogCapture log;
  Rig rig = MakeRig(Controller("Anim/Hero", kJump));
  Step();
  rig.animator->Play("Jmup");
  rig.animator->CrossFade("Jmup", 0.2f);
  Step();
  EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  // One warning from Play and one from CrossFade: a wrong state name is reported on both calls,
  // unlike a wrong parameter name below.
  EXPECT_EQ(log.Count("\"Jmup\""), 2);
  EXPECT_FALSE(rig.animator->HasState("Jmup"));
  EXPECT_TRUE(rig.animator->HasState("Jump"));

  // Three rounds, so that a warning given on every call would be counted as 3 instead of 1.
  for (int i = 0; i < 3; ++i) {
    rig.animator->SetFloat("Sped", 2.0f);
    rig.animator->SetBool("Jump", true);  // a trigger is not a bool to set
  }
  EXPECT_EQ(log.Count("\"Sped\""), 1) << "an unknown parameter warns once";
  EXPECT_EQ(log.Count("\"Jump\" is a TRIGGER"), 1);
  EXPECT_FALSE(rig.animator->GetBool("Jump"));
  // The refused SetBool must not have set the trigger behind the scenes: a step with it set would
  // have moved Idle to Jump.
  Step();
  EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

}  // namespace
