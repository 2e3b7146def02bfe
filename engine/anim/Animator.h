// Animator: plays an AnimatorController's state machine on a rig of parts — a hierarchy of
// GameObjects whose local transforms the clips key. Put it on the model object (under the
// object that game code or physics moves), since it writes the local pose of every bone its
// clips animate, every frame.
//
//   auto* animator = model->AddComponent<engine::Animator>();
//   animator->controller = *engine::AnimatorControllers::Load("Anim/Hero");  // AnimatorController.h
//   animator->SetFloat("Speed", 3.0f);          // transitions read parameters each frame
//   animator->SetTrigger("Attack");             // stays set until a transition uses it
//   animator->Play("Idle", 0, 0.5f);            // jump now, half-way into the state
//   animator->CrossFade("Run", 0.2f);           // blend over 0.2 s of animator time
//   if (animator->GetCurrentAnimatorStateInfo(0).IsName("Attack")) ...
//
// Clip events call handlers registered with LUMORA_COMPONENT (t.Handler("OnThrow", ...)) on
// the components of the Animator's object.
//
// Frame: the AnimatorSystem (order ANIMATORS: after routines and tweens, before LateUpdate)
// steps every active, enabled Animator by deltaTime × speed (unscaledDeltaTime in UNSCALED
// mode). Per layer, in order:
//   1. advance the playing state(s) and the cross-fade, firing the clip events passed over;
//   2. take at most one transition (Any State ones first, then the current state's, each in
//      the order written; while a cross-fade runs, only Any State ones);
//   3. fire the events at the start time of a state entered this frame (by a transition, Play
//      or CrossFade). An entered state is shown where it was put: it starts advancing the
//      frame after;
// then the layers are sampled, blended and written to the bones.
//
// ---- controller file: content/Anim/<Name>.json ----------------------------------------
//
//   {
//     "parameters": [
//       {"name": "Attack",   "type": "TRIGGER"},
//       {"name": "Grounded", "type": "BOOL",  "default": true},
//       {"name": "Speed",    "type": "FLOAT", "default": 0},
//       {"name": "Combo",    "type": "INT",   "default": 0}
//     ],
//     "clips": { "Idle": { ...clip... } },        // clips written here, by name (optional)
//     "defaultState": "Idle",                      // optional: the first state otherwise
//     "states": [
//       {"name": "Idle", "clip": "Idle",           // a name from "clips" ...
//        "transitions": [{"to": "Run", "duration": 0.1,
//                         "conditions": [{"parameter": "Speed", "mode": "GREATER", "value": 0.1}]}]},
//       {"name": "Run", "clip": "Anim/Clips/HeroRun",   // ... or a clip file's path ...
//        "speed": 1.2, "speedParameter": "RunSpeed",    // FLOAT parameter multiplying speed
//        "transitions": [{"to": "Idle", "conditions": [{"parameter": "Speed", "mode": "LESS", "value": 0.1}]}]},
//       {"name": "Attack", "clip": { ...clip... }, "loop": false,  // ... or a clip in place
//        "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1.0, "duration": 0.15}]}
//     ],
//     "anyState": [                                 // transitions from whatever is playing
//       {"to": "Attack", "conditions": [{"parameter": "Attack"}], "canTransitionToSelf": true}
//     ]
//   }
//
// More layers: "layers": [{"name": "Base", "states": [...], "defaultState": ..., "anyState": [...]},
// {"name": "Upper", "weight": 0.8, "states": [...]}] in place of the top-level "states",
// "defaultState" and "anyState". A layer above the first lays the bones its playing clips
// animate over the layers below, by its weight; a state without a clip shows the layers below.
//
// States: "clip" (optional), "speed" (default 1; negative plays backwards, without events),
// "speedParameter", "loop" (overrides the clip's), "transitions". Without a clip a state lasts 1 s.
// Transitions: "to" (a state of the same layer), "conditions" (all must hold), "hasExitTime"
// (default false) with "exitTime" (normalised time of the source state, default 1; below 1 on
// a looping state it comes round once per loop), "duration" (seconds of cross-fade, default 0)
// and, on Any State transitions, "canTransitionToSelf" (default false, so a held bool does
// not restart its state every frame). A transition needs conditions or an exit time.
// Conditions: {"parameter", "mode", "value"}; modes IF (trigger set or bool true; the default
// for triggers and bools), IF_NOT (bool false), and for FLOAT / INT GREATER, LESS, EQUALS,
// NOT_EQUAL with a "value". Taking a transition uses up the triggers in its conditions.
//
// ---- clip (file content/Anim/Clips/<Name>.json, or inline) ----------------------------
//
//   {
//     "length": 0.6, "loop": true,                 // seconds; loop defaults to false
//     "tracks": [
//       {"path": "",          "position": [[0, 0, 0, 0], [0.3, 0, 0.1, 0], [0.6, 0, 0, 0]]},
//       {"path": "Body/ArmL", "interpolation": "STEP",     // LINEAR (default) or STEP
//        "rotation": [[0, 0, 0, 30], {"time": 0.3, "value": [0, 0, -30]}],
//        "scale": [[0, 1, 1, 1]]}
//     ],
//     "events": [{"time": 0.3, "function": "OnStep"}]
//   }
//
// A track keys one bone, by its path from the Animator's object ("" is the object itself),
// with position (metres), rotation (Euler degrees, as Transform reads them) and scale keys,
// each [time, x, y, z] or {"time": t, "value": [x, y, z]}, in time order within the clip.
// Rotations are kept as quaternions and slerped between keys, so a turn always takes the
// shorter way: split a turn of more than 180° into keys less than 180° apart. Before the first
// key a channel holds the first value, after the last key the last one (a looping clip
// should end on its first pose). An event fires each time playback passes its time,
// including time 0 when a state is entered and on every loop; events passed over by one
// long frame all fire, in order.
//
// Poses: every channel some clip of the controller animates is written every frame; where
// the playing clips leave it alone it gets the bind pose (the bones' local transforms when the
// Animator first bound to them), so a bone returns to rest after the state that moved it.
// While nothing draws (RenderRegistry::drawn() false) the bones only drawing could show are
// left as they are: those with nothing but MeshRenderers, other bones of the rig and empty
// pivots with parts under them (no collider, no other component, no empty leaf something could
// hang on or aim from). They are posed again from the first frame drawing is back on.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/AnimatorPose.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class AnimatorController;
class AnimatorSystem;
class Transform;
struct AnimatorState;
struct AnimatorTransition;
enum class AnimatorParameterType;  // AnimatorController.h

