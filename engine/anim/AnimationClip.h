// AnimationClip: keyframed poses for a rig of parts, plus named events, shared and immutable.
//
//   auto clip = engine::AnimationClips::Load("Anim/Clips/HeroRun");   // content/Anim/Clips/HeroRun.json
//   if (!clip) engine::Log::Error(clip.error());
//
// A clip animates bones by their path relative to the Animator's object ("" is the object
// itself, "Body/ArmL" a grandchild). The JSON format is described in Animator.h.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Result.h"

namespace engine {

enum class AnimationInterpolation { LINEAR, STEP };

struct VectorKey {
  float time = 0.0f;  // seconds from the start of the clip
  glm::vec3 value{0.0f};
};

struct RotationKey {
  float time = 0.0f;  // seconds from the start of the clip
  glm::quat value{1.0f, 0.0f, 0.0f, 0.0f};
  // The arc to the next key, found once by PrepareArcs so that sampling skips the acos and
  // one sin of every slerp (with the same result, to the bit, as glm::slerp).
  enum class Arc : unsigned char { UNPREPARED, MIX, SLERP } arc = Arc::UNPREPARED;
  glm::quat arcEnd{1.0f, 0.0f, 0.0f, 0.0f};  // the next key's value, negated if that is the shorter way
  float arcAngle = 0.0f;                      // radians (SLERP)
  float arcSin = 0.0f;                        // sin(arcAngle)
};

/// Fills in the arcs between neighbouring keys (ReadClip does it for every clip it reads).
void PrepareArcs(std::vector<RotationKey>& keys);

struct AnimationTrack {
  std::string path;  // bone path relative to the Animator's object
  AnimationInterpolation interpolation = AnimationInterpolation::LINEAR;
  std::vector<VectorKey> position;  // local position, metres
  // Written as Euler degrees, kept as quaternions and slerped between keys (the shorter way
  // round), so a turn never flips through a gimbal-locked Euler path.
  std::vector<RotationKey> rotation;
  std::vector<VectorKey> scale;  // local scale
};

struct AnimationEvent {
  float time = 0.0f;     // seconds from the start of the clip
  std::string function;  // a handler on a component of the Animator's object
};

struct AnimationClip {
  std::string name;
  std::string path;     // asset path of a clip file; empty for clips written inside a controller
  float length = 1.0f;  // seconds
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;  // in time order

  /// The clip time shown after `seconds` of playback: wrapped when looping, else held at
  /// the ends.
  float LocalTime(double seconds, bool looping) const;
};

/// The value at clip time `t` (seconds); before the first key the first, after the last the last.
glm::vec3 SampleKeys(const std::vector<VectorKey>& keys, float t, AnimationInterpolation interpolation);
glm::quat SampleKeys(const std::vector<RotationKey>& keys, float t, AnimationInterpolation interpolation);

class AnimationClips {
 public:
  /// Loads "<content>/<path>.json" once per file; later loads share the clip.
  static Result<std::shared_ptr<const AnimationClip>> Load(std::string_view path);
  /// Builds a clip from JSON in memory; `source` names it in errors.
  static Result<std::shared_ptr<const AnimationClip>> Parse(const nlohmann::json& json, std::string name,
                                                            std::string source);
  static void ClearCache();
};

}  // namespace engine
