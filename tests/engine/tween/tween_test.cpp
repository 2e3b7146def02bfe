// What tweens do to their values over time: eases, delay, time base, loops, rotation, jumps.
#include <ostream>
#include <string>
#include <vector>

#include "TweenWorld.h"

using namespace engine;
using namespace tween_test;

namespace {

// Plays tweens for a counted number of frames and compares the values with ones worked out from
// the ease, the duration and the frame count. The parameterized cases cover the curve of a plain
// value, and the later tests cover transforms, delay, time scale, rotation, jumps, loops, the
// place of tweens in the frame and bad input. Most expectations need exact frame counts, so a
// change to the 60 Hz step or to when a tween starts shifts them.
struct ShapeCase {
  const char* name;
  bool setEase;  // false: the default ease
  Ease ease;
  int frames;  // of 1/60 s into a 1 s tween from 0 to 10
  float expected;
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class ValueShape : public TweenWorld, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ValueShape, FollowsItsEase) {
  const ShapeCase& c = GetParam();
  // Starts outside the tween's 0 to 10 range, so a setter that never ran cannot pass for a start
  // value.
  float value = -1.0f;
  TweenHandle h = Tween::Value(0.0f, 10.0f, 1.0f, [&](float v) { value = v; });
  if (c.setEase) h.Ease(c.ease);
  Frames(c.frames);
  EXPECT_NEAR(value, c.expected, 1e-4f);
}

// Progress is frames / 60 and the eased result is scaled by 10. DefaultIsOutQuad: 30 frames give
// 0.5, then 1 - 0.5^2 = 0.75, so 7.5; a linear default would give 5. InOutQuadThreeQuarters: 1 -
// 0.5^2 / 2 = 0.875, so 8.75.
INSTANTIATE_TEST_SUITE_P(Tween, ValueShape,
                         ::testing::Values(ShapeCase{"DefaultIsOutQuad", false, Ease::LINEAR, 30, 7.5f},
                                           ShapeCase{"LinearHalf", true, Ease::LINEAR, 30, 5.0f},
                                           ShapeCase{"LinearQuarter", true, Ease::LINEAR, 15, 2.5f},
                                           ShapeCase{"InQuadQuarter", true, Ease::IN_QUAD, 15, 0.625f},
                                           ShapeCase{"OutCubicHalf", true, Ease::OUT_CUBIC, 30, 8.75f},
                                           ShapeCase{"InOutQuadThreeQuarters", true, Ease::IN_OUT_QUAD, 45, 8.75f},
                                           ShapeCase{"OutBackOvershoots", true, Ease::OUT_BACK, 30, 10.876975f},
                                           ShapeCase{"EndsExactly", true, Ease::OUT_ELASTIC, 60, 10.0f},
                                           ShapeCase{"StaysAtTheEnd", true, Ease::IN_BOUNCE, 90, 10.0f}),
                         [](const ::testing::TestParamInfo<ShapeCase>& param) { return std::string(param.param.name); });

TEST_F(TweenWorld, TransformTweensReachTheirEndAndCompleteOnceAfterTheFinalValue) {
  Transform* parent = MakeTransform("Parent");
  // The offset separates world from local space: Move ends at x = 1 in the world, while MoveLocal
  // with the same numbers ends at 101.
  parent->SetPosition({100, 0, 0});
  Transform* mover = MakeTransform("Mover");
  mover->SetParent(parent);
  Transform* local = MakeTransform("Local");
  local->SetParent(parent);
  Transform* scaler = MakeTransform("Scaler");

  int completions = 0;
  glm::vec3 seenAtCompletion{0.0f};
  Tween::Move(mover, {1, 2, 3}, 0.5f).OnComplete([&] {
    ++completions;
    seenAtCompletion = mover->position();
  });
  Tween::MoveLocal(local, {1, 2, 3}, 0.5f).OnComplete([&] { ++completions; });
  Tween::Scale(scaler, {2, 3, 4}, 0.5f).OnComplete([&] { ++completions; });
  // One frame short of the 30 that make up 0.5 s, so the next single frame must complete all
  // three.
  Frames(29);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(Active(), 3u);
  Frames(1);
  EXPECT_EQ(completions, 3);
  EXPECT_TRUE(Near(seenAtCompletion, {1, 2, 3})) << "OnComplete sees the final value";
  EXPECT_TRUE(Near(mover->position(), {1, 2, 3}));
  EXPECT_TRUE(Near(local->position(), {101, 2, 3}));
  // Exact equality, because the last step has to land on the end value itself. World positions
  // pass through the parent's transform and get a tolerance.
  EXPECT_EQ(local->localPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(scaler->localScale(), glm::vec3(2, 3, 4));
  Frames(30);
  EXPECT_EQ(completions, 3);
  EXPECT_EQ(Active(), 0u);
}

TEST_F(TweenWorld, DelayedTweenStartsFromWhereTheObjectIsWhenTheDelayEnds) {
  Transform* t = MakeTransform();
  Tween::Move(t, {10, 0, 0}, 1.0f).Ease(Ease::LINEAR).Delay(0.5f);
  Frames(15);
  // Moved halfway through the delay, so a start position recorded at creation would be wrong.
  t->SetPosition({2, 0, 0});
  Frames(15);
  EXPECT_TRUE(Near(t->position(), {2, 0, 0})) << "nothing applied during the delay";
  Frames(30);
  // Halfway from 2 to 10 is 6; starting from the original 0 would give 5.
  EXPECT_TRUE(Near(t->position(), {6, 0, 0}));
  Frames(30);
  EXPECT_TRUE(Near(t->position(), {10, 0, 0}));
}

TEST_F(TweenWorld, UnscaledTweenRunsAtTimeScaleZeroAndScaledOneWaits) {
  Time::SetTimeScale(0.0f);
  float real = 0.0f, scaled = 0.0f, delayed = 0.0f;
  bool realDone = false;
  Tween::Value(0.0f, 1.0f, 0.5f, [&](float v) { real = v; }).Ease(Ease::LINEAR).Unscaled().OnComplete([&] {
    realDone = true;
  });
  Tween::Value(0.0f, 1.0f, 0.5f, [&](float v) { scaled = v; }).Ease(Ease::LINEAR);
  Tween::Value(0.0f, 1.0f, 0.5f, [&](float v) { delayed = v; }).Ease(Ease::LINEAR).Unscaled().Delay(0.5f);
  Frames(15);
  EXPECT_NEAR(real, 0.5f, 1e-4f);
  Frames(15);
  EXPECT_TRUE(realDone);
  EXPECT_EQ(real, 1.0f);
  EXPECT_EQ(scaled, 0.0f);
  Frames(15);
  // 45 frames are 0.75 s; less the 0.5 s delay, that leaves 0.25 s of a 0.5 s tween.
  EXPECT_NEAR(delayed, 0.5f, 1e-4f) << "the delay counts real time too";

  Time::SetTimeScale(0.5f);
  // At half speed 30 frames bring 0.25 s of scaled time, half of the tween that had stood still at
  // scale zero.
  Frames(30);
  EXPECT_NEAR(scaled, 0.5f, 1e-4f) << "a scaled tween follows slow motion";
}

TEST_F(TweenWorld, RotateInterpolatesEulerAnglesSoTurnsBeyond360SpinFully) {
  Transform* world = MakeTransform("World");
  Transform* parent = MakeTransform("Parent");
  parent->SetLocalEulerAngles({0, 90, 0});
  Transform* local = MakeTransform("Local");
  local->SetParent(parent, false);
  Tween::Rotate(world, {0, 0, 720}, 1.0f).Ease(Ease::LINEAR);
  Tween::RotateLocal(local, {0, 0, 720}, 1.0f).Ease(Ease::LINEAR);
  for (int frame = 6; frame <= 60; frame += 6) {
    Frames(6);
    // Frame 6 is at 72 degrees and frame 30 at a full 360. As 720 degrees is the same orientation
    // as the start, blending quaternions from start to end would show no turn at all.
    const glm::quat expected = EulerToQuat({0, 0, 720.0f * static_cast<float>(frame) / 60.0f});
    EXPECT_TRUE(SameRotation(world->rotation(), expected)) << "frame " << frame;
    EXPECT_TRUE(SameRotation(local->localRotation(), expected)) << "frame " << frame;
  }
}

TEST_F(TweenWorld, JumpArcsReachTheirHeightHalfwayThroughEachJump) {
  Transform* one = MakeTransform("One");
  Transform* two = MakeTransform("Two");
  Tween::Jump(one, {4, 0, 0}, 2.0f, 1, 1.0f).Ease(Ease::LINEAR);
  Tween::Jump(two, {4, 0, 0}, 2.0f, 2, 1.0f).Ease(Ease::LINEAR);
  Frames(15);
  // The height fits 4 * h * p * (1 - p), with p the progress within one jump. A quarter of the
  // way, the single jump has p = 0.25 and height 1.5, while the first of the two jumps is at p =
  // 0.5 and its full 2.
  EXPECT_TRUE(Near(one->position(), {1, 1.5f, 0}));
  EXPECT_TRUE(Near(two->position(), {1, 2, 0}));
  Frames(15);
  EXPECT_TRUE(Near(one->position(), {2, 2, 0}));
  // Halfway through, the double jump touches the ground between its two arcs.
  EXPECT_TRUE(Near(two->position(), {2, 0, 0}));
  Frames(30);
  EXPECT_TRUE(Near(one->position(), {4, 0, 0}));
  EXPECT_TRUE(Near(two->position(), {4, 0, 0}));
}

TEST_F(TweenWorld, LoopsRestartOrYoyoAndCompleteAfterTheLast) {
  float restart = 0.0f, yoyo = 0.0f, forever = 0.0f;
  int restartDone = 0, yoyoDone = 0;
  Tween::Value(0.0f, 1.0f, 0.5f, [&](float v) { restart = v; }).Ease(Ease::LINEAR).SetLoops(3).OnComplete([&] {
    ++restartDone;
  });
  Tween::Value(0.0f, 1.0f, 0.5f, [&](float v) { yoyo = v; })
      .Ease(Ease::LINEAR)
      .SetLoops(2, LoopType::YOYO)
      .OnComplete([&] { ++yoyoDone; });
  TweenHandle endless = Tween::Value(0.0f, 1.0f, 0.5f, [&](float v) { forever = v; }).Ease(Ease::LINEAR).SetLoops(-1);
  Frames(45);
  // 0.75 s is one and a half passes: restart is halfway up its second pass, yoyo halfway back
  // down.
  EXPECT_NEAR(restart, 0.5f, 1e-4f);
  EXPECT_NEAR(yoyo, 0.5f, 1e-4f);
  Frames(15);
  EXPECT_EQ(yoyo, 0.0f) << "an even yoyo ends where it began";
  // At 1 s yoyo has played both of its passes, while restart still has its third to go.
  EXPECT_EQ(yoyoDone, 1);
  EXPECT_EQ(restartDone, 0);
  Frames(30);
  EXPECT_EQ(restart, 1.0f);
  EXPECT_EQ(restartDone, 1);
  Frames(285);
  // 375 frames in all are 6.25 s, or 12.5 passes. The tolerance is wider because rounding builds
  // up over so many steps.
  EXPECT_NEAR(forever, 0.5f, 1e-3f);
  EXPECT_TRUE(endless.IsActive());
  endless.Kill();
  EXPECT_FALSE(endless.IsActive());
}

class Recorder : public Component {
 public:
  // Must be set before the first frame, since Update and LateUpdate use it without a check.
  std::vector<std::string>* trace = nullptr;
  void Update() override {
    trace->push_back("Update");
    if (Time::FrameCount() == 1)
      Tween::Value(0.0f, 1.0f, 1.0f, [this](float v) { trace->push_back("tween " + std::to_string(v)); });
  }
  void LateUpdate() override { trace->push_back("LateUpdate"); }
};

TEST_F(TweenWorld, TweenMadeInUpdateShowsItsStartValueBeforeLateUpdate) {
  std::vector<std::string> trace;
  GameObject::Create("Recorder")->AddComponent<Recorder>()->trace = &trace;
  Frames(1);
  // Pins the frame order: tweens step between Update and LateUpdate, and one made in Update first
  // shows its start value, not a value one step in.
  EXPECT_EQ(trace, (std::vector<std::string>{"Update", "tween 0.000000", "LateUpdate"}));
}

TEST_F(TweenWorld, BadInputIsReportedAndHarmless) {
  LogCapture log;
  TweenHandle none = Tween::Move(nullptr, {1, 1, 1}, 1.0f).Ease(Ease::LINEAR).Delay(1.0f).OnComplete([] {});
  EXPECT_FALSE(none);
  EXPECT_FALSE(Tween::To(nullptr, 0.0f, 1.0f, 1.0f, [](float) {}));
  EXPECT_FALSE(Tween::Value(0.0f, 1.0f, 1.0f, nullptr));
  // One line for each refused tween; the calls chained onto the empty handle must add none.
  EXPECT_EQ(log.lines.size(), 3u);

  float value = 0.0f;
  int done = 0;
  Tween::Value(0.0f, 1.0f, std::nanf(""), [&](float v) { value = v; }).OnComplete([&] { ++done; });
  EXPECT_EQ(log.lines.size(), 4u) << "a NaN duration is reported";
  Frames(1);
  // With no usable duration the tween jumps to its end value on the first frame and still
  // completes once.
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(done, 1);
}

}  // namespace
