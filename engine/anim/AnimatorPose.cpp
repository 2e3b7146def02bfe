/*
 * Samples clip keys into per-bone buffers and lays one pose over another, with mask bits marking
 * the channels that hold a value. Resize has to come first, because the other methods write by
 * index and never grow the vectors. Sample fills a pose from one state; BlendOver then mixes one
 * or two such poses into a target that holds what lies beneath.
 */
#include "engine/anim/AnimatorPose.h"

#include <algorithm>

#include "engine/anim/AnimatorController.h"

namespace engine {

void AnimatorPose::Resize(size_t bones) {
  position.assign(bones, glm::vec3(0.0f));
  // glm::quat takes w first, so this is the identity rotation.
  rotation.assign(bones, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  scale.assign(bones, glm::vec3(1.0f));
  mask.assign(bones, 0);
}

// This pose must already have at least as many bones as `other`, since the copies overwrite
// existing elements.
void AnimatorPose::CopyFrom(const AnimatorPose& other) {
  std::copy(other.position.begin(), other.position.end(), position.begin());
  std::copy(other.rotation.begin(), other.rotation.end(), rotation.begin());
  std::copy(other.scale.begin(), other.scale.end(), scale.begin());
  std::copy(other.mask.begin(), other.mask.end(), mask.begin());
}

float AnimatorPose::ClipTime(const AnimatorState& state, double seconds) {
  return state.clip ? state.clip->LocalTime(seconds, state.loop) : 0.0f;
}

void AnimatorPose::Sample(const AnimatorState& state, float clipTime, const unsigned char* skip) {
  // Only the mask is cleared. Values from the previous sample stay in the buffers, so a reader
  // must test a channel's bit before using its value.
  std::fill(mask.begin(), mask.end(), static_cast<unsigned char>(0));
  if (!state.clip) return;
  const AnimationClip& clip = *state.clip;
  const float t = clipTime;
  for (size_t k = 0; k < clip.tracks.size(); ++k) {
    const AnimationTrack& track = clip.tracks[k];
    // trackBones runs parallel to clip.tracks and needs an entry for every track.
    const auto bone = static_cast<size_t>(state.trackBones[k]);
    if (skip && skip[bone]) continue;
    if (!track.position.empty()) {
      position[bone] = SampleKeys(track.position, t, track.interpolation);
      mask[bone] |= CHANNEL_POSITION;
    }
    if (!track.rotation.empty()) {
      rotation[bone] = SampleKeys(track.rotation, t, track.interpolation);
      mask[bone] |= CHANNEL_ROTATION;
    }
    if (!track.scale.empty()) {
      scale[bone] = SampleKeys(track.scale, t, track.interpolation);
      mask[bone] |= CHANNEL_SCALE;
    }
  }
}

namespace {

// Example: the target holds 4, `from` lacks the channel and `to` holds 8. With fade 0.25, a is 4
// and value becomes 5; weight 0.5 then leaves 4.5 in the target.
template <class V, class Mix>
void BlendChannel(unsigned char bit, unsigned char fromMask, unsigned char toMask, bool fading, V& target,
                  const V& from, const V* to, float fade, float weight, Mix mix) {
  const V& a = (fromMask & bit) ? from : target;
  V value = a;
  if (fading) value = mix(a, (toMask & bit) ? *to : target, fade);
  // A weight of 1 or more assigns the value outright, so larger weights do not overshoot.
  target = weight >= 1.0f ? value : mix(target, value, weight);
}

}  // namespace

void BlendOver(AnimatorPose& target, const AnimatorPose& from, const AnimatorPose* to, float fade, float weight) {
  if (weight <= 0.0f) return;
  const auto lerp = [](const glm::vec3& a, const glm::vec3& b, float t) { return glm::mix(a, b, t); };
  const auto slerp = [](const glm::quat& a, const glm::quat& b, float t) { return glm::slerp(a, b, t); };
  const bool fading = to != nullptr;
  for (size_t i = 0; i < target.mask.size(); ++i) {
    const unsigned char fromMask = from.mask[i];
    const unsigned char toMask = fading ? to->mask[i] : 0;
    const unsigned char any = fromMask | toMask;
    if (!any) continue;
    if (any & CHANNEL_POSITION)
      BlendChannel(CHANNEL_POSITION, fromMask, toMask, fading, target.position[i], from.position[i],
                   fading ? &to->position[i] : nullptr, fade, weight, lerp);
    if (any & CHANNEL_ROTATION)
      BlendChannel(CHANNEL_ROTATION, fromMask, toMask, fading, target.rotation[i], from.rotation[i],
                   fading ? &to->rotation[i] : nullptr, fade, weight, slerp);
    if (any & CHANNEL_SCALE)
      BlendChannel(CHANNEL_SCALE, fromMask, toMask, fading, target.scale[i], from.scale[i],
                   fading ? &to->scale[i] : nullptr, fade, weight, lerp);
    // Bits are added, not replaced, so channels set by earlier blends stay marked.
    target.mask[i] |= any;
  }
}

}  // namespace engine
