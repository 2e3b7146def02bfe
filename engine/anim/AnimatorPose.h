// AnimatorPose: local position / rotation / scale for every bone of a controller, with a mask
// of the channels that hold a value. The Animator samples states into poses and layers them.
// Internal to engine/anim (the buffers are sized once per controller and reused every frame).
#pragma once

#include <cstddef>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct AnimatorState;

struct AnimatorPose {
  std::vector<glm::vec3> position;
  std::vector<glm::quat> rotation;
  std::vector<glm::vec3> scale;
  std::vector<unsigned char> mask;  // AnimatorChannel bits per bone

  void Resize(size_t bones);
  /// Copies `other` (same size) without reallocating.
  void CopyFrom(const AnimatorPose& other);
  /// The state's clip at `clipTime` (ClipTime of the playback); only the channels its tracks
  /// animate are set. Bones with a nonzero `skip` entry (one per bone) are left out.
  void Sample(const AnimatorState& state, float clipTime, const unsigned char* skip = nullptr);
  /// The clip time a state shows after `seconds` of playback (0 for a state without a clip).
  static float ClipTime(const AnimatorState& state, double seconds);
};

/// Lays `from` — or, during a cross-fade, `from` mixed towards `to` by `fade` (0..1) — over
/// `target` by `weight`. A channel one source lacks takes the target's value in its place, so a
/// clip that leaves a bone alone fades it back to what lies beneath.
void BlendOver(AnimatorPose& target, const AnimatorPose& from, const AnimatorPose* to, float fade, float weight);

}  // namespace engine
