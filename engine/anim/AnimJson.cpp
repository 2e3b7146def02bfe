/*
 * Pulls typed values out of parsed JSON and turns each mismatch into a line in a shared error list
 * instead of throwing. A loader checks a container with Object or Array, reads its members with
 * the typed readers, and finally asks ok() and Message(). The path arguments serve the messages,
 * while the lookup itself uses the JSON value and key passed in. Because reading goes on after an
 * error, a true result from one call does not mean the whole file is good.
 */
#include "engine/anim/AnimJson.h"

#include "engine/content/Reflect.h"

namespace engine::anim_detail {

const char* TypeName(const Json& j) { return JsonTypeName(j); }

void JsonReader::Error(std::string_view path, std::string_view message) {
  std::string line = file_;
  line += ": ";
  if (!path.empty()) {
    line += path;
    line += ": ";
  }
  line += message;
  errors_.push_back(std::move(line));
}

// Lines are joined without a trailing newline; with no errors the result is empty.
std::string JsonReader::Message() const {
  std::string out;
  for (const std::string& e : errors_) {
    if (!out.empty()) out += '\n';
    out += e;
  }
  return out;
}

// Field("", "states") gives "states" with no leading dot, and Field("states[3]", "to") gives
// "states[3].to".
std::string JsonReader::Field(const std::string& path, std::string_view key) {
  if (path.empty()) return std::string(key);
  return path + "." + std::string(key);
}

std::string JsonReader::Index(const std::string& path, size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

bool JsonReader::Object(const Json& j, const std::string& path, std::initializer_list<std::string_view> known) {
  if (!j.is_object()) {
    Error(path, std::string("expected an object, found ") + TypeName(j));
    return false;
  }
  // An unknown key is recorded but does not fail the call, so the caller can still read the known
  // fields; ok() turns false all the same.
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool found = false;
    for (std::string_view k : known) found = found || k == it.key();
    if (!found) Error(Field(path, it.key()), "unknown field");
  }
  return true;
}

bool JsonReader::Array(const Json& j, const std::string& path) {
  if (j.is_array()) return true;
  Error(path, std::string("expected an array, found ") + TypeName(j));
  return false;
}

namespace {
// Null means the key is absent or obj is not an object. A key holding JSON null is present, so it
// fails the type checks below even when optional. The pointer refers into obj and lives no longer
// than it.
const Json* Member(const Json& obj, std::string_view key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  return it == obj.end() ? nullptr : &*it;
}
}  // namespace

bool JsonReader::String(const Json& obj, std::string_view key, const std::string& path, std::string& out,
                        bool required) {
  const Json* v = Member(obj, key);
  if (!v) {
    if (required) Error(Field(path, key), "missing (expected a string)");
    // True for an absent optional key, so the result does not tell whether out was set; callers
    // put the default in out beforehand.
    return !required;
  }
  if (!v->is_string()) {
    Error(Field(path, key), std::string("expected a string, found ") + TypeName(*v));
    return false;
  }
  out = v->get<std::string>();
  return true;
}

bool JsonReader::Float(const Json& obj, std::string_view key, const std::string& path, float& out, bool required) {
  const Json* v = Member(obj, key);
  if (!v) {
    if (required) Error(Field(path, key), "missing (expected a number)");
    return !required;
  }
  // Whole numbers pass too: 2 reads as 2.0f.
  if (!v->is_number()) {
    Error(Field(path, key), std::string("expected a number, found ") + TypeName(*v));
    return false;
  }
  out = v->get<float>();
  return true;
}

bool JsonReader::Int(const Json& obj, std::string_view key, const std::string& path, int& out, bool required) {
  const Json* v = Member(obj, key);
  if (!v) {
    if (required) Error(Field(path, key), "missing (expected a whole number)");
    return !required;
  }
  // Goes by how the number is written: 3 passes, 3.0 is refused.
  if (!v->is_number_integer()) {
    Error(Field(path, key), std::string("expected a whole number, found ") + TypeName(*v));
    return false;
  }
  out = v->get<int>();
  return true;
}

bool JsonReader::Bool(const Json& obj, std::string_view key, const std::string& path, bool& out, bool required) {
  const Json* v = Member(obj, key);
  if (!v) {
    if (required) Error(Field(path, key), "missing (expected true or false)");
    return !required;
  }
  if (!v->is_boolean()) {
    Error(Field(path, key), std::string("expected true or false, found ") + TypeName(*v));
    return false;
  }
  out = v->get<bool>();
  return true;
}

// The result is a position, so names must be listed in the order of the values the caller maps it
// to: with {"a", "b", "c"}, "c" gives 2. Matching is exact, including case.
bool JsonReader::Choice(const Json& obj, std::string_view key, const std::string& path,
                        std::initializer_list<std::string_view> names, int& out, bool required) {
  std::string known;
  for (std::string_view n : names) {
    if (!known.empty()) known += ", ";
    known += n;
  }
  const Json* v = Member(obj, key);
  if (!v) {
    if (required) Error(Field(path, key), "missing (one of " + known + ")");
    return !required;
  }
  if (v->is_string()) {
    const std::string s = v->get<std::string>();
    int i = 0;
    for (std::string_view n : names) {
      if (n == s) {
        out = i;
        return true;
      }
      ++i;
    }
    Error(Field(path, key), "\"" + s + "\" is not one of " + known);
    return false;
  }
  // A number is refused even if it would be a valid index.
  Error(Field(path, key), std::string("expected one of ") + known + ", found " + TypeName(*v));
  return false;
}

// Takes the value itself, not an object and key, so looking it up and handling its absence is left
// to the caller.
bool JsonReader::Vec3(const Json& j, const std::string& path, glm::vec3& out) {
  if (!j.is_array() || j.size() != 3) {
    Error(path, std::string("expected an array of 3 numbers, found ") + TypeName(j) +
                    (j.is_array() ? " of " + std::to_string(j.size()) : std::string()));
    return false;
  }
  for (size_t i = 0; i < 3; ++i) {
    if (!j[i].is_number()) {
      Error(Index(path, i), std::string("expected a number, found ") + TypeName(j[i]));
      return false;
    }
    // Components are stored as they pass: [1, "x", 3] sets out.x to 1, then fails at index 1 with
    // y and z unchanged.
    out[static_cast<int>(i)] = j[i].get<float>();
  }
  return true;
}

}  // namespace engine::anim_detail