enum class AnimatorUpdateMode {
  NORMAL,    // scaled time: stops with timeScale 0
  UNSCALED,  // real time: keeps playing while the game is paused (menus, result screens)
};

struct AnimatorStateInfo {
  std::string name;
  /// Clip lengths played since the state was entered: 2.5 is half-way through the third
  /// loop. Keeps counting past 1 for states that do not loop, too (their pose holds).
  float normalizedTime = 0.0f;
  float length = 0.0f;  // seconds one pass lasts at this state's speed
  bool loop = false;
  bool IsName(std::string_view other) const { return name == other; }
};

class Animator final : public Component {
 public:
  Animator() = default;
  ~Animator() override;

  std::shared_ptr<const AnimatorController> controller;
  float speed = 1.0f;  // multiplies every state's speed and cross-fades
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::NORMAL;

  /// Jumps to a state now. layer -1: the first layer that has it. normalizedTime: where to
  /// start (1 = one clip length in); left out, a state already playing keeps its time and
  /// any other starts at 0. Unknown states log a warning and change nothing.
  void Play(std::string_view stateName, int layer = -1,
            float normalizedTime = -std::numeric_limits<float>::infinity());
  /// Blends from what is playing to the state (from its start) over `seconds` of animator
  /// time. Asking for the state already playing, or already being faded to, does nothing
  /// (use Play(name, layer, 0) to restart). Interrupting a fade starts the new one from
  /// whichever of the two states showed more.
  void CrossFade(std::string_view stateName, float seconds, int layer = -1);

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  /// Also reads whether a trigger is set.
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;

  /// During a cross-fade: the state being faded from.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  /// The state being faded to, or an empty info when not in a transition.
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;
  /// The name of the current state's clip ("" for none).
  std::string GetCurrentClipName(int layer = 0) const;
  /// Whether any layer has a state of this name.
  bool HasState(std::string_view stateName) const;

  int layerCount() const;
  float GetLayerWeight(int layer) const;
  /// 0..1; layer 0 always counts fully.
  void SetLayerWeight(int layer, float weight);

  /// Puts the rig back in its bind pose now, finds the bones again (after parts were added
  /// or renamed), and resets parameters and every layer to its default state.
  void Rebind();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimatorSystem;

  // A state playing on a layer.
  struct Slot {
    int state = -1;
    double time = 0.0;          // seconds of clip time since the state was entered
    double previousTime = 0.0;  // `time` before this frame's advance
    bool entered = false;       // entered since the last evaluation: not advanced, start events due
  };
  struct LayerPlayback {
    Slot current;
    Slot next;  // the state being faded to
    bool fading = false;
    float fadeElapsed = 0.0f;   // seconds of animator time
    float fadeDuration = 0.0f;  // seconds of animator time
    float weight = 1.0f;
    uint32_t epoch = 0;  // changes whenever the layer jumps or starts a fade
    // Known when quietVersion is parametersVersion_ and the layer still plays quietCurrent
    // (and fades to quietNext, -1 for none): no transition that waits on its conditions alone
    // can be taken, so only those with an exit time need looking at.
    uint32_t quietVersion = 0;
    int quietCurrent = -1;
    int quietNext = -1;
  };
  struct ParameterValue {
    bool boolValue = false;  // BOOL, or TRIGGER set
    float floatValue = 0.0f;
    int intValue = 0;
  };
  struct Bone {
    Ref<Transform> transform;
    unsigned char channels = 0;  // what the controller writes
    // The pose rotation last handled and the rotation the bone held after it: while both
    // still match, the rotation needs no normalising and no write.
    bool rotationSettled = false;
    glm::quat settledPose{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat settledBone{1.0f, 0.0f, 0.0f, 0.0f};
    // Nothing but drawing reads this bone or anything under it (FindDrawOnlyBones).
    bool drawOnly = false;
  };
  enum class Flow { CONTINUE, LAYER_CHANGED, STOP };
  // What one layer's part of the pose was built from. The pose is a function of these alone
  // (with the controller and the bind pose), so equal inputs give the same pose to the bit.
  struct PoseInput {
    int current = -1;
    float currentTime = 0.0f;  // clip time (AnimatorPose::ClipTime)
    int next = -1;             // -1 when not fading
    float nextTime = 0.0f;
    float fade = 0.0f;
    float weight = 0.0f;  // 0: the layer adds nothing
    bool operator==(const PoseInput&) const = default;
  };

