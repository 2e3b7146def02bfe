// AnimatorController: the state machine an Animator plays — parameters, layers of states,
// the clips they show and the transitions between them. Shared and immutable once loaded.
//
//   auto hero = engine::AnimatorControllers::Load("Anim/Hero");   // content/Anim/Hero.json
//   if (!hero) engine::Log::Error(hero.error());  // names the file and field of every mistake
//   animator->controller = *hero;
//
// The JSON format is described in Animator.h.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/content/Reflect.h"
#include "engine/core/Result.h"

namespace engine {

enum class AnimatorParameterType { TRIGGER, BOOL, FLOAT, INT };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::TRIGGER;
  bool defaultBool = false;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
};

enum class AnimatorConditionMode {
  IF,      // trigger set, or bool true
  IF_NOT,  // bool false
  GREATER,
  LESS,
  EQUALS,
  NOT_EQUAL,
};

struct AnimatorCondition {
  int parameter = 0;  // index into AnimatorController::parameters
  AnimatorConditionMode mode = AnimatorConditionMode::IF;
  float threshold = 0.0f;  // FLOAT parameters
  int intThreshold = 0;    // INT parameters
};

struct AnimatorTransition {
  int to = 0;  // state index in the same layer
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  // Normalised time of the source state. Below 1 on a looping state it is reached once per loop.
  float exitTime = 1.0f;
  float duration = 0.0f;  // seconds of cross-fade (animator time)
  // Any State transitions only: whether it may restart the state that is already playing.
  bool canTransitionToSelf = false;
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // null: the state shows nothing (lasts 1 s)
  float speed = 1.0f;
  int speedParameter = -1;  // a FLOAT parameter multiplying speed, or -1
  bool loop = false;        // the clip's own setting unless the state overrides it
  std::vector<AnimatorTransition> transitions;
  // For each track of the clip, the controller bone it animates (AnimatorController::bones).
  std::vector<int> trackBones;

  /// Seconds of clip time the state lasts (1 without a clip).
  float ClipLength() const { return clip ? clip->length : 1.0f; }
};

struct AnimatorLayer {
  std::string name;
  float weight = 1.0f;  // layers above 0 blend over the ones below by this
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyStateTransitions;

  /// The state's index, or -1.
  int FindState(std::string_view name) const;
};

/// Which parts of a bone's local transform some clip of the controller animates.
enum AnimatorChannel : unsigned char {
  CHANNEL_POSITION = 1,
  CHANNEL_ROTATION = 2,
  CHANNEL_SCALE = 4,
};

struct AnimatorBone {
  std::string path;            // relative to the Animator's object; "" is the object itself
  unsigned char channels = 0;  // AnimatorChannel bits
};

class AnimatorController {
 public:
  /// The asset path it was loaded from, or the name given to Parse.
  const std::string& path() const { return path_; }
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorLayer>& layers() const { return layers_; }
  /// Every bone any clip animates, each once.
  const std::vector<AnimatorBone>& bones() const { return bones_; }

  /// The parameter's index, or -1.
  int FindParameter(std::string_view name) const;

 private:
  friend class AnimatorControllers;
  std::string path_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorLayer> layers_;
  std::vector<AnimatorBone> bones_;
};

class AnimatorControllers {
 public:
  /// Loads "<content>/<path>.json" once per file; later loads share the controller.
  static Result<std::shared_ptr<const AnimatorController>> Load(std::string_view path);
  /// Builds a controller from JSON in memory; `name` is its path() and names it in errors.
  /// Clips referenced by path are loaded from the content root.
  static Result<std::shared_ptr<const AnimatorController>> Parse(const nlohmann::json& json, std::string name);
  static void ClearCache();

 private:
  // Errors are attributed to `source` (the file, when loading one).
  static Result<std::shared_ptr<const AnimatorController>> ParseFrom(const nlohmann::json& json, std::string name,
                                                                    std::string source);
};

/// A controller field in a component is written as its asset path ("Anim/Hero"), or null.
template <>
struct FieldCodec<std::shared_ptr<const AnimatorController>> {
  static bool Read(std::shared_ptr<const AnimatorController>& value, const Json& json, ReadContext& context);
  static Json Write(const std::shared_ptr<const AnimatorController>& value, WriteContext& context);
};

}  // namespace engine
