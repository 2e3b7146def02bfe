// Poses and clip events: interpolation, rotations, the bind pose, Rebind, and events firing
// once per pass and in order, also when their handlers change the animator under them.
#include <algorithm>
#include <string>

#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "tests/engine/anim/AnimWorld.h"

using namespace engine;
using namespace anim_test;

namespace {

// The two fixtures differ in name alone, which lists pose tests and event tests as separate
// suites.
class AnimatorPoses : public AnimWorld {};
class AnimatorEvents : public AnimWorld {};

// The keys put x at 0, 1 and 2 at times 0, 0.5 and 1. At 0.25 LINEAR is half-way from 0 to 1 and
// gives 0.5, while STEP still holds 0; at 0.75 STEP holds the middle key's 1. At the end both show
// the last key.
TEST_F(AnimatorPoses, StepTracksHoldEachKeyAndLinearTracksMixNeighbours) {
  struct Case {
    const char* interpolation;
    float normalizedTime;
    float expectedX;
  };
  const Case cases[] = {
      {"LINEAR", 0.25f, 0.5f}, {"LINEAR", 0.75f, 1.5f}, {"LINEAR", 1.0f, 2.0f},
      {"STEP", 0.25f, 0.0f},   {"STEP", 0.75f, 1.0f},   {"STEP", 1.0f, 2.0f},
  };
  for (const char* interpolation : {"LINEAR", "STEP"}) {
    const auto controller = Controller(std::string("Anim/") + interpolation, std::string(R"({
      "clips": {"Move": {"length": 1, "tracks": [{"path": "Body", "interpolation": ")") + interpolation + R"(",
                 "position": [[0, 0, 1, 0], [0.5, 1, 1, 0], [1, 2, 1, 0]]}]}},
      "states": [{"name": "Move", "clip": "Move"}]
    })");
    Rig rig = MakeRig(controller);
    for (const Case& c : cases) {
      if (std::string(c.interpolation) != interpolation) continue;
      SCOPED_TRACE(std::string(interpolation) + " at " + std::to_string(c.normalizedTime));
      // The frame after Play shows exactly the time asked for, without advancing first. One extra
      // sixtieth of a second would move the linear x by about 0.033, far beyond the tolerance.
      rig.animator->Play("Move", 0, c.normalizedTime);
      Step();
      EXPECT_NEAR(rig.body->localPosition().x, c.expectedX, 1e-4f);
    }
  }
}

