/*
 * Fills empty identifier fields from the settings file, reading it on each call. Problems are
 * logged and leave the fields as they were.
 */
#include "game/sdk/SdkSettings.h"

#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace TessaroSDK {

void SdkSettings::FillEmpty(std::initializer_list<std::pair<const char*, std::string*>> fields) {
  auto file = engine::Resources::LoadJson(kPath);
  if (!file) {
    engine::Log::Warning("ads: no settings file " + std::string(kPath) + " (" + file.error() + ")");
    return;
  }
  const nlohmann::json& settings = **file;
  if (!settings.is_object()) {
    engine::Log::Error(std::string(kPath) + ": expected an object of settings");
    return;
  }
  for (const auto& [key, field] : fields) {
    // A value from the scene wins over the file.
    if (!field->empty()) continue;
    auto it = settings.find(key);
    // A missing key is skipped silently and its field stays empty; only a value of the wrong type
    // is logged.
    if (it == settings.end()) continue;
    if (it->is_string()) *field = it->get<std::string>();
    else engine::Log::Error(std::string(kPath) + ": " + key + ": expected a text");
  }
}

}  // namespace TessaroSDK
