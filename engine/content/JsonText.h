// JsonText: a quick reader for the plain JSON our content files are written in. It builds the
// same nlohmann document that nlohmann::json::parse would, without nlohmann's per-character
// token bookkeeping, and gives up (returns nothing) on anything outside the plain subset:
// bytes outside ASCII in strings (\u escapes are read), integers beyond 64 bits, numbers whose double
// would underflow or overflow, and any syntax error. The caller then parses the text with
// nlohmann as before, so accepted files get exactly nlohmann's document and everything else
// (including the position of a syntax error) is nlohmann's own answer.
#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// The document of `text`, or nothing when it is not plain JSON as described above.
std::optional<nlohmann::json> ParsePlainJson(std::string_view text);

}  // namespace engine