// Checks the path between two rotation keys and the speed along it, at a quarter and at half of
// the clip.
TEST_F(AnimatorPoses, RotationKeysSlerpTheShortWayRound) {
  struct Case {
    glm::vec3 from, to;  // Euler degrees
    float halfWayYaw;    // degrees, or -1 when the case checks only the arc
  };
  const Case cases[] = {
      {{90, 0, 0}, {0, 90, 0}, -1.0f},  // two axes: mixing Euler components would leave the arc
      {{0, 0, 0}, {0, 350, 0}, 355.0f},  // the short way is 10 degrees back, not 350 forward
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("from " + Vec(c.from) + " to " + Vec(c.to));
    const auto key = [](float time, const glm::vec3& e) {
      return "[" + std::to_string(time) + ", " + std::to_string(e.x) + ", " + std::to_string(e.y) + ", " +
             std::to_string(e.z) + "]";
    };
    // A new path for each case, since controllers are cached by path and reusing one would return
    // the previous case's keys.
    Rig rig = MakeRig(Controller("Anim/Turn" + std::to_string(n++), R"({
      "clips": {"Turn": {"length": 1, "tracks": [{"path": "Body/ArmL", "rotation": [)" + key(0, c.from) + ", " +
                                                     key(1, c.to) + R"(]}]}},
      "states": [{"name": "Turn", "clip": "Turn"}]
    })"));
    const glm::quat a = EulerToQuat(c.from), b = EulerToQuat(c.to);
    // Size of the rotation that leads from p to q. A quaternion and its negative are the same
    // rotation, so the angle can come out the long way round; taking the smaller of it and its
    // complement turns 350 degrees into 10.
    const auto arc = [](const glm::quat& p, const glm::quat& q) {
      const float angle = glm::angle(glm::normalize(glm::inverse(p) * q));
      return std::min(angle, glm::two_pi<float>() - angle);
    };
    // Constant speed along the shortest arc: a quarter of the way in time is a quarter of the angle.
    rig.animator->Play("Turn", 0, 0.25f);
    Step();
    // Measured from both ends. In the second case the arc is 10 degrees, so the arm must be 2.5
    // degrees from the first key and 7.5 from the last; a detour off the arc would make the two
    // add up to more.
    EXPECT_NEAR(arc(a, rig.arm->localRotation()), 0.25f * arc(a, b), 1e-3f);
    EXPECT_NEAR(arc(rig.arm->localRotation(), b), 0.75f * arc(a, b), 1e-3f);
    rig.animator->Play("Turn", 0, 0.5f);
    Step();
    const glm::quat shown = rig.arm->localRotation();
    EXPECT_TRUE(Near(shown, glm::slerp(a, b, 0.5f)));
    if (c.halfWayYaw >= 0.0f) {
      // Half-way back along 10 degrees is -5, which reads as a yaw of 355. Going forward would
      // have given 175.
      EXPECT_NEAR(QuatToEuler(shown).y, c.halfWayYaw, 1e-2f);
    }
  }
}

// Compares the sampler with glm::slerp bit for bit, so a faster way of sampling is acceptable only
// if it gives identical results.
TEST_F(AnimatorPoses, SampledRotationsAreExactlyTheSlerpOfTheirKeys) {
  // Arcs of every size, from keys a hair apart (where slerp mixes) to nearly half a turn.
  nlohmann::json keys = nlohmann::json::array();
  // Twelve keys 0.1 s apart, so the last one falls at 1.1 s, the length of the clip. The final two
  // are equal, which covers an arc of zero. Each angle is spread over three axes in different
  // proportions, so the turns are not about a single coordinate axis.
  const float angles[] = {0, 0.001f, 0.002f, 3, 40, 41.5f, 120, 299, 300, 10, 200, 200};
  for (size_t i = 0; i < std::size(angles); ++i)
    keys.push_back({static_cast<float>(i) * 0.1f, angles[i] * 0.3f, angles[i], -angles[i] * 0.7f});
  // Parses the JSON directly and samples the keys without a rig, which keeps blending and bone
  // writes out of the comparison.
  auto clip = AnimationClips::Parse({{"length", 1.1f}, {"tracks", {{{"path", "Body"}, {"rotation", keys}}}}}, "Arcs",
                                    "test");
  ASSERT_TRUE(clip.ok()) << clip.error();
  const std::vector<RotationKey>& rotation = (*clip)->tracks[0].rotation;
  // One sample per millisecond, both ends included: about a hundred in each gap between keys.
  for (int step = 0; step <= 1100; ++step) {
    const float t = static_cast<float>(step) * 0.001f;
    // Finds the last key at or before t by a plain walk from the start, as a simple reference for
    // however the sampler searches.
    size_t a = 0;
    while (a + 1 < rotation.size() && rotation[a + 1].time <= t) ++a;
    // Starts from the key values as parsed, not from the Euler angles above, so rounding during
    // the conversion cannot cause a difference. On the last key there is no neighbour to mix with,
    // and its value is taken as it is.
    const glm::quat expected =
        a + 1 < rotation.size()
            ? glm::slerp(rotation[a].value, rotation[a + 1].value,
                         (t - rotation[a].time) / (rotation[a + 1].time - rotation[a].time))
            : rotation.back().value;
    const glm::quat sampled = SampleKeys(rotation, t, AnimationInterpolation::LINEAR);
    // Exact equality on purpose: a tolerance would hide a change in the last bit.
    ASSERT_TRUE(sampled == expected) << "at " << t << " s";
  }
}

// Raise keys just the arm and Bob just the body. Switching between them shows what happens to a
// bone that another state of the same controller keys and the current one does not.
TEST_F(AnimatorPoses, BonesAStateLeavesAloneReturnToTheirBindPose) {
  Rig rig = MakeRig(Controller("Anim/Hero", R"({
    "clips": {
      "Raise": {"length": 1, "tracks": [{"path": "Body/ArmL", "rotation": [[0, 0, 0, 90]]}]},
      "Bob": {"length": 1, "tracks": [{"path": "Body", "position": [[0, 0, 2, 0]]}]}
    },
    "states": [{"name": "Raise", "clip": "Raise"}, {"name": "Bob", "clip": "Bob"}]
  })"));
  rig.hero->transform()->SetLocalPosition({3, 0, 0});  // game code moves the root; no clip keys it
  // The controller names no default state, so the first one listed, Raise, plays.
  Step();
  EXPECT_TRUE(Near(rig.arm->localRotation(), EulerToQuat({0, 0, 90})));
  EXPECT_TRUE(Near(rig.body->localPosition(), {0, 1, 0}));
  rig.animator->Play("Bob");
  Step();
  // Bob has no track for the arm, so the 90 degrees left by Raise must be undone, not kept.
  EXPECT_TRUE(Near(rig.arm->localRotation(), glm::quat(1, 0, 0, 0)));
  EXPECT_TRUE(Near(rig.body->localPosition(), {0, 2, 0}));
  // The root is keyed by no clip in the controller and so has no bind pose to return to: the
  // position set by game code stays.
  EXPECT_TRUE(Near(rig.hero->transform()->localPosition(), {3, 0, 0}));
}

TEST_F(AnimatorPoses, AHeldPoseLeavesItsBonesAloneUntilSomethingElseMovesThem) {
  // Many angles, so some land where normalising the sampled rotation again moves its last bit.
  for (int degrees = 1; degrees < 180; degrees += 7) {
    SCOPED_TRACE(std::to_string(degrees) + " degrees");
    const std::string angle = std::to_string(degrees);
    Rig rig = MakeRig(Controller("Anim/Hold" + angle, R"({
      "clips": {"Hold": {"length": 0.1, "tracks": [
        {"path": "Body", "rotation": [[0, 0, 0, 0], [0.1, )" + angle + R"(, 0, 0]]},
        {"path": "Body/ArmL", "rotation": [[0, 0, 0, 0], [0.1, 0, )" + angle + R"(, )" + angle + R"(]]}]}},
      "states": [{"name": "Hold", "clip": "Hold"}]
    })"), "Hero" + angle);
    // Frame 10 shows 9/60 = 0.15 s, beyond the clip's 0.1 s.
    Step(10);  // past the end of the clip: the last key holds
    // Compares version counters because the poses could not tell: writing the same rotation again
    // would leave them equal and still mark the bones as changed.
    const uint32_t body = rig.body->worldVersion(), arm = rig.arm->worldVersion();
    Step(5);
    EXPECT_EQ(rig.body->worldVersion(), body) << "a still pose does not touch the bones";
    EXPECT_EQ(rig.arm->worldVersion(), arm);

    const glm::quat held = rig.arm->localRotation();
    rig.arm->SetLocalRotation(glm::quat(1, 0, 0, 0));  // game code moves an animated bone
    Step();
    // Exact comparison again. Skipping the write for a still pose must not stop the animator from
    // noticing that someone else moved the bone.
    EXPECT_EQ(rig.arm->localRotation(), held) << "the next frame puts it back";
    // Stops this rig before the next angle adds another; the rigs stay in the same world until the
    // test ends.
    rig.hero->SetActive(false);
  }
}

// Changes one input of a still pose at a time, namely the state, the controller and a layer's
// weight, and expects the arm to follow although the clip time stands still.
TEST_F(AnimatorPoses, AHeldPoseFollowsANewControllerALayerWeightAndAnotherStateAtOnce) {
  // Every clip here ends on its one key, so each pose holds still from the first frame on: a
  // pose kept from the frame before must still change with what it is built from.
  const auto raise = [](const std::string& degrees) {
    // Text of a 0.1 s clip with a single key that turns the arm about z by the given number of
    // degrees.
    return R"({"length": 0.1, "tracks": [{"path": "Body/ArmL", "rotation": [[0, 0, 0, )" + degrees + "]]}]}";
  };
  // Hold means 90 degrees in this controller and 60 in the next, so the same state name at the
  // same index gives a different pose.
  const auto first = Controller("Anim/HoldA", R"({"clips": {"Hold": )" + raise("90") + R"(, "Other": )" + raise("30") +
                                                   R"(}, "states": [{"name": "Hold", "clip": "Hold"}, {"name": "Other", "clip": "Other"}]})");
  const auto second = Controller("Anim/HoldB", R"({"clips": {"Hold": )" + raise("60") +
                                                    R"(}, "states": [{"name": "Hold", "clip": "Hold"}]})");
  Rig rig = MakeRig(first);
  Step(3);
  EXPECT_TRUE(Near(rig.arm->localRotation(), EulerToQuat({0, 0, 90})));
  // Normalized time 2 is twice the clip's length. The clip does not loop, so its last key is held.
  rig.animator->Play("Other", 0, 2.0f);  // another state at the same (held) clip time
  Step();
  EXPECT_TRUE(Near(rig.arm->localRotation(), EulerToQuat({0, 0, 30})));
  rig.animator->Play("Hold", 0, 2.0f);
  Step();
  EXPECT_TRUE(Near(rig.arm->localRotation(), EulerToQuat({0, 0, 90})));
  rig.animator->controller = second;  // the same state, index and clip time in another controller
  Step(2);
  EXPECT_TRUE(Near(rig.arm->localRotation(), EulerToQuat({0, 0, 60})));

  const auto layered = Controller("Anim/HoldLayers", R"({"layers": [
    {"name": "Base", "states": [{"name": "Rest", "clip": )" + raise("0") + R"(}]},
    {"name": "Upper", "weight": 0, "states": [{"name": "Raise", "clip": )" + raise("90") + R"(}]}]})");
  rig.animator->controller = layered;
  Step(3);
  EXPECT_TRUE(Near(rig.arm->localRotation(), glm::quat(1, 0, 0, 0))) << "a layer at weight 0 adds nothing";
  rig.animator->SetLayerWeight(1, 1.0f);
  Step();
  EXPECT_TRUE(Near(rig.arm->localRotation(), EulerToQuat({0, 0, 90})));
  // The base layer rests at 0 degrees and the upper one at 90, so half the weight gives 45.
  rig.animator->SetLayerWeight(1, 0.5f);
  Step();
  EXPECT_TRUE(Near(rig.arm->localRotation(), EulerToQuat({0, 0, 45})));
  // Back at weight 0 the layer's share must be taken out again, not left on the bone.
  rig.animator->SetLayerWeight(1, 0.0f);
  Step();
  EXPECT_TRUE(Near(rig.arm->localRotation(), glm::quat(1, 0, 0, 0)));
}

TEST_F(AnimatorPoses, RebindRestoresTheBindPoseAndTheDefaults) {
  // Created before the rig so that it hears the warning about the bone that cannot be found.
  LogCapture log;
  Rig rig = MakeRig(Controller("Anim/Hero", R"({
    "parameters": [{"name": "Speed", "type": "FLOAT", "default": 0.5}],
    "clips": {
      "Idle": {"length": 1, "loop": true, "tracks": [{"path": "Body", "position": [[0, 0, 2, 0]]},
                                                     {"path": "Body/ArmL", "rotation": [[0, 0, 0, 90]]},
                                                     {"path": "Body/Late", "scale": [[0, 2, 2, 2]]}]},
      "Other": {"length": 1, "tracks": [{"path": "Body", "position": [[0, 5, 5, 5]]}]}
    },
    "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Other", "clip": "Other"}]
  })"));
  Step(2);
  // Two frames have run and the warning came once: it belongs to binding the tracks, not to
  // playing them.
  EXPECT_EQ(log.Count("no bone \"Body/Late\""), 1);
  EXPECT_TRUE(Near(rig.body->localPosition(), {0, 2, 0}));
  // Moves a parameter and the current state away from their defaults, so the checks after Rebind
  // have something to restore.
  rig.animator->SetFloat("Speed", 3.0f);
  rig.animator->Play("Other");
  Step();

  auto* late = GameObject::Create("Late");  // a part added after the first bind
  late->transform()->SetParent(rig.body, false);
  rig.animator->Rebind();
  // No frame runs between Rebind and these checks, so the pose, parameter and state must all be
  // reset inside the call. Speed returns to the 0.5 declared in the controller, not to zero.
  EXPECT_TRUE(Near(rig.body->localPosition(), {0, 1, 0})) << "bind pose, at once";
  EXPECT_TRUE(Near(rig.arm->localRotation(), glm::quat(1, 0, 0, 0)));
  EXPECT_FLOAT_EQ(rig.animator->GetFloat("Speed"), 0.5f);
  EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);

  Step();
  EXPECT_TRUE(Near(rig.body->localPosition(), {0, 2, 0}));
  // The track "Body/Late" had no target at first. Rebind looks up the bone paths again, so the new
  // object now receives the scale of 2.
  EXPECT_TRUE(Near(late->transform()->localScale(), {2, 2, 2})) << "Rebind found the new part";
}

