/*
 * Turns controller JSON into a shared, read-only AnimatorController whose names have been resolved
 * to indices. Load finds the file, answers from a process-wide cache when it can, and otherwise
 * hands the JSON to ParseFrom, as Parse does for JSON already in memory. ParseFrom runs a
 * ControllerReader over it: parameters and named clips first, then the layers whose states and
 * transitions refer to them. Mistakes are collected in one JsonReader while reading goes on, and a
 * single one makes the whole parse fail. Only then are the bones gathered from the clips. The
 * field codec at the end stores a controller as its path and reads it back through Load.
 */
#include "engine/anim/AnimatorController.h"

#include <unordered_map>

#include "engine/anim/AnimJson.h"
#include "engine/anim/AnimationClipReader.h"
#include "engine/content/Resources.h"

namespace engine {

// Gives the index that transitions and defaultState store, or -1 for an unknown name. The first
// match wins.
int AnimatorLayer::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

// The index counts in declaration order, the same numbering that conditions and speedParameter
// hold after parsing.
int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

namespace {

using anim_detail::Json;
using anim_detail::JsonReader;
using ClipMap = std::unordered_map<std::string, std::shared_ptr<const AnimationClip>>;

// Indexed by the integer value of AnimatorParameterType, so the order must follow that enum. The
// "type" choice in ReadParameters relies on the same order.
constexpr const char* kTypeNames[] = {"TRIGGER", "BOOL", "FLOAT", "INT"};

// Reads one controller file; the parts of a layer are read through the same object whether
// it is the file itself (one layer) or an element of "layers".
class ControllerReader {
 public:
  // Holds references only: the JSON reader and both vectors belong to the caller and must outlive
  // this object. Results are appended straight into them.
  ControllerReader(JsonReader& reader, std::vector<AnimatorParameter>& parameters, std::vector<AnimatorLayer>& layers)
      : r_(reader), parameters_(parameters), layers_(layers) {}

  // The order matters: conditions and speedParameter look names up in parameters_, and a state's
  // "clip" looks in clips_, so both must be filled before any layer is read.
  void Read(const Json& j) {
    if (!r_.Object(j, "", {"parameters", "clips", "layers", "states", "defaultState", "anyState"})) return;
    ReadParameters(j);
    ReadInlineClips(j);
    if (auto layers = j.find("layers"); layers != j.end()) {
      // With "layers" present the top-level forms would never be read, so writing both is an error
      // instead of a silent loss of states.
      for (const char* key : {"states", "defaultState", "anyState"})
        if (j.contains(key)) r_.Error(key, "a controller with \"layers\" keeps its states inside each layer");
      if (!r_.Array(*layers, "layers")) return;
      if (layers->empty()) r_.Error("layers", "needs at least one layer");
      for (size_t i = 0; i < layers->size(); ++i) {
        const std::string path = JsonReader::Index("layers", i);
        if (!r_.Object((*layers)[i], path, {"name", "weight", "defaultState", "states", "anyState"})) continue;
        // The fallback name counts from 0, so the second unnamed layer is "Layer 1".
        ReadLayer((*layers)[i], path, "Layer " + std::to_string(i));
      }
    } else {
      ReadLayer(j, "", "Base Layer");
    }
    // Runs after ReadLayer's range check: 0.5 on the first layer loads and becomes 1, while 1.5 is
    // still an error. The list can be empty here, since a layer without a "states" array is not
    // added.
    if (!layers_.empty()) layers_[0].weight = 1.0f;  // the base layer is the pose; it is never faded out
  }

