/*
 * Prefixes the SDK layer's log lines and routes them by severity, and reads "true" in any letter
 * case as a boolean.
 */
#include "game/sdk/remote/TS_Utils.h"

#include <string>

#include "engine/core/Log.h"

namespace TessaroSDK {

void TS_Utils::Log(std::string_view message, LogType type) {
  std::string line(kPrefix);
  line += message;
  switch (type) {
    case LogType::Warning: engine::Log::Warning(line); break;
    case LogType::Log: engine::Log::Info(line); break;
    default: engine::Log::Error(line); break;
  }
}

bool TS_Utils::StringToBool(std::string_view input) {
  // Only four-character input can match, so " true" and "1" are false without making a copy.
  if (input.size() != 4) return false;
  std::string lower(input);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower == "true";
}

}  // namespace TessaroSDK