// Events at 0, 0.5 and 0.9 of a one-second loop.
constexpr const char* kEventLoop = R"({
  "clips": {"Loop": {"length": 1, "loop": true, "tracks": [{"path": "Body", "position": [[0, 0, 1, 0]]}],
                     "events": [{"time": 0.9, "function": "OnB"}, {"time": 0, "function": "OnStart"},
                                {"time": 0.5, "function": "OnA"}]}},
  "states": [{"name": "Loop", "clip": "Loop"}]
})";

// The clip lists its events as 0.9, 0 and 0.5, so the trace also shows that they fire by time and
// not in the order written.
TEST_F(AnimatorEvents, FireOncePerPassInOrderFromTheFrameTheStateIsEntered) {
  Rig rig = MakeRig(Controller("Anim/Hero", kEventLoop));
  Step(91);  // frame n shows time (n - 1) / 60
  // The event at 0.5 s is 30 frames after frame 1, hence 31; 0.9 s is 54 frames after it, hence
  // 55. The second pass begins at 61 and reaches 0.5 again at 91. The event at time 0 fires on
  // entering the state and once more when the loop wraps.
  EXPECT_EQ(rig.probe->trace, (Trace{"OnStart@1", "OnA@31", "OnB@55", "OnStart@61", "OnA@91"}));
}