 private:
  void ReadParameters(const Json& j) {
    auto it = j.find("parameters");
    if (it == j.end() || !r_.Array(*it, "parameters")) return;
    for (size_t i = 0; i < it->size(); ++i) {
      const Json& p = (*it)[i];
      const std::string path = JsonReader::Index("parameters", i);
      if (!r_.Object(p, path, {"name", "type", "default"})) continue;
      AnimatorParameter param;
      r_.String(p, "name", path, param.name, true);
      int type = 0;
      // A parameter with a bad type is not added, so conditions that name it report an unknown
      // parameter as well.
      if (!r_.Choice(p, "type", path, {"TRIGGER", "BOOL", "FLOAT", "INT"}, type, true)) continue;
      // The choice gives a position in the list above, so the list must stay in the order of
      // AnimatorParameterType.
      param.type = static_cast<AnimatorParameterType>(type);
      switch (param.type) {
        case AnimatorParameterType::TRIGGER:
          if (p.contains("default")) r_.Error(JsonReader::Field(path, "default"), "a TRIGGER starts unset and has no default");
          break;
        case AnimatorParameterType::BOOL: r_.Bool(p, "default", path, param.defaultBool, false); break;
        case AnimatorParameterType::FLOAT: r_.Float(p, "default", path, param.defaultFloat, false); break;
        case AnimatorParameterType::INT: r_.Int(p, "default", path, param.defaultInt, false); break;
      }
      // Compares with the parameters already stored, so the error lands on the later declaration.
      // Empty names are left out, or two nameless entries would count as duplicates of each other.
      for (const AnimatorParameter& other : parameters_)
        if (!param.name.empty() && other.name == param.name)
          r_.Error(JsonReader::Field(path, "name"), "parameter \"" + param.name + "\" is declared twice");
      parameters_.push_back(std::move(param));
    }
  }

  void ReadInlineClips(const Json& j) {
    auto it = j.find("clips");
    if (it == j.end()) return;
    if (!it->is_object()) {
      r_.Error("clips", std::string("expected an object of named clips, found ") + anim_detail::TypeName(*it));
      return;
    }
    for (auto c = it->begin(); c != it->end(); ++c) {
      auto clip = std::make_shared<AnimationClip>();
      clip->name = c.key();
      anim_detail::ReadClip(c.value(), JsonReader::Field("clips", c.key()), r_, *clip);
      // Stored even if ReadClip reported errors, so a state that uses the clip does not add a
      // misleading "no clip" error on top.
      clips_[c.key()] = std::move(clip);
    }
  }

  // Reads one layer in two passes over its states, names and then contents. Without a usable
  // "states" array it returns early and adds no layer; the recorded error fails the parse anyway.
  void ReadLayer(const Json& j, const std::string& path, std::string defaultName) {
    AnimatorLayer layer;
    layer.name = std::move(defaultName);
    r_.String(j, "name", path, layer.name, false);
    if (r_.Float(j, "weight", path, layer.weight, false) && (layer.weight < 0.0f || layer.weight > 1.0f))
      r_.Error(JsonReader::Field(path, "weight"), "must be from 0 to 1");

    const std::string statesPath = JsonReader::Field(path, "states");
    auto states = j.find("states");
    if (states == j.end()) {
      r_.Error(statesPath, "missing (a layer needs at least one state)");
      return;
    }
    if (!r_.Array(*states, statesPath)) return;
    if (states->empty()) r_.Error(statesPath, "needs at least one state");

    // Names first, so transitions can point at states listed after them.
    layer.states.resize(states->size());
    for (size_t i = 0; i < states->size(); ++i) {
      const Json& s = (*states)[i];
      const std::string statePath = JsonReader::Index(statesPath, i);
      // Passed over quietly here, because ReadState checks the same element in the second pass and
      // would report it twice otherwise.
      if (!s.is_object()) continue;
      if (!r_.String(s, "name", statePath, layer.states[i].name, true)) continue;
      if (layer.states[i].name.empty()) r_.Error(JsonReader::Field(statePath, "name"), "is empty");
      // Looks only at earlier states, so the later one gets the error: for Idle, Run, Idle it is
      // reported at index 2 and points to index 0.
      for (size_t k = 0; k < i; ++k)
        if (!layer.states[i].name.empty() && layer.states[k].name == layer.states[i].name)
          r_.Error(JsonReader::Field(statePath, "name"),
                   "state \"" + layer.states[i].name + "\" is already " + JsonReader::Index(statesPath, k));
    }
    for (size_t i = 0; i < states->size(); ++i)
      ReadState((*states)[i], JsonReader::Index(statesPath, i), layer, layer.states[i]);

    std::string defaultState;
    // The contains test is needed because the key is optional: without it, a layer that leaves it
    // out would go on to look up an empty name and be told that state does not exist.
    if (r_.String(j, "defaultState", path, defaultState, false) && j.contains("defaultState")) {
      layer.defaultState = layer.FindState(defaultState);
      if (layer.defaultState < 0) {
        r_.Error(JsonReader::Field(path, "defaultState"), "no state \"" + defaultState + "\"");
        // Puts a valid index back in place of the -1 from the failed lookup.
        layer.defaultState = 0;
      }
    }

    if (auto any = j.find("anyState"); any != j.end()) {
      const std::string anyPath = JsonReader::Field(path, "anyState");
      if (r_.Array(*any, anyPath))
        for (size_t i = 0; i < any->size(); ++i) {
          AnimatorTransition t;
          if (ReadTransition((*any)[i], JsonReader::Index(anyPath, i), layer, true, t))
            layer.anyStateTransitions.push_back(std::move(t));
        }
    }
    layers_.push_back(std::move(layer));
  }

