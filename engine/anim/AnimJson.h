// AnimJson: the small JSON reader the clip and controller loaders share. It collects every
// error with the file and the field path ("states[3].transitions[0].to: no state \"Jump\"")
// so one load reports all mistakes of a file at once. Internal to engine/anim.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace engine::anim_detail {

using Json = nlohmann::json;

class JsonReader {
 public:
  explicit JsonReader(std::string file) : file_(std::move(file)) {}

  /// Records "file: path: message" (or "file: message" at the top of the file).
  void Error(std::string_view path, std::string_view message);
  bool ok() const { return errors_.empty(); }
  /// Every error, one a line.
  std::string Message() const;
  const std::string& file() const { return file_; }

  static std::string Field(const std::string& path, std::string_view key);
  static std::string Index(const std::string& path, size_t index);

  /// False (with an error) unless `j` is an object; then flags every key not in `known`.
  bool Object(const Json& j, const std::string& path, std::initializer_list<std::string_view> known);
  /// False (with an error) unless `j` is an array.
  bool Array(const Json& j, const std::string& path);

  // Each reader leaves `out` untouched when the key is absent; `required` makes that an error.
  // They return false only on a present-but-wrong value or a missing required one.
  bool String(const Json& obj, std::string_view key, const std::string& path, std::string& out, bool required);
  bool Float(const Json& obj, std::string_view key, const std::string& path, float& out, bool required);
  bool Int(const Json& obj, std::string_view key, const std::string& path, int& out, bool required);
  bool Bool(const Json& obj, std::string_view key, const std::string& path, bool& out, bool required);
  /// An enum written by name: `out` gets the index of the matching name in `names`.
  bool Choice(const Json& obj, std::string_view key, const std::string& path,
              std::initializer_list<std::string_view> names, int& out, bool required);
  bool Vec3(const Json& j, const std::string& path, glm::vec3& out);

 private:
  std::string file_;
  std::vector<std::string> errors_;
};

const char* TypeName(const Json& j);

}  // namespace engine::anim_detail
