// LoadErrors: the errors of one content load, each naming the file and the field path
// ("content/Levels/Level 3.json: objects[0](Level).components[1](EnemyController).speed:
// expected a number, found a string"). A load collects them all, up to a cap, so a designer
// fixes a file in one pass instead of one error at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace engine {

class LoadErrors {
 public:
  /// Beyond this many, errors are only counted.
  static constexpr size_t kMaxErrors = 40;

  /// `where` is "file" or "file: field.path"; the same message twice is kept once (a broken
  /// prefab used by ten instances reports its faults once).
  void Add(std::string_view where, std::string_view message);
  /// A message that names its file already.
  void AddLine(std::string line);
  bool empty() const { return count_ == 0; }
  size_t count() const { return count_; }
  /// One error per line, with "... and N more" when the cap was reached.
  std::string Join() const;

 private:
  std::vector<std::string> messages_;
  std::unordered_set<std::string> seen_;
  size_t count_ = 0;
};

/// "; did you mean \"speed\"?" when one of `known` is a likely typo of `word`, else "".
std::string SuggestName(std::string_view word, const std::vector<std::string_view>& known);

}  // namespace engine