  void ReadState(const Json& s, const std::string& path, const AnimatorLayer& layer, AnimatorState& state) {
    if (!r_.Object(s, path, {"name", "clip", "speed", "speedParameter", "loop", "transitions"})) return;
    if (auto clip = s.find("clip"); clip != s.end()) ReadStateClip(*clip, JsonReader::Field(path, "clip"), state);
    // The clip has to be read before this line. Its loop flag is the starting value and the
    // state's own "loop" then replaces it: a looping clip with "loop": false plays once. A state
    // without a clip starts from false.
    state.loop = state.clip && state.clip->loop;
    r_.Bool(s, "loop", path, state.loop, false);
    r_.Float(s, "speed", path, state.speed, false);
    std::string speedParameter;
    if (r_.String(s, "speedParameter", path, speedParameter, false) && s.contains("speedParameter")) {
      state.speedParameter = FindParameter(speedParameter, JsonReader::Field(path, "speedParameter"));
      // The parameter multiplies the speed as a float, so other types are refused and the index
      // goes back to -1, meaning none.
      if (state.speedParameter >= 0 && parameters_[state.speedParameter].type != AnimatorParameterType::FLOAT) {
        r_.Error(JsonReader::Field(path, "speedParameter"), "\"" + speedParameter + "\" is not a FLOAT parameter");
        state.speedParameter = -1;
      }
    }
    if (auto transitions = s.find("transitions"); transitions != s.end()) {
      const std::string transitionsPath = JsonReader::Field(path, "transitions");
      if (r_.Array(*transitions, transitionsPath))
        for (size_t i = 0; i < transitions->size(); ++i) {
          AnimatorTransition t;
          if (ReadTransition((*transitions)[i], JsonReader::Index(transitionsPath, i), layer, false, t))
            state.transitions.push_back(std::move(t));
        }
    }
  }