TEST_F(AnimatorEvents, OneLongFrameFiresEverythingItPassesInOrder) {
  Rig rig = MakeRig(Controller("Anim/Hero", kEventLoop));
  Step();
  // One frame is 1/60 s, so at speed 120 it covers two seconds of the clip.
  rig.animator->speed = 120.0f;  // two loops in one frame
  Step();
  // Frame 2 goes from 0 to 2 s and passes 0.5, 0.9, 1, 1.5, 1.9 and 2. An event at the very end of
  // the step belongs to it, while the one at its start has already fired and is not repeated.
  EXPECT_EQ(rig.probe->trace, (Trace{"OnStart@1", "OnA@2", "OnB@2", "OnStart@2", "OnA@2", "OnB@2", "OnStart@2"}));
}

TEST_F(AnimatorEvents, ClipThatDoesNotLoopFiresItsEventsOnce) {
  Rig rig = MakeRig(Controller("Anim/Hero", R"({
    "clips": {"Once": {"length": 0.5, "tracks": [{"path": "Body", "position": [[0, 0, 1, 0]]}],
                       "events": [{"time": 0.25, "function": "OnA"}, {"time": 0.5, "function": "OnB"}]}},
    "states": [{"name": "Once", "clip": "Once"}]
  })"));
  Step(200);
  // 0.25 s is reached on frame 16 and 0.5 s on frame 31. The second event sits exactly on the end
  // of the clip and still fires, and the many held frames after it repeat nothing.
  EXPECT_EQ(rig.probe->trace, (Trace{"OnA@16", "OnB@31"}));
}

