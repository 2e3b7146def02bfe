/*
 * Reads JSON text in one forward pass and builds the nlohmann document directly, returning nothing
 * once the text leaves the subset handled here. A single cursor moves through the text; Value
 * looks at one character and hands over to the object, array, string, literal or number step, and
 * objects and arrays call Value again one level deeper. A step that fails returns false with the
 * cursor and its output half done, so each caller passes the false straight up and ParsePlainJson
 * drops the partial document.
 */
#include "engine/content/JsonText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

using Json = nlohmann::json;

// Deeper nesting than any content file has; nlohmann gets the rest.
constexpr int kMaxDepth = 256;

// One reader serves one text: after a failure at_ stands mid-text and pending_ may still hold
// elements, and nothing resets them. The text is not copied, so it must outlive the reader.
class PlainReader {
 public:
  explicit PlainReader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

  bool Document(Json& out) {
    SkipSpace();
    if (!Value(out, 0)) return false;
    SkipSpace();
    // Anything but white space after the value fails the read, so "{} x" is refused.
    return at_ == end_;
  }

 private:
  // The white space JSON allows between tokens.
  void SkipSpace() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
  }

  // The length is compared first so the view cannot reach past end_. On a mismatch at_ stays where
  // it was.
  bool Literal(std::string_view word) {
    if (static_cast<size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  bool Value(Json& out, int depth) {
    if (at_ == end_) return false;
    switch (*at_) {
      case '{': return Object(out, depth + 1);
      case '[': return Array(out, depth + 1);
      case '"': {
        std::string s;
        if (!String(s)) return false;
        out = std::move(s);
        return true;
      }
      case 't':
        if (!Literal("true")) return false;
        out = true;
        return true;
      case 'f':
        if (!Literal("false")) return false;
        out = false;
        return true;
      case 'n':
        if (!Literal("null")) return false;
        out = nullptr;
        return true;
      default: return Number(out);
    }
  }

  bool Object(Json& out, int depth) {
    // The outermost container has depth 1, so 256 levels are read and the 257th fails. This bounds
    // the recursion through Value.
    if (depth > kMaxDepth) return false;
    ++at_;  // '{'
    out = Json(Json::value_t::object);
    auto& members = out.get_ref<Json::object_t&>();
    SkipSpace();
    if (at_ != end_ && *at_ == '}') {
      ++at_;
      return true;
    }
    for (;;) {
      SkipSpace();
      if (at_ == end_ || *at_ != '"') return false;
      std::string key;
      if (!String(key)) return false;
      SkipSpace();
      if (at_ == end_ || *at_ != ':') return false;
      ++at_;
      SkipSpace();
      // When the key exists, try_emplace leaves its arguments unmoved, so value can still go into
      // the old entry below: {"a":1,"a":2} ends with a = 2.
      Json value;
      if (!Value(value, depth)) return false;
      // A repeated key keeps its last value, as with nlohmann.
      if (auto [it, added] = members.try_emplace(std::move(key), std::move(value)); !added) it->second = std::move(value);
      SkipSpace();
      if (at_ == end_) return false;
      if (*at_ == '}') {
        ++at_;
        return true;
      }
      if (*at_ != ',') return false;
      // The loop now demands another quoted key, which is what rejects a trailing comma as in
      // {"a":1,}.
      ++at_;
    }
  }

  bool Array(Json& out, int depth) {
    if (depth > kMaxDepth) return false;
    ++at_;  // '['
    out = Json(Json::value_t::array);
    SkipSpace();
    if (at_ != end_ && *at_ == ']') {
      ++at_;
      return true;
    }
    // Elements wait on one stack shared by every array being read (nested ones above), so an
    // array's storage is allocated once at its final size instead of growing as it is read.
    const size_t first = pending_.size();
    for (;;) {
      SkipSpace();
      // Read into a local first: a nested array pushes onto pending_ during Value and may
      // reallocate it, so a reference into the stack would dangle.
      Json element;
      if (!Value(element, depth)) return false;
      pending_.push_back(std::move(element));
      SkipSpace();
      if (at_ == end_) return false;
      if (*at_ == ']') {
        ++at_;
        auto& elements = out.get_ref<Json::array_t&>();
        // For [1,[2,3]] the inner array starts at first = 1, takes 2 and 3 off the top, and
        // shrinks the stack back to the lone 1 before it is pushed itself as the outer array's
        // second element.
        elements.reserve(pending_.size() - first);
        for (size_t i = first; i < pending_.size(); ++i) elements.push_back(std::move(pending_[i]));
        pending_.resize(first);
        return true;
      }
      if (*at_ != ',') return false;
      ++at_;
    }
  }

  // Printable ASCII with the simple escapes; anything else is left to nlohmann.
  bool String(std::string& out) {
    ++at_;  // '"'
    // run marks the start of the characters not copied yet; plain stretches are appended in one
    // piece at the next escape or the closing quote.
    const char* run = at_;
    for (;;) {
      if (at_ == end_) return false;
      const auto c = static_cast<unsigned char>(*at_);
      if (c == '"') {
        out.append(run, at_);
        ++at_;
        return true;
      }
      if (c < 0x20 || c >= 0x80) return false;
      if (c != '\\') {
        ++at_;
        continue;
      }
      out.append(run, at_);
      if (++at_ == end_) return false;
      switch (*at_) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u':
          if (!Unicode(out)) return false;
          // Unicode has already moved past the digits, so the step forward below would swallow one
          // character too many.
          run = at_;
          continue;
        default: return false;
      }
      run = ++at_;
    }
  }

  // Four hex digits after "\u"; at_ is on the 'u' and moves past the digits.
  bool Hex4(unsigned& code) {
    // Five characters: the 'u' and its four digits.
    if (end_ - at_ < 5) return false;
    code = 0;
    for (int i = 1; i <= 4; ++i) {
      const char h = at_[i];
      code <<= 4;
      if (h >= '0' && h <= '9') code |= static_cast<unsigned>(h - '0');
      else if (h >= 'a' && h <= 'f') code |= static_cast<unsigned>(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F') code |= static_cast<unsigned>(h - 'A' + 10);
      else return false;
    }
    at_ += 5;
    return true;
  }

  // A \u escape (a surrogate pair for code points above U+FFFF) written out as UTF-8, as
  // nlohmann does; a lone surrogate is an error.
  bool Unicode(std::string& out) {
    unsigned code = 0;
    if (!Hex4(code)) return false;
    if (code >= 0xDC00 && code <= 0xDFFF) return false;
    if (code >= 0xD800 && code <= 0xDBFF) {
      if (end_ - at_ < 2 || at_[0] != '\\' || at_[1] != 'u') return false;
      // Step from the backslash onto the 'u', where Hex4 expects to start.
      ++at_;
      unsigned low = 0;
      if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
      // Each half carries 10 bits: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      // U+00E9 becomes C3 A9: the upper bits 3 go into the lead byte and the low six bits, 0x29,
      // into the second.
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return true;
  }

  static bool Digit(char c) { return c >= '0' && c <= '9'; }

  // JSON's number grammar; whole numbers become signed (with '-') or unsigned integers and the
  // rest doubles, as nlohmann stores them.
  bool Number(Json& out) {
    const char* start = at_;
    const bool negative = *at_ == '-';
    if (negative) ++at_;
    // Value sends every character that starts no other value here, so this is also where a stray
    // letter fails.
    if (at_ == end_ || !Digit(*at_)) return false;
    if (*at_ == '0') {
      // A leading zero stands alone: "012" stops after the 0, and the caller then fails on the 1.
      ++at_;
    } else {
      while (at_ != end_ && Digit(*at_)) ++at_;
    }
    bool whole = true;
    if (at_ != end_ && *at_ == '.') {
      whole = false;
      ++at_;
      if (at_ == end_ || !Digit(*at_)) return false;
      while (at_ != end_ && Digit(*at_)) ++at_;
    }
    if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
      whole = false;
      ++at_;
      if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
      if (at_ == end_ || !Digit(*at_)) return false;
      while (at_ != end_ && Digit(*at_)) ++at_;
    }
    // The sign decides the stored type: -5 is kept as a signed integer and 5 as an unsigned one,
    // which reaches 18446744073709551615.
    if (whole && negative) {
      std::int64_t n = 0;
      const auto [ptr, ec] = std::from_chars(start, at_, n);
      if (ec != std::errc() || ptr != at_) return false;
      out = n;
    } else if (whole) {
      std::uint64_t n = 0;
      const auto [ptr, ec] = std::from_chars(start, at_, n);
      if (ec != std::errc() || ptr != at_) return false;
      out = n;
    } else {
      double d = 0.0;
      const auto [ptr, ec] = std::from_chars(start, at_, d);
      if (ec != std::errc() || ptr != at_ || !std::isfinite(d)) return false;
      out = d;
    }
    return true;
  }

  const char* at_;
  const char* end_;
  std::vector<Json> pending_;  // elements of the arrays being read, innermost last
};

}  // namespace

std::optional<nlohmann::json> ParsePlainJson(std::string_view text) {
  Json document;
  if (!PlainReader(text).Document(document)) return std::nullopt;
  return document;
}

}  // namespace engine