  // "clip" is the name of a clip in "clips", the asset path of a clip file, or a clip object.
  void ReadStateClip(const Json& j, const std::string& path, AnimatorState& state) {
    // An explicit null means the same as leaving "clip" out.
    if (j.is_null()) return;
    if (j.is_object()) {
      auto clip = std::make_shared<AnimationClip>();
      // A clip written in place has no key of its own, so it takes the state's name, which the
      // first pass has already filled in.
      clip->name = state.name;
      anim_detail::ReadClip(j, path, r_, *clip);
      state.clip = std::move(clip);
      return;
    }
    if (!j.is_string()) {
      r_.Error(path, std::string("expected a clip name, a clip path or a clip object, found ") +
                         anim_detail::TypeName(j));
      return;
    }
    const std::string name = j.get<std::string>();
    // Names from "clips" are tried before files, so an entry there hides a clip file with the same
    // path. States naming the same entry share one clip object.
    if (auto it = clips_.find(name); it != clips_.end()) {
      state.clip = it->second;
      return;
    }
    // Checked before loading so that a mistyped name and a clip file with broken contents get
    // different messages.
    if (!Resources::Exists(name)) {
      r_.Error(path, "no clip \"" + name + "\" in \"clips\" and no clip file " +
                         (Resources::IsSafePath(name) ? "\"" + name + ".json\"" : "(\"" + name + "\" is not a content path)"));
      return;
    }
    auto loaded = AnimationClips::Load(name);
    if (!loaded) {
      r_.Error(path, "clip \"" + name + "\" does not load: " + loaded.error());
      return;
    }
    state.clip = *loaded;
  }

  // Returns false when the target or a condition could not be resolved, and the caller then drops
  // the transition. Range errors leave the result true but are recorded, so they still fail the
  // parse.
  bool ReadTransition(const Json& t, const std::string& path, const AnimatorLayer& layer, bool fromAny,
                      AnimatorTransition& out) {
    // Only Any State transitions accept "canTransitionToSelf", so the two kinds are checked
    // against different key lists.
    const bool isObject = fromAny ? r_.Object(t, path, {"to", "conditions", "hasExitTime", "exitTime", "duration",
                                                        "canTransitionToSelf"})
                                  : r_.Object(t, path, {"to", "conditions", "hasExitTime", "exitTime", "duration"});
    if (!isObject) return false;
    bool ok = true;
    std::string to;
    if (r_.String(t, "to", path, to, true)) {
      out.to = layer.FindState(to);
      if (out.to < 0) {
        r_.Error(JsonReader::Field(path, "to"), "no state \"" + to + "\"");
        ok = false;
      }
    } else {
      ok = false;
    }
    r_.Bool(t, "hasExitTime", path, out.hasExitTime, false);
    // There is no upper limit: 2.5 means half-way through the third pass of the source state.
    if (r_.Float(t, "exitTime", path, out.exitTime, false) && out.exitTime < 0.0f)
      r_.Error(JsonReader::Field(path, "exitTime"), "must not be negative");
    if (r_.Float(t, "duration", path, out.duration, false) && out.duration < 0.0f)
      r_.Error(JsonReader::Field(path, "duration"), "must not be negative (seconds of cross-fade)");
    r_.Bool(t, "canTransitionToSelf", path, out.canTransitionToSelf, false);

    if (auto conditions = t.find("conditions"); conditions != t.end()) {
      const std::string conditionsPath = JsonReader::Field(path, "conditions");
      if (r_.Array(*conditions, conditionsPath))
        for (size_t i = 0; i < conditions->size(); ++i) {
          AnimatorCondition c;
          if (ReadCondition((*conditions)[i], JsonReader::Index(conditionsPath, i), c))
            out.conditions.push_back(c);
          else
            ok = false;
        }
    }
    const auto written = t.find("conditions");
    // Counts the conditions as written, not those that parsed. If the only condition is faulty,
    // its own error is enough and this one is not added; an empty array counts as no conditions.
    const bool anyConditionWritten = written != t.end() && written->is_array() && !written->empty();
    if (!out.hasExitTime && !anyConditionWritten)
      r_.Error(path, "needs conditions or \"hasExitTime\": true (it would fire every frame)");
    return ok;
  }

