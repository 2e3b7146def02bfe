/*
 * Turns clip JSON into AnimationClip objects and samples their keys at a given time. Load looks
 * for the file in a cache and, on a miss, passes its JSON to Parse, which runs ReadClip and hands
 * out the clip only if the reader gathered no errors. The costly work is done while reading: keys
 * are checked for range and order, rotations become quaternions, and PrepareArcs stores the slerp
 * terms. Sampling is then a binary search and one blend, and it relies on the key order that
 * reading enforced.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/anim/AnimationClipReader.h"
#include "engine/content/Resources.h"
#include "engine/core/Transform.h"

namespace engine {

float AnimationClip::LocalTime(double seconds, bool looping) const {
  if (!looping) return static_cast<float>(std::clamp(seconds, 0.0, static_cast<double>(length)));
  double t = std::fmod(seconds, static_cast<double>(length));
  // fmod keeps the sign of its first argument, so playing backwards gives a negative rest: -0.5 in
  // a 2 second clip becomes 1.5.
  if (t < 0.0) t += length;
  return static_cast<float>(t);
}

namespace {

// The index of the first key after `t`; keys are in time order.
template <class Key>
size_t UpperKey(const std::vector<Key>& keys, float t) {
  // A key exactly at `t` counts as already reached. With keys at 0, 1, 1 and 2 and t = 1 the
  // result is 3, so the later of two keys at one time wins.
  return static_cast<size_t>(std::upper_bound(keys.begin(), keys.end(), t,
                                              [](float time, const Key& k) { return time < k.time; }) -
                             keys.begin());
}

// Finds the keys on both sides of `t` and how far `t` lies between them. False means one key is
// the whole answer and `from` equals `to`. Keys at 0, 1 and 3 with t = 2 give from 1, to 2 and
// fraction 0.5. An empty list also ends in index 0, so callers must pass at least one key.
template <class Key>
bool Bracket(const std::vector<Key>& keys, float t, AnimationInterpolation interpolation, size_t& from,
             size_t& to, float& fraction) {
  const size_t upper = UpperKey(keys, t);
  if (upper == 0 || upper == keys.size() || interpolation == AnimationInterpolation::STEP) {
    // Before the first key that key is held. Otherwise the last key reached is held, which serves
    // both STEP and times past the end.
    from = to = upper == 0 ? 0 : upper - 1;
    fraction = 0.0f;
    return false;
  }
  from = upper - 1;
  to = upper;
  const float span = keys[to].time - keys[from].time;
  // In ordered keys the span is above 0 because from.time <= t < to.time. The guard keeps a list
  // that breaks this order from dividing by 0.
  fraction = span > 0.0f ? (t - keys[from].time) / span : 1.0f;
  return true;
}

}  // namespace

glm::vec3 SampleKeys(const std::vector<VectorKey>& keys, float t, AnimationInterpolation interpolation) {
  size_t a = 0, b = 0;
  float f = 0.0f;
  if (!Bracket(keys, t, interpolation, a, b, f)) return keys[a].value;
  return glm::mix(keys[a].value, keys[b].value, f);
}

// The stored arc of key `a` already describes the way to key `b`, so `b` itself is read only in
// the fallback at the end. Changing a key's value after PrepareArcs leaves the arc before it and
// the arc after it out of date.
glm::quat SampleKeys(const std::vector<RotationKey>& keys, float t, AnimationInterpolation interpolation) {
  size_t a = 0, b = 0;
  float f = 0.0f;
  if (!Bracket(keys, t, interpolation, a, b, f)) return keys[a].value;
  const RotationKey& k = keys[a];
  // glm::slerp's two branches with its per-arc terms taken from the key.
  const glm::quat& x = k.value;
  const glm::quat& z = k.arcEnd;
  switch (k.arc) {
    // A plain blend of the four numbers for ends that nearly coincide. The result is not
    // normalised here.
    case RotationKey::Arc::MIX:
      return glm::quat(glm::mix(x.w, z.w, f), glm::mix(x.x, z.x, f), glm::mix(x.y, z.y, f), glm::mix(x.z, z.z, f));
    case RotationKey::Arc::SLERP:
      // At f = 0 the second term vanishes and the first is arcSin * x / arcSin, which is x. At f =
      // 1 it is arcEnd in the same way.
      return (std::sin((1.0f - f) * k.arcAngle) * x + std::sin(f * k.arcAngle) * z) / k.arcSin;
    // Keys that never went through PrepareArcs still sample correctly, only with the full slerp
    // each time.
    case RotationKey::Arc::UNPREPARED:
      break;
  }
  return glm::slerp(keys[a].value, keys[b].value, f);
}

// Reads each neighbour's value, so it must run once all values are final. The last key has no
// neighbour and stays as it was. Writing the test as i + 1 < size also keeps an empty list from
// wrapping size - 1 around.
void PrepareArcs(std::vector<RotationKey>& keys) {
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    RotationKey& k = keys[i];
    // The same steps as glm::slerp up to the point where the fraction comes in.
    k.arcEnd = keys[i + 1].value;
    float cosTheta = glm::dot(k.value, k.arcEnd);
    // q and -q are the same rotation, and a negative dot product means the straight path between
    // them is the long one. Only the arc's copy is negated; the next key keeps its value.
    if (cosTheta < 0.0f) {
      k.arcEnd = -k.arcEnd;
      cosTheta = -cosTheta;
    }
    // Close to 1 the angle and its sine approach 0, and the slerp formula would divide by that
    // sine.
    if (cosTheta > 1.0f - glm::epsilon<float>()) {
      k.arc = RotationKey::Arc::MIX;
    } else {
      k.arc = RotationKey::Arc::SLERP;
      k.arcAngle = std::acos(cosTheta);
      k.arcSin = std::sin(k.arcAngle);
    }
  }
}

namespace anim_detail {
namespace {

constexpr float kTimeSlack = 1e-4f;  // seconds: keys written at "length" may round a little over

// A key is [time, x, y, z] or {"time": t, "value": [x, y, z]}.
bool ReadKey(const Json& j, const std::string& path, JsonReader& r, float& time, glm::vec3& value) {
  if (j.is_array()) {
    if (j.size() != 4) {
      r.Error(path, "expected [time, x, y, z] (4 numbers), found an array of " + std::to_string(j.size()));
      return false;
    }
    for (size_t i = 0; i < 4; ++i)
      if (!j[i].is_number()) {
        r.Error(JsonReader::Index(path, i), std::string("expected a number, found ") + TypeName(j[i]));
        return false;
      }
    time = j[0].get<float>();
    value = {j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
    return true;
  }
  if (!j.is_object()) {
    r.Error(path, std::string("expected [time, x, y, z] or {\"time\", \"value\"}, found ") + TypeName(j));
    return false;
  }
  if (!r.Object(j, path, {"time", "value"})) return false;
  // Kept instead of returned at once, so a bad time and a bad value in the same key are both
  // reported.
  bool ok = r.Float(j, "time", path, time, true);
  auto v = j.find("value");
  if (v == j.end()) {
    r.Error(JsonReader::Field(path, "value"), "missing (expected [x, y, z])");
    return false;
  }
  return r.Vec3(*v, JsonReader::Field(path, "value"), value) && ok;
}

// Appends the good keys of one channel to `out`. A channel that is absent is fine, but one with an
// empty array is an error. A bad key is reported and skipped so that one run can list several
// mistakes. `convert` turns the three numbers into the key's own value type.
template <class Key, class Convert>
void ReadKeys(const Json& track, std::string_view channel, const std::string& trackPath, float length,
              JsonReader& r, std::vector<Key>& out, Convert convert) {
  auto it = track.find(channel);
  if (it == track.end()) return;
  const std::string path = JsonReader::Field(trackPath, channel);
  if (!r.Array(*it, path)) return;
  if (it->empty()) r.Error(path, "has no keys");
  // Starts below 0 so a first key at 0 passes. It moves only on accepted keys: in 0, 1, 0.5, 0.8
  // both 0.5 and 0.8 are reported against 1. Equal times are allowed and make the value jump.
  float previous = -1.0f;
  for (size_t i = 0; i < it->size(); ++i) {
    const std::string keyPath = JsonReader::Index(path, i);
    float time = 0.0f;
    glm::vec3 value{0.0f};
    if (!ReadKey((*it)[i], keyPath, r, time, value)) continue;
    if (time < 0.0f || time > length + kTimeSlack) {
      r.Error(keyPath, "time " + std::to_string(time) + " is outside the clip (0 to " + std::to_string(length) + " s)");
      continue;
    }
    if (time < previous) {
      r.Error(keyPath, "keys must be in time order (" + std::to_string(time) + " comes after " +
                           std::to_string(previous) + ")");
      continue;
    }
    previous = time;
    out.push_back(Key{time, convert(value)});
  }
}

}  // namespace

// Carries on after most errors, so `out` may be half filled when it returns. The caller has to ask
// the reader whether all went well before using the clip.
void ReadClip(const Json& j, const std::string& path, JsonReader& r, AnimationClip& out) {
  if (!r.Object(j, path, {"name", "length", "loop", "tracks", "events"})) return;
  r.String(j, "name", path, out.name, false);
  if (r.Float(j, "length", path, out.length, true) && !(out.length > 0.0f))
    r.Error(JsonReader::Field(path, "length"), "must be more than 0 seconds");
  r.Bool(j, "loop", path, out.loop, false);
  // An unusable length becomes 0 for the checks below, which keeps the bounds of the later
  // std::clamp in order.
  const float length = out.length > 0.0f ? out.length : 0.0f;

  if (auto tracks = j.find("tracks"); tracks != j.end()) {
    const std::string tracksPath = JsonReader::Field(path, "tracks");
    if (r.Array(*tracks, tracksPath)) {
      for (size_t i = 0; i < tracks->size(); ++i) {
        const Json& t = (*tracks)[i];
        const std::string trackPath = JsonReader::Index(tracksPath, i);
        if (!r.Object(t, trackPath, {"path", "interpolation", "position", "rotation", "scale"})) continue;
        AnimationTrack track;
        r.String(t, "path", trackPath, track.path, true);
        // The position in the list of names is cast straight to the enum, so both must keep the
        // same order. Index 0, LINEAR, is the default.
        int interpolation = 0;
        r.Choice(t, "interpolation", trackPath, {"LINEAR", "STEP"}, interpolation, false);
        track.interpolation = static_cast<AnimationInterpolation>(interpolation);
        ReadKeys(t, "position", trackPath, length, r, track.position, [](const glm::vec3& v) { return v; });
        ReadKeys(t, "rotation", trackPath, length, r, track.rotation, [](const glm::vec3& v) { return EulerToQuat(v); });
        ReadKeys(t, "scale", trackPath, length, r, track.scale, [](const glm::vec3& v) { return v; });
        // Neighbouring keys in one hemisphere, so mixing key values never takes the long way.
        for (size_t k = 1; k < track.rotation.size(); ++k)
          if (glm::dot(track.rotation[k - 1].value, track.rotation[k].value) < 0.0f)
            track.rotation[k].value = -track.rotation[k].value;
        // Has to follow the sign flips above, because each arc is built from the neighbour's final
        // value.
        PrepareArcs(track.rotation);
        // Asks for presence, not for keys, so an empty array gets only the "has no keys" error.
        if (!t.contains("position") && !t.contains("rotation") && !t.contains("scale"))
          r.Error(trackPath, "animates nothing (give position, rotation or scale keys)");
        for (const AnimationTrack& other : out.tracks)
          if (other.path == track.path)
            r.Error(JsonReader::Field(trackPath, "path"), "bone \"" + track.path + "\" already has a track in this clip");
        out.tracks.push_back(std::move(track));
      }
    }
  }

  if (auto events = j.find("events"); events != j.end()) {
    const std::string eventsPath = JsonReader::Field(path, "events");
    if (r.Array(*events, eventsPath)) {
      for (size_t i = 0; i < events->size(); ++i) {
        const std::string eventPath = JsonReader::Index(eventsPath, i);
        const Json& e = (*events)[i];
        if (!r.Object(e, eventPath, {"time", "function"})) continue;
        AnimationEvent event;
        // Remembered so that an unreadable time is not reported a second time as out of range.
        const bool timeOk = r.Float(e, "time", eventPath, event.time, true);
        if (r.String(e, "function", eventPath, event.function, true) && event.function.empty())
          r.Error(JsonReader::Field(eventPath, "function"), "is empty");
        if (timeOk && (event.time < 0.0f || event.time > length + kTimeSlack))
          r.Error(JsonReader::Field(eventPath, "time"),
                  std::to_string(event.time) + " is outside the clip (0 to " + std::to_string(length) + " s)");
        // An event written slightly past the end comes back to it: 1.00005 in a 1 second clip
        // becomes 1.0.
        event.time = std::clamp(event.time, 0.0f, length);
        out.events.push_back(std::move(event));
      }
      // Stable, so events at the same time keep the order they were written in, which is also the
      // order in which they fire.
      std::stable_sort(out.events.begin(), out.events.end(),
                       [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
  }
}

}  // namespace anim_detail

namespace {

// Built on first use, so it does not depend on the order in which static objects are initialised.
std::unordered_map<std::string, std::shared_ptr<const AnimationClip>>& Cache() {
  static std::unordered_map<std::string, std::shared_ptr<const AnimationClip>> cache;
  return cache;
}

// "Anim/Clips/HeroRun" gives "HeroRun"; a path without a slash is returned whole.
std::string LastSegment(std::string_view path) {
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

Result<std::shared_ptr<const AnimationClip>> AnimationClips::Parse(const nlohmann::json& json, std::string name,
                                                                  std::string source) {
  using R = Result<std::shared_ptr<const AnimationClip>>;
  anim_detail::JsonReader reader(std::move(source));
  auto clip = std::make_shared<AnimationClip>();
  // Set before ReadClip, which can replace it with the "name" from the JSON.
  clip->name = std::move(name);
  anim_detail::ReadClip(json, "", reader, *clip);
  if (!reader.ok()) return R::Failure(reader.Message());
  return std::shared_ptr<const AnimationClip>(std::move(clip));
}

// Failures are not put in the cache, so the next call for that path tries again.
Result<std::shared_ptr<const AnimationClip>> AnimationClips::Load(std::string_view path) {
  using R = Result<std::shared_ptr<const AnimationClip>>;
  auto file = Resources::FileOf(path, ".json");
  if (!file) return R::Failure(file.error());
  // Keyed by the file, so a test or tool that moves the content root never sees stale clips.
  const std::string key = file->string();
  if (auto it = Cache().find(key); it != Cache().end()) return it->second;
  auto json = Resources::LoadJson(path);
  if (!json) return R::Failure(json.error());
  auto parsed = Parse(**json, LastSegment(path), key);
  if (!parsed) return parsed;
  // Parse hands out a const clip, so the path is set on a copy, and that copy is what the cache
  // and all later callers share.
  auto clip = std::make_shared<AnimationClip>(**parsed);
  clip->path = std::string(path);
  Cache()[key] = clip;
  return std::shared_ptr<const AnimationClip>(std::move(clip));
}

// Clips still held elsewhere stay alive through their shared pointers. A later Load builds a new
// object, so old and new pointers differ.
void AnimationClips::ClearCache() { Cache().clear(); }

}  // namespace engine
