#include "engine/content/Resources.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>
#include <unordered_map>

#include "engine/content/JsonText.h"

namespace engine {
namespace {

// How a file looked when it was read; a different size or modification time means it was
// written since.
struct Stamp {
  std::uintmax_t size = 0;
  std::filesystem::file_time_type written{};
  bool operator==(const Stamp&) const = default;
};

std::optional<Stamp> StampOf(const std::filesystem::path& file) {
  std::error_code ec;
  Stamp stamp;
  stamp.written = std::filesystem::last_write_time(file, ec);
  if (ec) return std::nullopt;
  stamp.size = std::filesystem::file_size(file, ec);
  if (ec) return std::nullopt;
  return stamp;
}

struct Document {
  std::shared_ptr<const nlohmann::json> json;
  std::filesystem::path file;
  Stamp stamp;
};

struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct State {
  std::filesystem::path root = "content";
  std::unordered_map<std::string, Document, StringHash, std::equal_to<>> cache;
};

State& S() {
  static State state;
  return state;
}

bool SafeChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
         c == '-' || c == '.' || c == '/';
}

}  // namespace

void Resources::SetContentRoot(std::filesystem::path root) {
  S().root = std::move(root);
  S().cache.clear();
}

const std::filesystem::path& Resources::ContentRoot() { return S().root; }

bool Resources::IsSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  for (char c : path)
    if (!SafeChar(c)) return false;
  // No "." or ".." segment, no empty segment.
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string_view seg = path.substr(start, end - start);
    if (seg.empty() || seg == "." || seg == "..") return false;
    start = end + 1;
  }
  return true;
}

Result<std::filesystem::path> Resources::FileOf(std::string_view path, std::string_view extension) {
  if (!IsSafePath(path)) return Result<std::filesystem::path>::Failure("unsafe asset path \"" + std::string(path) + "\"");
  return S().root / (std::string(path) + std::string(extension));
}

bool Resources::Exists(std::string_view path, std::string_view extension) {
  auto file = FileOf(path, extension);
  std::error_code ec;
  return file && std::filesystem::is_regular_file(*file, ec);
}

Result<std::shared_ptr<const nlohmann::json>> Resources::LoadJson(std::string_view path) {
  using R = Result<std::shared_ptr<const nlohmann::json>>;
  if (auto it = S().cache.find(path); it != S().cache.end()) {
    if (StampOf(it->second.file) == it->second.stamp) return it->second.json;
    S().cache.erase(it);  // written (or removed) since it was read
  }
  auto file = FileOf(path, ".json");
  if (!file) return R::Failure(file.error());
  // Taken before reading, so a write that lands while reading is noticed by the next load.
  const std::optional<Stamp> stamp = StampOf(*file);
  // Read with stdio into a string reserved at the stamped size: each file is read once, and the
  // stream classes cost more than the reading. Whatever a write added meanwhile is read too.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file->string().c_str(), "rb"), &std::fclose);
  if (!in) return R::Failure(file->string() + ": cannot open \"" + std::string(path) + "\"");
  std::string text;
  text.reserve(stamp ? static_cast<size_t>(stamp->size) : 0);
  char chunk[16384];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, in.get())) > 0;) text.append(chunk, got);
  // Plain files take the quick reader; anything else is parsed by nlohmann (JsonText.h).
  std::optional<nlohmann::json> plain = ParsePlainJson(text);
  auto doc = plain ? std::make_shared<nlohmann::json>(std::move(*plain))
                   : std::make_shared<nlohmann::json>(nlohmann::json::parse(text, nullptr, false));
  if (doc->is_discarded()) {
    // Parse again with exceptions on, only to get the position of the syntax error.
    std::string where;
    try {
      const auto unused = nlohmann::json::parse(text);
      (void)unused;
    } catch (const nlohmann::json::parse_error& e) {
      where = e.what();
    }
    return R::Failure(file->string() + ": not valid JSON (" + where + ")");
  }
  if (stamp) S().cache.insert_or_assign(std::string(path), Document{doc, std::move(*file), *stamp});
  return std::shared_ptr<const nlohmann::json>(doc);
}

void Resources::ClearCache() { S().cache.clear(); }

}  // namespace engine
