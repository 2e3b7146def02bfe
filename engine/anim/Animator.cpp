/*
 * Plays a controller's layered states on a tree of bones. Evaluate binds the controller if it
 * changed, then for each layer moves clip time on, fires clip events and picks transitions, and at
 * the end samples, blends and writes the pose. Event handlers run in the middle of that and may
 * play another state, swap the controller or end the animator, so generation_ and each layer's
 * epoch are raised on such changes and checked after every handler. Setters and play calls go
 * through Sync first, while const queries fall back on the controller's defaults until it is
 * bound. parametersVersion_ and poseInputs_ let a quiet frame skip condition checks and sampling.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {

constexpr double kEventSlack = 1e-6;     // seconds: an event on a frame boundary fires once
constexpr double kExitSlack = 1e-5;      // normalised time: 60 frames of 1/60 s reach 1.0
constexpr int64_t kMaxEventLoops = 64;   // loops of events fired for one long frame at most
constexpr int kMaxEntriesPerFrame = 4;   // states entered in one frame by handlers that Play

const char* TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::TRIGGER: return "TRIGGER";
    case AnimatorParameterType::BOOL: return "BOOL";
    case AnimatorParameterType::FLOAT: return "FLOAT";
    case AnimatorParameterType::INT: return "INT";
  }
  return "?";
}

}  // namespace

Animator::~Animator() {
  if (system_) system_->Remove(*this);
}

// Binding here records the bones' local transforms as the rest pose before the first Evaluate
// writes to them.
void Animator::Awake() { Sync(); }

void Animator::OnEnable() {
  // With no current Runtime there is no system to join, and the animator is left unregistered.
  if (Runtime* runtime = Runtime::TryCurrent()) runtime->Get<AnimatorSystem>().Add(*this);
}

void Animator::OnDisable() {
  if (system_) system_->Remove(*this);
}

// ---- binding --------------------------------------------------------------------------

bool Animator::Sync() {
  // Makes bound_ and the lists built from it match `controller`, and returns whether there is one
  // to play. It costs one comparison when nothing changed. When it does rebind, layers_ and
  // parameters_ are refilled, so references into them must not be kept across a call.
  if (controller == bound_) return controller != nullptr;
  if (bound_) RestoreBindPose();  // a new controller starts from the rest pose
  bound_ = controller;
  // Tells an event loop further up the call stack that the layers it was walking have been
  // replaced.
  ++generation_;
  if (!bound_) {
    layers_.clear();
    parameters_.clear();
    bones_.clear();
    return false;
  }
  Bind();
  ResetPlayback();
  return true;
}

// Looks up each bone path and records its present local transform as the rest pose. One index
// means the same bone in the controller's list, bones_ and all the poses. A path that is not found
// keeps its entry with no transform, so the indices stay aligned and later loops pass over it.
void Animator::Bind() {
  const std::vector<AnimatorBone>& bones = bound_->bones();
  bones_.assign(bones.size(), Bone{});
  // The new entries carry no draw-only marks yet, so the remembered structure version no longer
  // counts.
  drawOnlyVersion_ = 0;
  bindPose_.Resize(bones.size());
  pose_.Resize(bones.size());
  from_.Resize(bones.size());
  to_.Resize(bones.size());
  poseStale_ = true;
  for (size_t i = 0; i < bones.size(); ++i) {
    const std::string& path = bones[i].path;
    Transform* bone = path.empty() ? transform() : transform()->Find(path);
    if (!bone) {
      if (FirstWarning("bone", path))
        Log::Warning(Describe() + ": no bone \"" + path + "\" under it; its tracks are not shown");
      continue;
    }
    bones_[i].transform = bone;
    bones_[i].channels = bones[i].channels;
    bindPose_.position[i] = bone->localPosition();
    bindPose_.rotation[i] = bone->localRotation();
    bindPose_.scale[i] = bone->localScale();
  }
}

// Writes only the channels recorded for each bone, so a scale set by other code survives under a
// controller that animates just rotation. Bones that are gone are passed over.
void Animator::RestoreBindPose() {
  for (size_t i = 0; i < bones_.size(); ++i) {
    Transform* bone = bones_[i].transform.Get();
    if (!bone) continue;
    if (bones_[i].channels & CHANNEL_POSITION) bone->SetLocalPosition(bindPose_.position[i]);
    if (bones_[i].channels & CHANNEL_ROTATION) bone->SetLocalRotation(bindPose_.rotation[i]);
    if (bones_[i].channels & CHANNEL_SCALE) bone->SetLocalScale(bindPose_.scale[i]);
  }
}

// Raises parametersVersion_ only when the value really changes, so setting the same speed every
// frame does not make FindTransition check its conditions again. A counter that wraps to 0 moves
// on to 1.
template <class T>
void Animator::SetParameter(T& field, T value) {
  // A NaN compares unequal to everything, itself included: storing one always counts as a change.
  if (field != value && ++parametersVersion_ == 0) parametersVersion_ = 1;
  field = value;
}

void Animator::ResetPlayback() {
  // The values are replaced wholesale below, so what FindTransition remembered about the old ones
  // must not match.
  if (++parametersVersion_ == 0) parametersVersion_ = 1;
  const auto& params = bound_->parameters();
  parameters_.assign(params.size(), ParameterValue{});
  for (size_t i = 0; i < params.size(); ++i) {
    // Triggers start false whatever default the controller gives; only a BOOL takes it.
    parameters_[i].boolValue = params[i].type == AnimatorParameterType::BOOL && params[i].defaultBool;
    parameters_[i].floatValue = params[i].defaultFloat;
    parameters_[i].intValue = params[i].defaultInt;
  }
  const auto& layers = bound_->layers();
  // This also sets every epoch back to its initial value, so an epoch alone could match by chance
  // after a rebind. The generation check in Alive covers that case.
  layers_.assign(layers.size(), LayerPlayback{});
  for (size_t i = 0; i < layers.size(); ++i) {
    layers_[i].weight = layers[i].weight;
    layers_[i].current = DefaultSlot(i);
  }
}

void Animator::Rebind() {
  if (!Sync()) return;
  // Must come before Bind, which takes whatever pose the bones have at that moment as the rest
  // pose.
  RestoreBindPose();
  Bind();
  ResetPlayback();
  ++generation_;
}

// Reads `controller` rather than bound_, so queries can ask for the starting state before anything
// is bound.
Animator::Slot Animator::DefaultSlot(size_t layer) const {
  Slot slot;
  slot.state = controller->layers()[layer].defaultState;
  slot.entered = true;
  return slot;
}

// ---- evaluation -----------------------------------------------------------------------

void Animator::Evaluate(float seconds, bool drawn) {
  if (!Sync()) return;
  // Held for the whole step: a handler may swap the controller while its clips are in use.
  const std::shared_ptr<const AnimatorController> hold = bound_;
  // Layers step in order. STOP means a handler destroyed, disabled or rebound the animator, so no
  // member is touched after it and no pose is written this frame.
  for (size_t i = 0; i < hold->layers().size(); ++i)
    if (StepLayer(i, seconds, *hold) == Flow::STOP) return;
  ApplyPose(*hold, drawn);
}

// Works out which bones nothing but drawing depends on, and returns whether any can be left out
// while the model is not drawn. The walk over the tree is repeated only when the structure version
// changes.
bool Animator::FindDrawOnlyBones() {
  const uint64_t version = transform()->structureVersion();
  if (drawOnlyVersion_ == version) return anyDrawOnly_;
  drawOnlyVersion_ = version;
  poseStale_ = true;  // a partial pose may lack a bone that is needed now
  boneNodes_.clear();
  for (Bone& b : bones_) {
    b.drawOnly = false;
    boneNodes_.push_back(b.transform.Get());  // resolved once for the walk
  }
  MarkDrawOnly(*transform());
  anyDrawOnly_ = false;
  // Starts true and stays true for a rig with no bones. ApplyPose still does not take its early
  // exit then, because anyDrawOnly_ is false.
  allDrawOnly_ = true;
  skipBones_.assign(bones_.size(), 0);
  for (size_t i = 0; i < bones_.size(); ++i) {
    // A bone that is gone is written by nobody: it counts as skipped.
    const bool skip = bones_[i].drawOnly || !bones_[i].transform;
    skipBones_[i] = skip ? 1 : 0;
    anyDrawOnly_ = anyDrawOnly_ || skip;
    allDrawOnly_ = allDrawOnly_ && skip;
  }
  return anyDrawOnly_;
}

// A node is draw-only when it and everything below it carry nothing but transforms and plain mesh
// renderers. A collider on a hand therefore makes the hand, the arm and the body needed, while a
// leg beside them can still be skipped. The types are compared exactly, so a class derived from
// MeshRenderer counts as a possible reader of the pose. The animator's own object holds the
// Animator and is never draw-only.
bool Animator::MarkDrawOnly(const Transform& node) {
  bool drawOnly = true;
  bool rendered = false;
  for (const std::unique_ptr<Component>& c : node.gameObject()->components()) {
    const Component& component = *c;
    if (typeid(component) == typeid(MeshRenderer))
      rendered = true;
    else if (typeid(component) != typeid(Transform))
      drawOnly = false;  // a collider, a weapon, an animator, a handler: it may read the pose
  }
  int bone = -1;
  for (size_t i = 0; i < boneNodes_.size(); ++i)
    if (boneNodes_[i] == &node) bone = static_cast<int>(i);
  // An empty leaf that is no bone of the rig is there to be found: an anchor a weapon is hung
  // on or a shot leaves from. An empty object with parts under it is a pivot of the model.
  if (!rendered && bone < 0 && node.childCount() == 0) drawOnly = false;
  // The recursive call stands before && so that every child is walked. The other way round, bones
  // under later children would stay unmarked once one child was needed.
  for (const Transform* child : node.children()) drawOnly = MarkDrawOnly(*child) && drawOnly;
  if (bone >= 0) bones_[static_cast<size_t>(bone)].drawOnly = drawOnly;
  return drawOnly;
}

// One layer's frame: the current state advances, then the fade target and the fade clock, then a
// transition may start, and last the states just entered fire the events at their starting time.
// If a handler changed the layer, the steps in between are dropped and control goes straight to
// the entry loop.
Animator::Flow Animator::StepLayer(size_t layer, float seconds, const AnimatorController& ctrl) {
  Flow flow = Advance(layer, false, seconds, ctrl);
  if (flow == Flow::STOP) return flow;
  if (flow == Flow::CONTINUE && layers_[layer].fading) {
    flow = Advance(layer, true, seconds, ctrl);
    if (flow == Flow::STOP) return flow;
    LayerPlayback& l = layers_[layer];
    // A fade started between frames still has its target marked as entered. That first frame shows
    // the target at its start, and the clock begins with the next one.
    if (flow == Flow::CONTINUE && !l.next.entered) {
      // Taken without its sign, so a fade also completes while time runs backwards.
      l.fadeElapsed += std::abs(seconds);
      if (l.fadeElapsed >= l.fadeDuration) {
        // The target moves over with its time, so its clip plays on without a jump.
        l.current = l.next;
        l.fading = false;
      }
    }
  }
  // A state entered since the last frame is shown once before it may leave.
  const LayerPlayback& l = layers_[layer];
  const bool justEntered = l.current.entered || (l.fading && l.next.entered);
  if (flow == Flow::CONTINUE && !justEntered)
    if (const AnimatorTransition* t = FindTransition(layer, ctrl)) StartTransition(layer, *t);

  // A start event may itself play another state, which the next round then picks up. The cap ends
  // the loop when two states keep playing each other; a state still waiting keeps its mark for the
  // next frame.
  for (int round = 0; round < kMaxEntriesPerFrame; ++round) {
    LayerPlayback& p = layers_[layer];
    const bool next = !p.current.entered && p.fading && p.next.entered;
    if (!p.current.entered && !next) break;
    Slot& slot = next ? p.next : p.current;
    // Cleared before the handlers run, since one of them may enter a state here and set the mark
    // anew.
    slot.entered = false;
    slot.previousTime = slot.time;
    // Both ends are the same time and the start is included, so only events at the entry point
    // fire. LAYER_CHANGED needs no handling because the next round looks at the layer afresh.
    if (FireEvents(layer, next, slot.time, slot.time, true, ctrl) == Flow::STOP) return Flow::STOP;
  }
  return Flow::CONTINUE;
}

// Moves one slot's clip time and fires the events it passed. A slot just entered stays put so its
// first pose is shown. With 0.1 s, a state speed of 2 and a parameter of 0.5 the clip moves 0.1 s.
// Time is not wrapped here, as FireEvents and ExitTimeReached count passes from it. `slot` points
// into layers_, so it must not be used once handlers have run.
Animator::Flow Animator::Advance(size_t layer, bool next, float seconds, const AnimatorController& ctrl) {
  Slot& slot = next ? layers_[layer].next : layers_[layer].current;
  if (slot.entered) return Flow::CONTINUE;
  const AnimatorState& state = ctrl.layers()[layer].states[static_cast<size_t>(slot.state)];
  const float multiplier = state.speedParameter >= 0 ? parameters_[static_cast<size_t>(state.speedParameter)].floatValue : 1.0f;
  slot.previousTime = slot.time;
  slot.time += static_cast<double>(seconds) * state.speed * multiplier;
  if (slot.time <= slot.previousTime) return Flow::CONTINUE;  // frozen or playing backwards: no events
  return FireEvents(layer, next, slot.previousTime, slot.time, false, ctrl);
}

// Calls the handlers of events between `from` and `to`, checking after each one whether to go on.
// A looping 1 second clip with an event at 0.25, played from 0.9 to 2.3, covers passes 0 to 2 and
// fires at 1.25 and 2.25. STOP means the animator must not be touched any more; LAYER_CHANGED
// means only this layer moved on.
Animator::Flow Animator::FireEvents(size_t layer, bool next, double from, double to, bool includeFrom,
                                    const AnimatorController& ctrl) {
  const Slot& slot = next ? layers_[layer].next : layers_[layer].current;
  const AnimatorState& state = ctrl.layers()[layer].states[static_cast<size_t>(slot.state)];
  if (!state.clip || state.clip->events.empty()) return Flow::CONTINUE;
  const std::vector<AnimationEvent>& events = state.clip->events;
  const double length = state.clip->length;

  // An event at clip time e fires at k × length + e for each pass k, when that lies in (low, high].
  const double low = includeFrom ? from - kEventSlack : from + kEventSlack;
  // An event that rounding puts just past the frame's end fires now, and the next frame's window
  // opens after the same slack, so it does not fire twice.
  const double high = to + kEventSlack;
  int64_t firstPass = 0, lastPass = 0;
  if (state.loop) {
    // On entry at time 0 the window opens slightly below 0, where floor gives -1; there is no pass
    // before the first.
    firstPass = std::max<int64_t>(0, static_cast<int64_t>(std::floor(low / length)));
    lastPass = static_cast<int64_t>(std::floor(high / length));
    // After a very long frame the oldest passes are dropped: with a last pass of 100 the loop
    // starts at 36.
    firstPass = std::max(firstPass, lastPass - kMaxEventLoops);
  }
  const Ref<Animator> self = this;
  const uint32_t generation = generation_;
  const uint32_t epoch = layers_[layer].epoch;
  for (int64_t pass = firstPass; pass <= lastPass; ++pass)
    for (const AnimationEvent& event : events) {
      const double at = static_cast<double>(pass) * length + event.time;
      if (at <= low || at > high) continue;
      // The warning is reached only when no handler ran, so `this` is still known to exist at that
      // point.
      if (InvokeHandlerOnObject(*gameObject(), event.function) == 0 && FirstWarning("event", event.function))
        Log::Warning(Describe() + ": clip event \"" + event.function + "\" of \"" + state.clip->name +
                     "\" found no component with that handler");
      // Comes before any member is read, as the handler may have destroyed the animator. `state`
      // and `event` stay valid because Evaluate holds the controller.
      if (!Alive(self, generation)) return Flow::STOP;
      // The layer has entered or faded to something else, so the remaining events belong to a
      // state that was left.
      if (layers_[layer].epoch != epoch) return Flow::LAYER_CHANGED;
    }
  return Flow::CONTINUE;
}

// The generation catches a controller that was already rebound, and the comparison with bound_
// catches one that was assigned but is not bound yet.
bool Animator::Alive(const Ref<Animator>& self, uint32_t generation) const {
  // `this` may only be touched once `self` says the animator still exists.
  return self && generation_ == generation && controller == bound_ && IsActiveAndEnabled() && !IsDestroying() &&
         !gameObject()->IsDestroying();
}

// Returns the first transition that may start: Any State ones in their order, then those of the
// current state. When none may, it records the parameter version and the states, so that until one
// of them changes only transitions with an exit time are looked at again.
const AnimatorTransition* Animator::FindTransition(size_t layer, const AnimatorController& ctrl) {
  LayerPlayback& l = layers_[layer];
  const AnimatorLayer& def = ctrl.layers()[layer];
  const int fadingTo = l.fading ? l.next.state : -1;
  // Nothing a transition on conditions alone reads changed since none of them held.
  const bool quiet =
      l.quietVersion == parametersVersion_ && l.quietCurrent == l.current.state && l.quietNext == fadingTo;
  // Exit times of Any State transitions count in the state the layer is heading to.
  const Slot& heading = l.fading ? l.next : l.current;
  const AnimatorState& headingState = def.states[static_cast<size_t>(heading.state)];
  for (const AnimatorTransition& t : def.anyStateTransitions) {
    // Without this test an Any State transition whose condition stays true would restart its
    // target every frame.
    const bool toSelf = t.to == l.current.state || (l.fading && t.to == l.next.state);
    if (toSelf && !t.canTransitionToSelf) continue;
    // Exit times depend on playback time, which moves without any parameter changing, so they are
    // tested even in a quiet frame.
    if (t.hasExitTime ? !ExitTimeReached(t, headingState, heading) : quiet) continue;
    if (ConditionsHold(t)) return &t;
  }
  // During a fade only Any State transitions can interrupt; the current state's own ones wait
  // until it is over.
  if (!l.fading) {
    const AnimatorState& current = def.states[static_cast<size_t>(l.current.state)];
    for (const AnimatorTransition& t : current.transitions) {
      if (t.hasExitTime ? !ExitTimeReached(t, current, l.current) : quiet) continue;
      if (ConditionsHold(t)) return &t;
    }
  }
  l.quietVersion = parametersVersion_;
  l.quietCurrent = l.current.state;
  l.quietNext = fadingTo;
  return nullptr;
}

// Times are in clip lengths. A state that does not loop, or an exit time of 1 or more, counts from
// the start of the state, so 2.5 waits for two and a half passes. The slack absorbs the rounding
// of many added frame times.
bool Animator::ExitTimeReached(const AnimatorTransition& t, const AnimatorState& state, const Slot& slot) const {
  const double length = state.ClipLength();
  const double now = slot.time / length;
  if (!state.loop || t.exitTime >= 1.0f) return now >= t.exitTime - kExitSlack;
  // Within a loop: reached when this frame's playback passed the mark in some loop.
  const double mark = std::floor(now - t.exitTime) + t.exitTime;
  // With exit time 0.75, a frame from 1.7 to 1.8 has its mark at 1.75 and passes it. The next
  // frame, from 1.8 to 1.9, has the same mark behind it and does not, so a missed chance returns
  // only in the next loop. Marks before the start are ruled out.
  return mark >= 0.0 && mark > slot.previousTime / length;
}

// All conditions must hold, and an empty list holds at once, so such a transition depends on its
// exit time alone if it has one. Triggers and bools share boolValue, which is why IF serves both.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  const auto& params = bound_->parameters();
  for (const AnimatorCondition& c : t.conditions) {
    const ParameterValue& v = parameters_[static_cast<size_t>(c.parameter)];
    // Integers are compared as integers, because a float cannot tell large neighbours such as
    // 16777216 and 16777217 apart.
    const bool isInt = params[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::INT;
    bool holds = false;
    switch (c.mode) {
      case AnimatorConditionMode::IF: holds = v.boolValue; break;
      case AnimatorConditionMode::IF_NOT: holds = !v.boolValue; break;
      case AnimatorConditionMode::GREATER: holds = isInt ? v.intValue > c.intThreshold : v.floatValue > c.threshold; break;
      case AnimatorConditionMode::LESS: holds = isInt ? v.intValue < c.intThreshold : v.floatValue < c.threshold; break;
      case AnimatorConditionMode::EQUALS: holds = isInt ? v.intValue == c.intThreshold : v.floatValue == c.threshold; break;
      case AnimatorConditionMode::NOT_EQUAL:
        holds = isInt ? v.intValue != c.intThreshold : v.floatValue != c.threshold;
        break;
    }
    if (!holds) return false;
  }
  return true;
}

// Uses up the triggers the transition named. Layers that step later in the same frame already see
// them cleared, while triggers named only by other transitions stay set.
void Animator::StartTransition(size_t layer, const AnimatorTransition& t) {
  const auto& params = bound_->parameters();
  for (const AnimatorCondition& c : t.conditions)
    if (params[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::TRIGGER)
      SetParameter(parameters_[static_cast<size_t>(c.parameter)].boolValue, false);
  if (t.duration > 0.0f)
    StartFade(layer, t.to, t.duration);
  else
    EnterState(layer, t.to, 0.0);
}

// Replaces the current state at once and drops any fade. The slot is marked as entered, so it is
// shown at `time` before it advances, and the new epoch ends an event loop running on this layer.
void Animator::EnterState(size_t layer, int state, double time) {
  LayerPlayback& l = layers_[layer];
  l.current = Slot{state, time, time, true};
  l.fading = false;
  ++l.epoch;
}

// Keeps the current state playing and brings in the new one from time 0. If a fade of 0.4 s is
// interrupted at 0.3 s, its target shows most and becomes the state the new fade starts from.
void Animator::StartFade(size_t layer, int state, float seconds) {
  LayerPlayback& l = layers_[layer];
  // A fade that interrupts a fade starts from whichever side shows most.
  if (l.fading && l.fadeElapsed >= 0.5f * l.fadeDuration) l.current = l.next;
  l.next = Slot{state, 0.0, 0.0, true};
  l.fading = true;
  l.fadeElapsed = 0.0f;
  l.fadeDuration = seconds;
  ++l.epoch;
}

// Gathers what each layer shows, samples again only if that differs from the last pose, then
// writes the bones. While the model is not drawn, draw-only bones are left out of both the
// sampling and the writing.
void Animator::ApplyPose(const AnimatorController& ctrl, bool drawn) {
  const bool skip = !drawn && FindDrawOnlyBones();
  if (skip && allDrawOnly_) {
    // Nothing reads any bone: no pose at all, and a full one once drawing is back.
    poseStale_ = true;
    return;
  }
  nextInputs_.resize(layers_.size());
  for (size_t i = 0; i < layers_.size(); ++i) {
    const LayerPlayback& l = layers_[i];
    const AnimatorLayer& def = ctrl.layers()[i];
    PoseInput& in = nextInputs_[i];
    in = PoseInput{};
    // The first layer counts fully whatever its stored weight is; there is nothing but the rest
    // pose below it.
    in.weight = i == 0 ? 1.0f : l.weight;
    if (in.weight <= 0.0f) continue;  // BlendOver lays nothing at weight 0
    in.current = l.current.state;
    in.currentTime = AnimatorPose::ClipTime(def.states[static_cast<size_t>(l.current.state)], l.current.time);
    if (l.fading) {
      in.next = l.next.state;
      in.nextTime = AnimatorPose::ClipTime(def.states[static_cast<size_t>(l.next.state)], l.next.time);
      in.fade = l.fadeDuration > 0.0f ? std::clamp(l.fadeElapsed / l.fadeDuration, 0.0f, 1.0f) : 1.0f;
    }
  }
  // A partial pose is no use once every bone is needed again, even if the inputs are the same.
  if (poseStale_ || (posePartial_ && !skip) || nextInputs_ != poseInputs_) {
    // Swapped, not copied, so both lists keep their memory for the next frame.
    poseInputs_.swap(nextInputs_);
    poseStale_ = false;
    posePartial_ = skip;
    const unsigned char* skipBones = skip ? skipBones_.data() : nullptr;
    // Starting from the rest pose sends bones that no active clip moves back to rest instead of
    // leaving them where the last state put them.
    pose_.CopyFrom(bindPose_);
    for (size_t i = 0; i < layers_.size(); ++i) {
      const PoseInput& in = poseInputs_[i];
      if (in.weight <= 0.0f) continue;
      const AnimatorLayer& def = ctrl.layers()[i];
      const AnimatorState& current = def.states[static_cast<size_t>(in.current)];
      if (i == 0 && in.next < 0) {
        // The first layer at full weight and without a fade replaces what it samples: sample
        // straight over the bind pose (BlendOver would copy the same values across).
        pose_.Sample(current, in.currentTime, skipBones);
        continue;
      }
      // Sampled apart and then laid over what the lower layers left in pose_, so the order of the
      // layers matters.
      from_.Sample(current, in.currentTime, skipBones);
      const AnimatorPose* to = nullptr;
      if (in.next >= 0) {
        to_.Sample(def.states[static_cast<size_t>(in.next)], in.nextTime, skipBones);
        to = &to_;
      }
      BlendOver(pose_, from_, to, in.fade, in.weight);
    }
  }
  // Runs even when the pose was not sampled again, so an animated bone that other code moved is
  // put back.
  for (size_t i = 0; i < bones_.size(); ++i) {
    Bone& b = bones_[i];
    // The partial pose does not hold this bone's sampled value, so writing it would snap the bone
    // to rest.
    if (skip && b.drawOnly) continue;
    Transform* bone = b.transform.Get();
    if (!bone) continue;
    const unsigned char channels = b.channels;
    // Unchanged values are left alone, so a still pose does not dirty the bones every frame.
    if ((channels & CHANNEL_POSITION) && bone->localPosition() != pose_.position[i])
      bone->SetLocalPosition(pose_.position[i]);
    if (channels & CHANNEL_ROTATION) {
      const glm::quat& raw = pose_.rotation[i];
      // Skips the normalising when the sampled value is the same as last time and the bone still
      // holds what it kept then.
      if (!b.rotationSettled || raw != b.settledPose || bone->localRotation() != b.settledBone) {
        const glm::quat q = glm::normalize(raw);
        // The bone keeps normalize(q), which may differ from q in the last bit: a still pose
        // compares against what the bone would keep, so it does not move its children's
        // versions (and the physics bodies that follow them) every frame.
        if (const glm::quat& now = bone->localRotation(); now != q && now != glm::normalize(q))
          bone->SetLocalRotation(q);
        b.rotationSettled = true;
        b.settledPose = raw;
        // Read back from the bone, as it may have stored a slightly different value than the one
        // it was given.
        b.settledBone = bone->localRotation();
      }
    }
    if ((channels & CHANNEL_SCALE) && bone->localScale() != pose_.scale[i]) bone->SetLocalScale(pose_.scale[i]);
  }
}

// ---- playing states -------------------------------------------------------------------

int Animator::ResolveState(std::string_view stateName, int layer, int& state, const char* what) {
  // Returns the layer that has the state and writes the state's index, or warns and returns -1.
  // Layer -1 searches all layers and the first match wins. Sync runs first, so the index also fits
  // layers_ afterwards.
  if (!Sync()) {
    Log::Warning(Describe() + ": " + what + "(\"" + std::string(stateName) + "\") without a controller");
    return -1;
  }
  const auto& layers = bound_->layers();
  if (layer >= static_cast<int>(layers.size()) || layer < -1) {
    Log::Warning(Describe() + ": " + what + "(\"" + std::string(stateName) + "\") on layer " + std::to_string(layer) +
                 ", which does not exist");
    return -1;
  }
  for (size_t i = 0; i < layers.size(); ++i) {
    if (layer >= 0 && static_cast<int>(i) != layer) continue;
    state = layers[i].FindState(stateName);
    if (state >= 0) return static_cast<int>(i);
  }
  Log::Warning(Describe() + ": " + what + "(\"" + std::string(stateName) + "\"): no such state" +
               (layer >= 0 ? " on layer " + std::to_string(layer) : std::string()));
  return -1;
}

// Negative infinity as the time means that no start was asked for, so a state already playing goes
// on undisturbed. Any other time restarts it: 0.5 in a 2 second clip enters at 1.0 s.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  int state = -1;
  const int l = ResolveState(stateName, layer, state, "Play");
  if (l < 0) return;
  LayerPlayback& p = layers_[static_cast<size_t>(l)];
  if (std::isinf(normalizedTime) && normalizedTime < 0.0f) {
    if (p.current.state == state) {  // already playing: keep its time
      if (p.fading) {
        p.fading = false;
        // The fade target is dropped, so an event loop walking that target's clip has to stop.
        ++p.epoch;
      }
      return;
    }
    // The wanted state is already fading in: it takes over at once and keeps its time.
    if (p.fading && p.next.state == state) {
      p.current = p.next;
      p.fading = false;
      ++p.epoch;
      return;
    }
    normalizedTime = 0.0f;
  }
  // A NaN would stay in the slot's time through every later addition.
  if (std::isnan(normalizedTime)) normalizedTime = 0.0f;
  const double length = bound_->layers()[static_cast<size_t>(l)].states[static_cast<size_t>(state)].ClipLength();
  EnterState(static_cast<size_t>(l), state, static_cast<double>(normalizedTime) * length);
}

// Safe to call each frame with the same name, since it returns when the layer already heads there.
// During a fade only the target counts, so asking for the state being left starts a new fade back
// to it.
void Animator::CrossFade(std::string_view stateName, float seconds, int layer) {
  int state = -1;
  const int l = ResolveState(stateName, layer, state, "CrossFade");
  if (l < 0) return;
  const LayerPlayback& p = layers_[static_cast<size_t>(l)];
  if (p.fading ? p.next.state == state : p.current.state == state) return;
  if (seconds > 0.0f)
    StartFade(static_cast<size_t>(l), state, seconds);
  else
    EnterState(static_cast<size_t>(l), state, 0.0);
}

// ---- parameters -----------------------------------------------------------------------

int Animator::ResolveParameter(std::string_view name, AnimatorParameterType type,
                               AnimatorParameterType alsoAllowed) const {
  // Works from `controller`, because const callers cannot bind. The index fits parameters_ only
  // once Sync or Synced has confirmed the two match.
  if (!controller) {
    if (FirstWarning("parameter", name))
      Log::Warning(Describe() + ": parameter \"" + std::string(name) + "\" used without a controller");
    return -1;
  }
  const int index = controller->FindParameter(name);
  if (index < 0) {
    if (FirstWarning("parameter", name))
      Log::Warning(Describe() + ": no parameter \"" + std::string(name) + "\"");
    return -1;
  }
  const AnimatorParameterType actual = controller->parameters()[static_cast<size_t>(index)].type;
  // The second type lets GetBool read a trigger too; the other callers pass the same type twice.
  if (actual != type && actual != alsoAllowed) {
    if (FirstWarning("parameter", name))
      Log::Warning(Describe() + ": parameter \"" + std::string(name) + "\" is a " + TypeName(actual) +
                   ", used as a " + TypeName(type));
    return -1;
  }
  return index;
}

// The trigger stays set until a transition that names it starts, ResetTrigger clears it or
// playback is reset.
void Animator::SetTrigger(std::string_view name) {
  const int i = ResolveParameter(name, AnimatorParameterType::TRIGGER, AnimatorParameterType::TRIGGER);
  if (i >= 0 && Sync()) SetParameter(parameters_[static_cast<size_t>(i)].boolValue, true);
}

void Animator::ResetTrigger(std::string_view name) {
  const int i = ResolveParameter(name, AnimatorParameterType::TRIGGER, AnimatorParameterType::TRIGGER);
  if (i >= 0 && Sync()) SetParameter(parameters_[static_cast<size_t>(i)].boolValue, false);
}

void Animator::SetBool(std::string_view name, bool value) {
  const int i = ResolveParameter(name, AnimatorParameterType::BOOL, AnimatorParameterType::BOOL);
  if (i >= 0 && Sync()) SetParameter(parameters_[static_cast<size_t>(i)].boolValue, value);
}

bool Animator::GetBool(std::string_view name) const {
  const int i = ResolveParameter(name, AnimatorParameterType::BOOL, AnimatorParameterType::TRIGGER);
  if (i < 0) return false;
  // Until binding, the answer is what ResetPlayback would set: the default of a BOOL, and false
  // for a trigger.
  if (Synced()) return parameters_[static_cast<size_t>(i)].boolValue;
  const AnimatorParameter& p = controller->parameters()[static_cast<size_t>(i)];
  return p.type == AnimatorParameterType::BOOL && p.defaultBool;
}

void Animator::SetFloat(std::string_view name, float value) {
  const int i = ResolveParameter(name, AnimatorParameterType::FLOAT, AnimatorParameterType::FLOAT);
  if (i >= 0 && Sync()) SetParameter(parameters_[static_cast<size_t>(i)].floatValue, value);
}

float Animator::GetFloat(std::string_view name) const {
  const int i = ResolveParameter(name, AnimatorParameterType::FLOAT, AnimatorParameterType::FLOAT);
  if (i < 0) return 0.0f;
  return Synced() ? parameters_[static_cast<size_t>(i)].floatValue
                  : controller->parameters()[static_cast<size_t>(i)].defaultFloat;
}

void Animator::SetInteger(std::string_view name, int value) {
  const int i = ResolveParameter(name, AnimatorParameterType::INT, AnimatorParameterType::INT);
  if (i >= 0 && Sync()) SetParameter(parameters_[static_cast<size_t>(i)].intValue, value);
}

int Animator::GetInteger(std::string_view name) const {
  const int i = ResolveParameter(name, AnimatorParameterType::INT, AnimatorParameterType::INT);
  if (i < 0) return 0;
  return Synced() ? parameters_[static_cast<size_t>(i)].intValue
                  : controller->parameters()[static_cast<size_t>(i)].defaultInt;
}

// ---- queries --------------------------------------------------------------------------

AnimatorStateInfo Animator::InfoOf(size_t layer, const Slot& slot) const {
  // The normalised time is not wrapped, so 2.25 means a quarter into the third pass.
  AnimatorStateInfo info;
  const AnimatorState& state = controller->layers()[layer].states[static_cast<size_t>(slot.state)];
  const float length = state.ClipLength();
  float speedNow = state.speed;
  if (state.speedParameter >= 0) {
    speedNow *= Synced() ? parameters_[static_cast<size_t>(state.speedParameter)].floatValue
                         : controller->parameters()[static_cast<size_t>(state.speedParameter)].defaultFloat;
  }
  info.name = state.name;
  info.normalizedTime = static_cast<float>(slot.time / length);
  // The time one pass takes at the present speed: a 2 second clip at speed -2 gives 1. At speed 0
  // the clip's own length stands in for a division by 0.
  info.length = speedNow != 0.0f ? length / std::abs(speedNow) : length;
  info.loop = state.loop;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (!controller || layer < 0 || layer >= layerCount()) return {};
  const auto l = static_cast<size_t>(layer);
  // Before binding it describes the default state, which is where playback will begin.
  return InfoOf(l, Synced() ? layers_[l].current : DefaultSlot(l));
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  // Also covers a layer out of range and an unbound controller, so the indexing below is valid.
  if (!IsInTransition(layer)) return {};
  return InfoOf(static_cast<size_t>(layer), layers_[static_cast<size_t>(layer)].next);
}

bool Animator::IsInTransition(int layer) const {
  return Synced() && layer >= 0 && layer < layerCount() && layers_[static_cast<size_t>(layer)].fading;
}

std::string Animator::GetCurrentClipName(int layer) const {
  if (!controller || layer < 0 || layer >= layerCount()) return {};
  const auto l = static_cast<size_t>(layer);
  const Slot slot = Synced() ? layers_[l].current : DefaultSlot(l);
  const AnimatorState& state = controller->layers()[l].states[static_cast<size_t>(slot.state)];
  return state.clip ? state.clip->name : std::string();
}

bool Animator::HasState(std::string_view stateName) const {
  if (!controller) return false;
  for (const AnimatorLayer& l : controller->layers())
    if (l.FindState(stateName) >= 0) return true;
  return false;
}

int Animator::layerCount() const { return controller ? static_cast<int>(controller->layers().size()) : 0; }

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0.0f;
  const auto l = static_cast<size_t>(layer);
  return Synced() ? layers_[l].weight : controller->layers()[l].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
  // Sync stands first so that layers_ is filled before it is indexed. Having no controller ends in
  // the same warning as a wrong layer.
  if (!Sync() || layer < 0 || layer >= layerCount()) {
    Log::Warning(Describe() + ": SetLayerWeight on layer " + std::to_string(layer) + ", which does not exist");
    return;
  }
  layers_[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

// ---- warnings -------------------------------------------------------------------------

bool Animator::FirstWarning(std::string_view kind, std::string_view name) const {
  // Compares the two parts against the stored "kind:name" without building a string, so a repeated
  // warning costs no allocation. The kind is part of the key, so a bone and an event of the same
  // name each get their own warning.
  for (const std::string& w : warned_)
    if (w.size() == kind.size() + 1 + name.size() && w.compare(0, kind.size(), kind) == 0 &&
        w[kind.size()] == ':' && w.compare(kind.size() + 1, name.size(), name) == 0)
      return false;
  std::string key(kind);
  key += ':';
  key += name;
  warned_.push_back(std::move(key));
  return true;
}

std::string Animator::Describe() const {
  std::string out = "Animator on \"" + (gameObject() ? gameObject()->name() : std::string("?")) + "\"";
  if (controller) out += " (" + controller->path() + ")";
  return out;
}

}  // namespace engine

// Only these settings are handed to reflection; playback state is left out because Bind and
// ResetPlayback rebuild it from the controller.
LUMORA_COMPONENT(engine::Animator, Animator) {
  t.Field("controller", &engine::Animator::controller);
  t.Field("speed", &engine::Animator::speed);
  t.Field("updateMode", &engine::Animator::updateMode);
}

// The value is never read. Initialising it at program start is what registers the enum's names.
[[maybe_unused]] static const bool kAnimatorUpdateModeNames = engine::RegisterEnum<engine::AnimatorUpdateMode>(
    "AnimatorUpdateMode",
    {{"NORMAL", engine::AnimatorUpdateMode::NORMAL}, {"UNSCALED", engine::AnimatorUpdateMode::UNSCALED}});
