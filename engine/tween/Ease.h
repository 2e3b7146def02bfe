// Ease: the easing curves of the tween engine (Robert Penner's set, as game tools name them).
//
//   float eased = engine::ApplyEase(engine::Ease::OUT_BACK, t);   // t in [0, 1]
//
// Every curve starts at exactly 0 and ends at exactly 1; BACK and ELASTIC overshoot in
// between, so eased values can leave [0, 1].
#pragma once

namespace engine {

enum class Ease {
  LINEAR,
  IN_QUAD, OUT_QUAD, IN_OUT_QUAD,
  IN_CUBIC, OUT_CUBIC, IN_OUT_CUBIC,
  IN_QUART, OUT_QUART, IN_OUT_QUART,
  IN_QUINT, OUT_QUINT, IN_OUT_QUINT,
  IN_SINE, OUT_SINE, IN_OUT_SINE,
  IN_EXPO, OUT_EXPO, IN_OUT_EXPO,
  IN_CIRC, OUT_CIRC, IN_OUT_CIRC,
  IN_BACK, OUT_BACK, IN_OUT_BACK,
  IN_ELASTIC, OUT_ELASTIC, IN_OUT_ELASTIC,
  IN_BOUNCE, OUT_BOUNCE, IN_OUT_BOUNCE,
};

/// The eased value of `t` (clamped to [0, 1] first).
float ApplyEase(Ease ease, float t);

}  // namespace engine
