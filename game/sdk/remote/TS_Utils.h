// TS_Utils: the SDK layer's logger and its small conversions.
//
//   TS_Utils::Log("InitializeMediation", LogType::Log);    // "====> Tessaro SDK: InitializeMediation"
//   TS_Utils::Log("Remote Config not set", LogType::Warning);
#pragma once

#include <string_view>

namespace TessaroSDK {

enum class LogType { Log, Warning, Error };

struct TS_Utils {
  static constexpr std::string_view kPrefix = "====> Tessaro SDK: ";

  /// Writes the prefix and `message`: a warning for Warning, an information line for Log,
  /// an error for anything else.
  static void Log(std::string_view message, LogType type = LogType::Log);
  /// True when the lower-cased input is "true".
  static bool StringToBool(std::string_view input);
  static bool IntToBool(int input) { return input == 1; }
  static int BoolToInt(bool input) { return input ? 1 : 0; }
};

}  // namespace TessaroSDK