  // Finds the parameter first, because its type decides which modes are allowed and which
  // threshold field gets the value.
  bool ReadCondition(const Json& c, const std::string& path, AnimatorCondition& out) {
    if (!r_.Object(c, path, {"parameter", "mode", "value"})) return false;
    std::string name;
    if (!r_.String(c, "parameter", path, name, true)) return false;
    out.parameter = FindParameter(name, JsonReader::Field(path, "parameter"));
    if (out.parameter < 0) return false;
    const AnimatorParameter& p = parameters_[out.parameter];
    const bool numeric = p.type == AnimatorParameterType::FLOAT || p.type == AnimatorParameterType::INT;

    int mode = 0;
    const std::string modePath = JsonReader::Field(path, "mode");
    // Numeric parameters must name a mode, since the fallback, index 0, is IF and fits only
    // triggers and bools.
    if (!c.contains("mode") && numeric) {
      r_.Error(modePath, std::string("missing (GREATER, LESS, EQUALS or NOT_EQUAL for a ") + kTypeNames[static_cast<int>(p.type)] +
                             " parameter)");
      return false;
    }
    if (!r_.Choice(c, "mode", path, {"IF", "IF_NOT", "GREATER", "LESS", "EQUALS", "NOT_EQUAL"}, mode, false))
      return false;
    // Another cast by position: the mode list above must match the order of AnimatorConditionMode.
    out.mode = static_cast<AnimatorConditionMode>(mode);
    const bool numericMode = out.mode != AnimatorConditionMode::IF && out.mode != AnimatorConditionMode::IF_NOT;
    // A TRIGGER takes IF alone, a BOOL takes IF or IF_NOT, and FLOAT and INT take the four
    // comparisons. An INT parameter with mode IF therefore ends in the error below.
    const bool fits = p.type == AnimatorParameterType::TRIGGER ? out.mode == AnimatorConditionMode::IF
                      : p.type == AnimatorParameterType::BOOL  ? !numericMode
                                                               : numericMode;
    if (!fits) {
      const char* allowed = p.type == AnimatorParameterType::TRIGGER ? "IF"
                            : p.type == AnimatorParameterType::BOOL  ? "IF or IF_NOT"
                                                                     : "GREATER, LESS, EQUALS or NOT_EQUAL";
      r_.Error(modePath, std::string("a ") + kTypeNames[static_cast<int>(p.type)] + " parameter takes " + allowed);
      return false;
    }
    if (!numericMode) {
      if (c.contains("value")) r_.Error(JsonReader::Field(path, "value"), "only numeric conditions have a value");
      return true;
    }
    // An INT threshold is kept as an integer in its own field, so it is compared without rounding
    // through float. The value is required for both types.
    if (p.type == AnimatorParameterType::INT) return r_.Int(c, "value", path, out.intThreshold, true);
    return r_.Float(c, "value", path, out.threshold, true);
  }

  // Unlike the controller's public lookup, this one records an error at `path` when the name is
  // unknown, so callers need only test for -1.
  int FindParameter(const std::string& name, const std::string& path) {
    for (size_t i = 0; i < parameters_.size(); ++i)
      if (parameters_[i].name == name) return static_cast<int>(i);
    r_.Error(path, "no parameter \"" + name + "\"");
    return -1;
  }

