/*
 * Turns the JSON asset of remote defaults into a list of typed entries and keeps one shared copy
 * for lookups. A bad entry is reported and skipped, while a missing "data" list fails the whole
 * read. The on-demand load and the shared copy use the same parser, and each logs the entry errors
 * it collects. The shared copy is rebuilt when the resource loader hands back a different
 * document.
 */
#include "game/sdk/remote/TS_RemoteConfig.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace TessaroSDK {
namespace {

using Json = nlohmann::json;

bool ReadType(const Json& j, RemoteConfigData::DATA_TYPE& out) {
  using T = RemoteConfigData::DATA_TYPE;
  if (j.is_string()) {
    const std::string name = j.get<std::string>();
    if (name == "NUMBER") return out = T::NUMBER, true;
    if (name == "BOOLEAN") return out = T::BOOLEAN, true;
    if (name == "STRING") return out = T::STRING, true;
    return false;
  }
  if (j.is_number_integer()) {
    const auto n = j.get<long long>();
    // The range check must come before the cast, since 3 would otherwise become a DATA_TYPE with
    // no enumerator. A value such as 1.0 does not get here: the library does not count JSON floats
    // as integers.
    if (n < 0 || n > 2) return false;
    out = static_cast<T>(n);
    return true;
  }
  return false;
}

// One entry, or "" and an error message.
std::string ReadEntry(const Json& j, RemoteConfigData& out) {
  if (!j.is_object()) return "expected an object {\"VariableName\", \"Type\", \"DefaultValue\"}";
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "VariableName" && it.key() != "Type" && it.key() != "DefaultValue")
      return "unknown field \"" + it.key() + "\"";
  if (!j.contains("VariableName") || !j.at("VariableName").is_string() || j.at("VariableName").get_ref<const std::string&>().empty())
    return "VariableName: expected the variable's name (a non-empty string)";
  // Read before the other fields so that their error messages can name the variable.
  out.VariableName = j.at("VariableName").get<std::string>();
  if (!j.contains("Type") || !ReadType(j.at("Type"), out.Type))
    return out.VariableName + ": Type: expected NUMBER, BOOLEAN or STRING (or 0, 1, 2)";
  // The text is not checked against Type: a NUMBER with "abc" loads, and the mismatch shows when
  // TS_Data reads it as an integer.
  if (!j.contains("DefaultValue") || !j.at("DefaultValue").is_string())
    return out.VariableName + ": DefaultValue: expected a string";
  out.DefaultValue = j.at("DefaultValue").get<std::string>();
  return {};
}

}  // namespace

engine::Result<TS_RemoteConfig> TS_RemoteConfig::FromJson(const Json& json, std::string_view source,
                                                          std::vector<std::string>& errors) {
  using R = engine::Result<TS_RemoteConfig>;
  const std::string where(source);
  if (!json.is_object()) return R::Failure(where + ": expected an object with a \"data\" list");
  if (!json.contains("data") || !json.at("data").is_array())
    return R::Failure(where + ": data: expected a list of remote variables");
  const Json& data = json.at("data");
  TS_RemoteConfig config;
  for (size_t i = 0; i < data.size(); ++i) {
    RemoteConfigData entry;
    if (const std::string error = ReadEntry(data[i], entry); !error.empty()) {
      errors.push_back(where + ": data[" + std::to_string(i) + "]: " + error + " (entry left out)");
      continue;
    }
    config._data.push_back(std::move(entry));
  }
  return config;
}

engine::Result<TS_RemoteConfig> TS_RemoteConfig::Load(std::string_view asset) {
  auto doc = engine::Resources::LoadJson(asset);
  if (!doc) return engine::Result<TS_RemoteConfig>::Failure(doc.error());
  auto file = engine::Resources::FileOf(asset, ".json");
  std::vector<std::string> errors;
  auto config = FromJson(**doc, file ? file->string() : std::string(asset), errors);
  for (const std::string& e : errors) engine::Log::Error(e);
  return config;
}

const TS_RemoteConfig* TS_RemoteConfig::Shared() {
  // Read again only when the content folder changes (Resources drops its cache then).
  struct Cache {
    // Holding the document keeps its address in use, so comparing pointers cannot mistake a new
    // document for the old one.
    std::shared_ptr<const Json> document;
    std::unique_ptr<TS_RemoteConfig> config;
    std::string failure;
  };
  static Cache cache;
  auto doc = engine::Resources::LoadJson(kAsset);
  if (!doc) {
    // Logs when the error text changes, so repeated calls with the same failure stay quiet.
    if (cache.failure != doc.error()) {
      cache.failure = doc.error();
      engine::Log::Error("remote configuration defaults unavailable: " + doc.error());
    }
    // Forgetting the document makes the next successful load build the configuration again.
    cache.document.reset();
    cache.config.reset();
    return nullptr;
  }
  if (cache.document != *doc) {
    // Remembered before parsing, so a document that fails to parse is reported once and not parsed
    // again on each call; until it changes, the result stays null.
    cache.document = *doc;
    cache.failure.clear();
    auto file = engine::Resources::FileOf(kAsset, ".json");
    std::vector<std::string> errors;
    auto config = FromJson(**doc, file ? file->string() : std::string(kAsset), errors);
    for (const std::string& e : errors) engine::Log::Error(e);
    if (config) {
      cache.config = std::make_unique<TS_RemoteConfig>(std::move(*config));
    } else {
      engine::Log::Error("remote configuration defaults unavailable: " + config.error());
      cache.config.reset();
    }
  }
  // The cache owns the result: a later call that meets a new document or a load failure frees it,
  // so neither this pointer nor an entry found through it may be kept.
  return cache.config.get();
}

const RemoteConfigData* TS_RemoteConfig::Find(std::string_view key) const {
  for (const RemoteConfigData& d : _data)
    if (d.VariableName == key) return &d;
  return nullptr;
}

}  // namespace TessaroSDK
