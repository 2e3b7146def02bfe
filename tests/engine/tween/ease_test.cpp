// The easing curves against values worked out by hand from their definitions.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using engine::ApplyEase;
using engine::Ease;

namespace {

// Checks ApplyEase as a pure function from progress to eased value. Fixed samples pin each curve's
// shape, a sweep over the enum checks end points and out-of-range input, and a last test ties the
// IN, OUT and IN_OUT forms of each family together. Both sweeps cast integers to Ease, so they
// depend on the order of the enum.
struct Sample {
  Ease ease;
  float t;
  float expected;
};

TEST(Ease, MatchesHandWorkedSamples) {
  // IN_OUT_QUART at 0.75, for instance, is 1 - 0.5^4 / 2 = 0.96875.
  const std::vector<Sample> samples = {
      {Ease::LINEAR, 0.25f, 0.25f},          {Ease::IN_QUAD, 0.5f, 0.25f},
      {Ease::OUT_QUAD, 0.5f, 0.75f},         {Ease::IN_OUT_QUAD, 0.25f, 0.125f},
      {Ease::IN_CUBIC, 0.5f, 0.125f},        {Ease::OUT_CUBIC, 0.5f, 0.875f},
      {Ease::IN_OUT_CUBIC, 0.25f, 0.0625f},  {Ease::IN_QUART, 0.5f, 0.0625f},
      {Ease::OUT_QUART, 0.5f, 0.9375f},      {Ease::IN_OUT_QUART, 0.75f, 0.96875f},
      {Ease::IN_QUINT, 0.5f, 0.03125f},      {Ease::OUT_QUINT, 0.5f, 0.96875f},
      {Ease::IN_OUT_QUINT, 0.25f, 0.015625f}, {Ease::IN_SINE, 0.5f, 0.29289322f},
      {Ease::OUT_SINE, 0.5f, 0.70710678f},   {Ease::IN_OUT_SINE, 0.25f, 0.14644661f},
      {Ease::IN_EXPO, 0.5f, 0.03125f},       {Ease::OUT_EXPO, 0.5f, 0.96875f},
      {Ease::IN_OUT_EXPO, 0.25f, 0.015625f}, {Ease::IN_CIRC, 0.5f, 0.13397460f},
      {Ease::OUT_CIRC, 0.5f, 0.86602540f},   {Ease::IN_OUT_CIRC, 0.25f, 0.06698730f},
      {Ease::IN_BACK, 0.5f, -0.0876975f},    {Ease::OUT_BACK, 0.5f, 1.0876975f},
      {Ease::IN_OUT_BACK, 0.25f, -0.0996818f}, {Ease::IN_ELASTIC, 0.5f, -0.015625f},
      {Ease::OUT_ELASTIC, 0.5f, 1.015625f},  {Ease::IN_OUT_ELASTIC, 0.25f, 0.01196944f},
      {Ease::IN_BOUNCE, 0.5f, 0.234375f},    {Ease::OUT_BOUNCE, 0.5f, 0.765625f},
      {Ease::OUT_BOUNCE, 0.9f, 0.988125f},   {Ease::IN_OUT_BOUNCE, 0.25f, 0.1171875f},
  };
  for (const Sample& s : samples)
    EXPECT_NEAR(ApplyEase(s.ease, s.t), s.expected, 2e-6f) << "ease #" << static_cast<int>(s.ease) << " at " << s.t;
}

// Has to name the last enumerator, since the sweep below stops there and a curve added after it
// would go untested.
constexpr Ease kLast = Ease::IN_OUT_BOUNCE;

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndClampsItsInput) {
  for (int i = 0; i <= static_cast<int>(kLast); ++i) {
    const auto e = static_cast<Ease>(i);
    EXPECT_EQ(ApplyEase(e, 0.0f), 0.0f) << i;
    EXPECT_EQ(ApplyEase(e, 1.0f), 1.0f) << i;
    EXPECT_EQ(ApplyEase(e, -2.0f), 0.0f) << i;
    EXPECT_EQ(ApplyEase(e, 3.0f), 1.0f) << i;
    // NaN compares false with everything, so range checks alone may let it through; the expected
    // result is the start of the curve.
    EXPECT_EQ(ApplyEase(e, std::nanf("")), 0.0f) << i;
  }
}

TEST(Ease, InOutIsInThenOutAndOutMirrorsIn) {
  // Families in enum order: IN, OUT, IN_OUT.
  for (int family = static_cast<int>(Ease::IN_QUAD); family <= static_cast<int>(Ease::IN_BOUNCE); family += 3) {
    const auto in = static_cast<Ease>(family);
    const auto out = static_cast<Ease>(family + 1);
    const auto inOut = static_cast<Ease>(family + 2);
    EXPECT_NEAR(ApplyEase(inOut, 0.5f), 0.5f, 1e-5f) << family;
    for (float t : {0.1f, 0.3f, 0.45f, 0.7f, 0.95f}) {
      // OUT is IN turned half a circle: for QUAD at 0.3, 1 - 0.7^2 = 0.51.
      EXPECT_NEAR(ApplyEase(out, t), 1.0f - ApplyEase(in, 1.0f - t), 1e-5f) << family << " at " << t;
      // BACK and ELASTIC use their own overshoot and period for the joined curve.
      if (in == Ease::IN_BACK || in == Ease::IN_ELASTIC) continue;
      // Each half is a full curve at double speed and half height. QUAD at 0.7 gives 0.5 +
      // OUT(0.4) / 2 = 0.5 + 0.64 / 2 = 0.82.
      const float expected = t < 0.5f ? ApplyEase(in, 2 * t) / 2 : 0.5f + ApplyEase(out, 2 * t - 1) / 2;
      EXPECT_NEAR(ApplyEase(inOut, t), expected, 1e-5f) << family << " at " << t;
    }
  }
}

}  // namespace
