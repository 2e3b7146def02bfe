// The quick reader of plain JSON (JsonText.h) must give exactly nlohmann's document, or nothing.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/content/JsonText.h"

using engine::ParsePlainJson;
using Json = nlohmann::json;

namespace contenttest {
namespace {

namespace fs = std::filesystem;

// Same values, same kinds of number and the same bits of every double.
void ExpectSameAsNlohmann(const std::string& text) {
  const std::optional<Json> plain = ParsePlainJson(text);
  ASSERT_TRUE(plain.has_value()) << text;
  const Json reference = Json::parse(text);
  EXPECT_EQ(*plain, reference) << text;
  EXPECT_EQ(plain->dump(), reference.dump()) << text;
}

TEST(JsonText, ReadsValuesAsNlohmannDoes) {
  ExpectSameAsNlohmann(R"({"a": 1, "b": -2, "c": 0.1, "d": -0.0, "e": 1e5, "f": 1E+2, "g": 2.5e-3})");
  ExpectSameAsNlohmann(R"([18446744073709551615, -9223372036854775808, 0, -0, 123456789.123456789])");
  ExpectSameAsNlohmann(R"([0.30000000000000004, 1.7976931348623157e308, 5e-324, 2.2250738585072014e-308])");
  ExpectSameAsNlohmann(R"( { "s": "a\"b\\c\/d\b\f\n\r\t", "t": true, "u": false, "v": null } )");
  ExpectSameAsNlohmann("\t\r\n[ [], {}, [[]], {\"x\": {}} ]\n");
  ExpectSameAsNlohmann(R"({"k": 1, "k": 2, "a": [1, 2, 3]})");  // a repeated key keeps the last value
  // Arrays inside arrays, also in objects inside arrays, each with its own elements.
  ExpectSameAsNlohmann(R"([[1, [2, [3, []], 4], 5], [{"a": [6, [7]], "b": []}, [8]], [], [[[9]]], 10])");
  ExpectSameAsNlohmann(R"({"rows": [[0.5, -1], [2e1, "x", [true, null]], [{"c": [[], [{}]]}]]})");
  ExpectSameAsNlohmann(R"("just a string")");
  ExpectSameAsNlohmann("42");
  ExpectSameAsNlohmann(R"(["\u0041\u00e9\u2022\uD83D\uDE00\u0000x", "\u007f\u0080\u07FF\u0800\uFFFF"])");
}

TEST(JsonText, LeavesEverythingElseToNlohmann) {
  for (const char* text : {"", " ", "{", "[1,]", "{\"a\":1,}", "[01]", "[1.]", "[.5]", "[+1]", "[1e]", "[-]",
                           "tru", "nul", "[true false]", "{\"a\" 1}", "{a: 1}", "[1] x", "\"\\u00G1\"", "\"\\x\"",
                           "\"\\uD83D\"", "\"\\uDE00\"", "\"\\uD83D\\u0041\"", "\"\\u12\"",
                           "\"caf\xc3\xa9\"", "\"tab\there\"", "\xef\xbb\xbf{}", "[18446744073709551616]",
                           "[-9223372036854775809]", "[1e400]", "// note\n{}", "[\"open]", "[[1, [2]], [3,",
                           "[[1, 2] 3]", "[[1], [2,]]"})
    EXPECT_FALSE(ParsePlainJson(text).has_value()) << text;
}

// Every shipped and test file the quick reader accepts reads exactly as nlohmann reads it, and
// the shipped levels, scenes and prefabs are all plain (so they take the quick reader).
TEST(JsonText, ContentFilesReadAsNlohmannDoes) {
  size_t accepted = 0;
  for (const char* root : {LUMORA_CONTENT_DIR, LUMORA_TEST_FIXTURES}) {
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      const Json reference = Json::parse(text.str(), nullptr, false);
      const std::optional<Json> plain = ParsePlainJson(text.str());
      const std::string rel = fs::relative(entry.path(), root).string();
      const bool shipped = std::string(root) == LUMORA_CONTENT_DIR;
      if (shipped && (rel.starts_with("Levels/") || rel.starts_with("Scenes/") || rel.starts_with("Prefabs/"))) {
        EXPECT_TRUE(plain.has_value()) << rel;
      }
      if (!plain) continue;
      ++accepted;
      ASSERT_FALSE(reference.is_discarded()) << rel << ": accepted text nlohmann refuses";
      EXPECT_EQ(*plain, reference) << rel;
      EXPECT_EQ(plain->dump(), reference.dump()) << rel;
    }
  }
  EXPECT_GT(accepted, 50u);
}

}  // namespace
}  // namespace contenttest
