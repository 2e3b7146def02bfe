/*
 * Turns linear progress into eased progress, with no state kept between calls. ApplyEase settles
 * both ends and then picks one closed formula per curve, using the helpers for the power and
 * bounce families. The IN_OUT curves, sine aside, switch formula at t = 0.5, where their two
 * halves meet at 0.5.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;          // ~10 % overshoot
// Each half of IN_OUT_BACK is drawn at half height, which would halve the overshoot too. The
// larger constant gives about 20 % before halving, so about 10 % remains.
constexpr float kBackInOut = kBack * 1.525f;
// Sets the wobble: the sine is fed 10 * t, so one swing takes 0.3 of the tween. The in-out version
// is fed 20 * t and swings once per 0.225.
constexpr float kElastic = 2.0f * kPi / 3.0f;
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;

float Pow(float t, int n) {
  float r = 1.0f;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}

// The power curves: IN is t^n, OUT mirrors it, IN_OUT joins both halves at 0.5.
float PowerIn(float t, int n) { return Pow(t, n); }
float PowerOut(float t, int n) { return 1.0f - Pow(1.0f - t, n); }
float PowerInOut(float t, int n) {
  // For n = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 - 0.25 / 2 = 0.875. The
  // second base, 2 - 2t, stays positive, so odd and even n both work.
  return t < 0.5f ? Pow(2.0f, n - 1) * Pow(t, n) : 1.0f - Pow(-2.0f * t + 2.0f, n) / 2.0f;
}

// Four parabolas of equal steepness that meet at height 1. Since n = d * d, the first reaches 1 at
// t = 1 / d; the later ones dip to 0.75, 0.9375 and 0.984375 at their centres.
float BounceOut(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

// NaN fails the first comparison and gives 0. Past both checks t lies strictly between 0 and 1,
// which keeps the square roots of the CIRC curves real.
float ApplyEase(Ease ease, float t) {
  // Exact ends whatever the curve's rounding: a finished tween lands on its target value.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::LINEAR: return t;
    case Ease::IN_QUAD: return PowerIn(t, 2);
    case Ease::OUT_QUAD: return PowerOut(t, 2);
    case Ease::IN_OUT_QUAD: return PowerInOut(t, 2);
    case Ease::IN_CUBIC: return PowerIn(t, 3);
    case Ease::OUT_CUBIC: return PowerOut(t, 3);
    case Ease::IN_OUT_CUBIC: return PowerInOut(t, 3);
    case Ease::IN_QUART: return PowerIn(t, 4);
    case Ease::OUT_QUART: return PowerOut(t, 4);
    case Ease::IN_OUT_QUART: return PowerInOut(t, 4);
    case Ease::IN_QUINT: return PowerIn(t, 5);
    case Ease::OUT_QUINT: return PowerOut(t, 5);
    case Ease::IN_OUT_QUINT: return PowerInOut(t, 5);
    case Ease::IN_SINE: return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OUT_SINE: return std::sin(t * kPi / 2.0f);
    case Ease::IN_OUT_SINE: return -(std::cos(kPi * t) - 1.0f) / 2.0f;
    // The formula alone would start at 2^-10, about 0.001, so the exact 0 comes from the check
    // above.
    case Ease::IN_EXPO: return std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OUT_EXPO: return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::IN_OUT_EXPO:
      return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::IN_CIRC: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OUT_CIRC: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::IN_OUT_CIRC:
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                      : (std::sqrt(1.0f - Pow(-2.0f * t + 2.0f, 2)) + 1.0f) / 2.0f;
    case Ease::IN_BACK: return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::OUT_BACK: {
      const float u = t - 1.0f;
      return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::IN_OUT_BACK:
      return t < 0.5f ? (4.0f * t * t * ((kBackInOut + 1.0f) * 2.0f * t - kBackInOut)) / 2.0f
                      : (Pow(2.0f * t - 2.0f, 2) * ((kBackInOut + 1.0f) * (2.0f * t - 2.0f) + kBackInOut) + 2.0f) / 2.0f;
    case Ease::IN_ELASTIC: return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElastic);
    case Ease::OUT_ELASTIC: return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * kElastic) + 1.0f;
    case Ease::IN_OUT_ELASTIC:
      return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOut)) / 2.0f
                      : std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOut) / 2.0f + 1.0f;
    case Ease::IN_BOUNCE: return 1.0f - BounceOut(1.0f - t);
    case Ease::OUT_BOUNCE: return BounceOut(t);
    case Ease::IN_OUT_BOUNCE:
      return t < 0.5f ? (1.0f - BounceOut(1.0f - 2.0f * t)) / 2.0f : (1.0f + BounceOut(2.0f * t - 1.0f)) / 2.0f;
  }
  // Reached only by a value outside the enum, which then plays as linear.
  return t;
}

}  // namespace engine
