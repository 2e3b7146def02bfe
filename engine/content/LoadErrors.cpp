/*
 * Collects load errors as finished lines without repeats, and finds the known name closest to a
 * misspelled one. Add builds a line and hands it to AddLine, so both go through the same filter.
 * SuggestName returns text made to be appended to such a message.
 */
#include "engine/content/LoadErrors.h"

#include <algorithm>
#include <cctype>

namespace engine {

void LoadErrors::Add(std::string_view where, std::string_view message) {
  std::string line;
  line.reserve(where.size() + message.size() + 2);
  line.append(where).append(": ").append(message);
  AddLine(std::move(line));
}

void LoadErrors::AddLine(std::string line) {
  // seen_ also remembers lines beyond the cap, so a repeat is not counted there either.
  if (!seen_.insert(line).second) return;
  ++count_;
  if (messages_.size() < kMaxErrors) messages_.push_back(std::move(line));
}

std::string LoadErrors::Join() const {
  std::string out;
  for (const std::string& m : messages_) {
    if (!out.empty()) out += '\n';
    out += m;
  }
  if (count_ > messages_.size()) out += "\n... and " + std::to_string(count_ - messages_.size()) + " more errors";
  return out;
}

namespace {

// Case-insensitive edit distance; names are short, so the quadratic table is fine.
size_t Distance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // One row stands in for the whole table: diagonal keeps the value that the previous step
    // overwrote.
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                        std::tolower(static_cast<unsigned char>(b[j - 1]));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string SuggestName(std::string_view word, const std::vector<std::string_view>& known) {
  std::string_view best;
  // Allows two edits, or a quarter of the word if that is more: 12 letters allow 3. Among equals
  // the first known name wins.
  size_t bestDistance = std::max<size_t>(2, word.size() / 4) + 1;
  for (std::string_view k : known) {
    const size_t d = Distance(word, k);
    if (d < bestDistance) {
      bestDistance = d;
      best = k;
    }
  }
  if (best.empty()) return {};
  return "; did you mean \"" + std::string(best) + "\"?";
}

}  // namespace engine