  /// Steps by `seconds` of animator time (already scaled by speed) and writes the pose; with
  /// `drawn` false the draw-only bones are not posed.
  void Evaluate(float seconds, bool drawn = true);
  Flow StepLayer(size_t layer, float seconds, const AnimatorController& ctrl);
  Flow Advance(size_t layer, bool next, float seconds, const AnimatorController& ctrl);
  Flow FireEvents(size_t layer, bool next, double from, double to, bool includeFrom, const AnimatorController& ctrl);
  const AnimatorTransition* FindTransition(size_t layer, const AnimatorController& ctrl);
  bool ExitTimeReached(const AnimatorTransition& t, const AnimatorState& state, const Slot& slot) const;
  bool ConditionsHold(const AnimatorTransition& t) const;
  /// Stores a parameter's value, and notes when it changed (transitions may then hold).
  template <class T>
  void SetParameter(T& field, T value);
  void StartTransition(size_t layer, const AnimatorTransition& t);
  void EnterState(size_t layer, int state, double time);
  void StartFade(size_t layer, int state, float seconds);
  void ApplyPose(const AnimatorController& ctrl, bool drawn);
  /// Brings the bones' drawOnly flags up to date with the hierarchy; true if some bone has it.
  bool FindDrawOnlyBones();
  /// Whether nothing but drawing reads `node` or anything under it; sets the flags of the
  /// bones met on the way.
  bool MarkDrawOnly(const Transform& node);

  /// Builds the playback for `controller` if it changed since the last call.
  bool Sync();
  bool Synced() const { return controller && controller == bound_; }
  void Bind();
  void RestoreBindPose();
  void ResetPlayback();
  /// The layer to use for a state (layer -1 searches), or -1 after a warning.
  int ResolveState(std::string_view stateName, int layer, int& state, const char* what);
  /// The parameter's index if it exists and has one of the types, else -1 (warning once).
  int ResolveParameter(std::string_view name, AnimatorParameterType type, AnimatorParameterType alsoAllowed) const;
  AnimatorStateInfo InfoOf(size_t layer, const Slot& slot) const;
  Slot DefaultSlot(size_t layer) const;
  bool Alive(const Ref<Animator>& self, uint32_t generation) const;
  /// True the first time this animator warns about `name` of this kind.
  bool FirstWarning(std::string_view kind, std::string_view name) const;
  std::string Describe() const;

  std::shared_ptr<const AnimatorController> bound_;  // the controller the playback is built for
  uint32_t generation_ = 0;                          // changes on Rebind and controller changes
  std::vector<LayerPlayback> layers_;
  std::vector<ParameterValue> parameters_;
  uint32_t parametersVersion_ = 1;  // changes whenever a parameter's value does (never 0)
  std::vector<Bone> bones_;
  AnimatorPose bindPose_;
  AnimatorPose pose_;
  AnimatorPose from_;
  AnimatorPose to_;
  // The inputs pose_ was last built from, one per layer, unless poseStale_ (after binding). A
  // pose that holds still (a clip past its end, a frozen state) is not sampled again; it is
  // still written to bones that something else moved.
  std::vector<PoseInput> poseInputs_;
  std::vector<PoseInput> nextInputs_;
  bool poseStale_ = true;
  // pose_ was built without the draw-only bones (nothing drew): it must not stand for a full one.
  bool posePartial_ = false;
  // The drawOnly flags hold for this structureVersion() of the Animator's transform (0: never found).
  uint64_t drawOnlyVersion_ = 0;
  bool anyDrawOnly_ = false;
  bool allDrawOnly_ = false;
  std::vector<unsigned char> skipBones_;  // per bone: 1 for draw-only (AnimatorPose::Sample)
  std::vector<const Transform*> boneNodes_;  // the bones' transforms while FindDrawOnlyBones walks
  mutable std::vector<std::string> warned_;  // each warning once per animator
  AnimatorSystem* system_ = nullptr;        // while registered (active and enabled)
};

}  // namespace engine