  JsonReader& r_;
  std::vector<AnimatorParameter>& parameters_;
  std::vector<AnimatorLayer>& layers_;
  ClipMap clips_;
};

// Keyed by resolved file path. Each entry holds a reference, so a cached controller stays alive
// until ClearCache even when no Animator uses it.
std::unordered_map<std::string, std::shared_ptr<const AnimatorController>>& Cache() {
  static std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> cache;
  return cache;
}

}  // namespace

Result<std::shared_ptr<const AnimatorController>> AnimatorControllers::Parse(const nlohmann::json& json,
                                                                            std::string name) {
  // Copied before `name` is moved from, as the same text serves as the controller's path and as
  // the source given to the JsonReader. This route does not touch the cache.
  std::string source = name;
  return ParseFrom(json, std::move(name), std::move(source));
}

Result<std::shared_ptr<const AnimatorController>> AnimatorControllers::Load(std::string_view path) {
  using R = Result<std::shared_ptr<const AnimatorController>>;
  auto file = Resources::FileOf(path, ".json");
  if (!file) return R::Failure(file.error());
  // Keyed by the file rather than the text passed in, so two spellings that resolve to one file
  // share a controller. Its path() keeps the spelling of the first load.
  const std::string key = file->string();
  if (auto it = Cache().find(key); it != Cache().end()) return it->second;
  auto json = Resources::LoadJson(path);
  if (!json) return R::Failure(json.error());
  auto controller = ParseFrom(**json, std::string(path), key);
  // Only successes are stored, so a file that failed is parsed again on the next Load.
  if (controller) Cache()[key] = *controller;
  return controller;
}

// Animators that already hold a controller keep it alive through their own pointer; later loads
// build a new object.
void AnimatorControllers::ClearCache() { Cache().clear(); }

Result<std::shared_ptr<const AnimatorController>> AnimatorControllers::ParseFrom(const nlohmann::json& json,
                                                                                std::string name, std::string source) {
  using R = Result<std::shared_ptr<const AnimatorController>>;
  JsonReader reader(std::move(source));
  auto controller = std::make_shared<AnimatorController>();
  controller->path_ = std::move(name);
  ControllerReader(reader, controller->parameters_, controller->layers_).Read(json);
  // Checked before the bone pass, so that pass sees only controllers that were read without an
  // error.
  if (!reader.ok()) return R::Failure(reader.Message());

  // One bone per distinct path; each state learns which bone each of its clip's tracks drives.
  auto& bones = controller->bones_;
  // Bones are numbered in order of first appearance across all layers. If one clip keys the
  // position of "Body" and another its rotation, they share a single bone with both channels set.
  for (AnimatorLayer& layer : controller->layers_)
    for (AnimatorState& state : layer.states) {
      // A state without a clip keeps an empty trackBones.
      if (!state.clip) continue;
      for (const AnimationTrack& track : state.clip->tracks) {
        size_t bone = 0;
        while (bone < bones.size() && bones[bone].path != track.path) ++bone;
        if (bone == bones.size()) bones.push_back(AnimatorBone{track.path, 0});
        if (!track.position.empty()) bones[bone].channels |= CHANNEL_POSITION;
        if (!track.rotation.empty()) bones[bone].channels |= CHANNEL_ROTATION;
        if (!track.scale.empty()) bones[bone].channels |= CHANNEL_SCALE;
        // Pushed once per track, even one without keys, so trackBones[i] stays matched to
        // tracks[i]. If "" is bone 0 and "Body/ArmL" bone 1, a clip that keys only the arm gets
        // {1}.
        state.trackBones.push_back(static_cast<int>(bone));
      }
    }
  return std::shared_ptr<const AnimatorController>(std::move(controller));
}

// ---- field codec ------------------------------------------------------------------------

bool FieldCodec<std::shared_ptr<const AnimatorController>>::Read(std::shared_ptr<const AnimatorController>& value,
                                                                 const Json& json, ReadContext& context) {
  // Null clears the field and counts as success. On the error paths below, `value` keeps what it
  // held before.
  if (json.is_null()) {
    value.reset();
    return true;
  }
  if (!json.is_string()) {
    context.Error(std::string("expected the path of an animator controller, found ") + JsonTypeName(json));
    return false;
  }
  auto loaded = AnimatorControllers::Load(json.get<std::string>());
  if (!loaded) {
    context.Error(loaded.error());
    return false;
  }
  value = *loaded;
  return true;
}

Json FieldCodec<std::shared_ptr<const AnimatorController>>::Write(const std::shared_ptr<const AnimatorController>& value,
                                                                  WriteContext&) {
  // No controller is written as null, which Read turns back into an empty pointer. Otherwise only
  // the path is saved, so a controller made by Parse reads back only if its name is also a
  // loadable path.
  if (!value) return nullptr;
  return value->path();
}

}  // namespace engine