// Calls Play from inside an event handler, while the animator is still working through the events
// of the same frame.
TEST_F(AnimatorEvents, HandlerThatPlaysAnotherStateCutsTheOldStatesEventsShort) {
  Rig rig = MakeRig(Controller("Anim/Hero", R"({
    "clips": {
      "A": {"length": 1, "loop": true, "tracks": [{"path": "Body", "position": [[0, 0, 1, 0]]}],
            "events": [{"time": 0.5, "function": "OnSwitch"}, {"time": 0.9, "function": "OnC"}]},
      "B": {"length": 1, "tracks": [{"path": "Body", "position": [[0, 7, 1, 0]]}],
            "events": [{"time": 0, "function": "OnStart"}, {"time": 0.5, "function": "OnA"}]}
    },
    "states": [{"name": "A", "clip": "A"}, {"name": "B", "clip": "B"}]
  })"));
  rig.probe->onEvent = [&](const std::string& name) {
    if (name == "OnSwitch") rig.animator->Play("B");
  };
  Step();
  rig.animator->speed = 120.0f;  // this frame passes OnSwitch, OnC and more of A
  Step();
  // After OnSwitch the rest of A's two seconds is dropped, including its OnC. B is entered within
  // the same frame and fires its event at time 0.
  EXPECT_EQ(rig.probe->trace, (Trace{"OnSwitch@2", "OnStart@2"}));
  EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("B"));
  // B starts at 0: the part of the long frame that A had left is not carried over.
  EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  // The pose already belongs to B, so it is worked out after the events have been handled.
  EXPECT_TRUE(Near(rig.body->localPosition(), {7, 1, 0}));
  rig.animator->speed = 1.0f;
  Step(30);
  // B stood at 0 on frame 2 and needs 30 frames to reach 0.5 s, hence frame 32.
  EXPECT_EQ(rig.probe->trace.back(), "OnA@32");
}

// Each case makes a handler pull something away from the animator in the middle of a long frame,
// then checks which of the remaining events still fire.
TEST_F(AnimatorEvents, HandlerMayDisableDestroyOrUnhookTheAnimator) {
  struct Case {
    const char* action;
    bool stopsAtOnce;  // Destroy(component) takes effect at the end of the frame, like every Destroy
  };
  const Case cases[] = {{"disable", true},         {"deactivate", true},       {"destroy object", true},
                        {"destroy animator", false}, {"drop controller", true}, {"rebind", true}};
  int n = 0;
  for (const Case& c : cases) {
    const std::string action = c.action;
    SCOPED_TRACE(action);
    Rig rig = MakeRig(Controller("Anim/Case" + std::to_string(n++), kEventLoop));
    Trace seen;
    Animator* animator = rig.animator;
    // The weak reference can be asked after the frame whether the animator is gone; the plain
    // pointer cannot.
    const Ref<Animator> ref = animator;
    rig.probe->onEvent = [&seen, animator, action](const std::string& name) {
      seen.push_back(name);
      // Acts on the first OnA alone, which is the second event overall. When the frame plays out,
      // OnA comes round again and must not repeat the action.
      if (name != "OnA" || seen.size() != 2) return;
      if (action == "disable") animator->SetEnabled(false);
      if (action == "deactivate") animator->gameObject()->SetActive(false);
      if (action == "destroy object") Destroy(animator->gameObject());
      if (action == "destroy animator") Destroy(animator);
      if (action == "drop controller") animator->controller = nullptr;
      if (action == "rebind") animator->Rebind();
    };
    Step();
    animator->speed = 120.0f;
    Step();
    if (c.stopsAtOnce) {
      // This holds for Rebind too. It restarts the state at 0, yet the OnStart there does not fire
      // in the same frame, unlike after Play.
      EXPECT_EQ(seen, (Trace{"OnStart", "OnA"})) << "nothing fires after the handler that changed the animator";
    } else {
      // One event from the first frame and six from the two-second one, as in the long-frame test
      // above.
      EXPECT_EQ(seen.size(), 7u) << "the rest of the frame plays out";
    }
    // Matches both destroy cases, although they differ in whether the remaining events fire.
    if (action.find("destroy") == 0) {
      EXPECT_FALSE(ref) << "gone at the end of the frame";
    }
    Step(3);  // and the following frames stay calm
  }
}

// Two events in one loop, one of which no component handles: it must warn a single time and must
// not keep the other from arriving.
TEST_F(AnimatorEvents, EventWithoutAHandlerWarnsOncePerName) {
  LogCapture log;
  Rig rig = MakeRig(Controller("Anim/Hero", R"({
    "clips": {"Tick": {"length": 0.25, "loop": true, "tracks": [{"path": "Body", "position": [[0, 0, 1, 0]]}],
                       "events": [{"time": 0.1, "function": "OnNobodyListens"}, {"time": 0.2, "function": "OnA"}]}},
    "states": [{"name": "Tick", "clip": "Tick"}]
  })"));
  Step(120);
  EXPECT_EQ(log.Count("OnNobodyListens"), 1);
  // 120 frames reach 119/60, or about 1.98 s. OnA falls at 0.2 s and every 0.25 s after that, the
  // eighth time at 1.95 s.
  EXPECT_EQ(rig.probe->trace.size(), 8u);
}

}  // namespace

// ---- while nothing draws ----------------------------------------------------------------

namespace {

// Tests for the rule that, while drawing is off, the animator skips bones whose movement nothing
// but drawing would show. The rig carries nothing but meshes below its bones, so each test can add
// the one thing that makes a bone matter.
class AnimatorUndrawn : public AnimWorld {
 protected:
  /// Hero / Body (a Mesh beside ArmL) / ArmL / Hand (a Mesh), Body and ArmL keyed by a frozen
  /// state at half-way: Body y 1 -> 2, ArmL x 0.5 -> 1.5 (bind pose y 1 and x 0.5).
  Rig MakeUndrawnRig() {
    // Speed 0 keeps the state at the time given to Play. At 0.5 the keys give Body y = 2 and ArmL
    // x = 1.5, both different from the bind pose, so a bone's position tells whether it was posed.
    Rig rig = MakeRig(Controller("Anim/Undrawn", R"({
      "clips": {"Pose": {"length": 1, "tracks": [
        {"path": "Body", "position": [[0, 0, 1, 0], [1, 0, 3, 0]]},
        {"path": "Body/ArmL", "position": [[0, 1, 0, 0], [1, 2, 0, 0]]}]}},
      "states": [{"name": "Pose", "clip": "Pose", "speed": 0}]
    })"));
    Mesh(rig.body, "Mesh");
    // Kept in the fixture so that tests can hang objects under it; building another rig replaces
    // it.
    hand = Mesh(rig.arm, "Hand");
    return rig;
  }
  static GameObject* Mesh(Transform* parent, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->AddComponent<MeshRenderer>();
    return go;
  }
  void SetDrawn(bool drawn) { runtime.Get<RenderRegistry>().SetDrawn(drawn); }

  GameObject* hand = nullptr;
};

// Hangs different things below the bones and checks which bones are posed without drawing. A bone
// is needed when something other than meshes sits at or below it, and then the bones above it are
// needed too.
TEST_F(AnimatorUndrawn, BonesSomethingBesidesDrawingMayReadArePosedHeadless) {
  enum class Add { NOTHING, PIVOT_IN_HAND, COLLIDER_IN_HAND, ANCHOR_IN_HAND, HANDLER_ON_HAND, COLLIDER_BESIDE_ARM };
  struct Case {
    const char* name;
    Add add;
    bool bodyPosed, armPosed;  // while nothing draws
  };
  // An empty object is judged by what is under it: with a mesh below it is just a pivot, but with
  // no children it counts as an anchor that code may read. The last case needs Body alone, because
  // the collider is not below ArmL.
  const Case cases[] = {
      {"meshes only", Add::NOTHING, false, false},
      {"an empty pivot with a mesh under it", Add::PIVOT_IN_HAND, false, false},
      {"a collider under the hand", Add::COLLIDER_IN_HAND, true, true},
      {"an empty anchor under the hand", Add::ANCHOR_IN_HAND, true, true},
      {"a game component on the hand", Add::HANDLER_ON_HAND, true, true},
      {"a collider beside the arm", Add::COLLIDER_BESIDE_ARM, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig = MakeUndrawnRig();
    switch (c.add) {
      case Add::NOTHING: break;
      case Add::PIVOT_IN_HAND: {
        GameObject* pivot = GameObject::Create("Pivot");
        pivot->transform()->SetParent(hand->transform(), false);
        Mesh(pivot->transform(), "Fist");
        break;
      }
      case Add::COLLIDER_IN_HAND: {
        GameObject* box = GameObject::Create("Box");
        box->transform()->SetParent(hand->transform(), false);
        box->AddComponent<BoxCollider>();
        break;
      }
      case Add::ANCHOR_IN_HAND: GameObject::Create("Anchor")->transform()->SetParent(hand->transform(), false); break;
      case Add::HANDLER_ON_HAND: hand->AddComponent<UpdateHook>(); break;
      case Add::COLLIDER_BESIDE_ARM: {
        GameObject* box = GameObject::Create("Box");
        box->transform()->SetParent(rig.body, false);
        box->AddComponent<BoxCollider>();
        break;
      }
    }
    SetDrawn(false);
    rig.animator->Play("Pose", 0, 0.5f);
    Step(2);
    // A skipped bone keeps its bind position, y = 1 for the body and x = 0.5 for the arm.
    EXPECT_FLOAT_EQ(rig.body->localPosition().y, c.bodyPosed ? 2.0f : 1.0f);
    EXPECT_FLOAT_EQ(rig.arm->localPosition().x, c.armPosed ? 1.5f : 0.5f);
    // Drawn again: every bone shows the pose from the next frame on.
    SetDrawn(true);
    // Play is not called again: the state went on while the bones were skipped, and one drawn
    // frame is enough to show it.
    Step();
    EXPECT_FLOAT_EQ(rig.body->localPosition().y, 2.0f);
    EXPECT_FLOAT_EQ(rig.arm->localPosition().x, 1.5f);
    // Removes the rig and runs a frame so that the destruction happens before the next case builds
    // its own.
    Destroy(rig.hero);
    Step();
  }
}

// The decision to skip a bone must not outlast the hierarchy it was based on. Each case changes
// that hierarchy after the animator has already skipped the bones.
TEST_F(AnimatorUndrawn, ABoneGetsItsPoseAgainOnceSomethingThatReadsItIsHungUnderIt) {
  enum class Change { COLLIDER_PARENTED, COMPONENT_ADDED, MESH_TAKEN_AWAY };
  struct Case {
    const char* name;
    Change change;
    int frames;  // until the animator shows the pose again: a destroyed component goes at the frame's end
  };
  const Case cases[] = {
      {"a collider object parented under the hand", Change::COLLIDER_PARENTED, 1},
      {"a game component added to the hand", Change::COMPONENT_ADDED, 1},
      {"the hand's mesh destroyed, leaving an empty object", Change::MESH_TAKEN_AWAY, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig = MakeUndrawnRig();
    SetDrawn(false);
    rig.animator->Play("Pose", 0, 0.5f);
    Step(2);
    ASSERT_FLOAT_EQ(rig.arm->localPosition().x, 0.5f);  // left alone: only drawing shows it
    switch (c.change) {
      case Change::COLLIDER_PARENTED: {
        // The collider is added while the box is still on its own, so what the rig sees is an
        // object arriving, not a component. The next case is the reverse: a new component and no
        // new object.
        GameObject* box = GameObject::Create("Box");
        box->AddComponent<BoxCollider>();
        box->transform()->SetParent(hand->transform(), false);
        break;
      }
      case Change::COMPONENT_ADDED: hand->AddComponent<UpdateHook>(); break;
      // Without its mesh the hand is an empty object with no children, the anchor case of the test
      // above, so taking something away makes the bones needed.
      case Change::MESH_TAKEN_AWAY: Destroy(hand->GetComponent<MeshRenderer>()); break;
    }
    Step(c.frames);
    EXPECT_FLOAT_EQ(rig.body->localPosition().y, 2.0f);
    EXPECT_FLOAT_EQ(rig.arm->localPosition().x, 1.5f);
    SetDrawn(true);
    Destroy(rig.hero);
    Step();
  }
}

// Runs the same 90 frames once drawn and once not, and compares the traces. Skipping bones must
// leave state time, transitions and events untouched.
TEST_F(AnimatorUndrawn, EventsFireOnTheSameFramesWhetherOrNotAnythingDraws) {
  Write("Anim/Clips/Swing", R"({"length": 0.5, "loop": true,
    "tracks": [{"path": "Body/ArmL", "rotation": [[0, 0, 0, 0], [0.25, 0, 0, 90], [0.5, 0, 0, 0]]}],
    "events": [{"time": 0, "function": "OnStart"}, {"time": 0.2, "function": "OnA"}]})");
  const auto controller = Controller("Anim/SwingThenThrow", R"({
    "parameters": [{"name": "Throw", "type": "TRIGGER"}],
    "clips": {"Throw": {"length": 0.3, "events": [{"time": 0.1, "function": "OnB"}],
                        "tracks": [{"path": "Body", "position": [[0, 0, 1, 0], [0.3, 0, 2, 0]]}]}},
    "states": [{"name": "Swing", "clip": "Anim/Clips/Swing"},
               {"name": "Throw", "clip": "Throw", "loop": false,
                "transitions": [{"to": "Swing", "hasExitTime": true, "duration": 0.1}]}],
    "anyState": [{"to": "Throw", "duration": 0.05, "conditions": [{"parameter": "Throw"}]}]
  })");
  // Plays the whole scenario on a new rig and returns its events with frame numbers relative to
  // the run.
  const auto run = [&](bool drawn) {
    Rig rig = MakeRig(controller);
    Mesh(rig.body, "Mesh");
    Mesh(rig.arm, "Hand");  // every bone is draw-only: headless, nothing is posed
    SetDrawn(drawn);
    for (int frame = 0; frame < 90; ++frame) {
      // The triggers are set before frames 21 and 62 of the run. The first swing has passed its
      // event at 0.2 s by then, on frame 13.
      if (frame == 20 || frame == 61) rig.animator->SetTrigger("Throw");
      Step();
    }
    // Frames counted from this run's start, so the two runs compare.
    const auto start = Time::FrameCount() - 90;
    Trace trace;
    for (const std::string& t : rig.probe->trace) {
      const size_t at = t.find('@');
      // Keeps the name and the "@" and replaces the number. The run's first frame becomes 1,
      // whatever the world's frame count was.
      trace.push_back(t.substr(0, at + 1) + std::to_string(std::stoll(t.substr(at + 1)) - start));
    }
    // Takes the rig away and turns drawing back on, so the second run starts from the same
    // situation as the first.
    Destroy(rig.hero);
    SetDrawn(true);
    Step();
    return trace;
  };
  const Trace drawn = run(true);
  const auto count = [&](const char* name) {
    // Counts the entries that begin with the name. The callers include the "@", which keeps a name
    // from matching a longer one.
    return std::count_if(drawn.begin(), drawn.end(), [&](const std::string& t) { return t.rfind(name, 0) == 0; });
  };
  // The counts make sure that the scenario really threw and swung; two empty traces would also be
  // equal.
  EXPECT_EQ(count("OnB@"), 2);      // both throws
  EXPECT_EQ(count("OnA@"), 2);      // a swing before each
  EXPECT_EQ(count("OnStart@"), 3);  // swinging from the start and after each throw
  // Names, order and frame numbers must all agree with the drawn run.
  EXPECT_EQ(run(false), drawn);
}

}  // namespace
