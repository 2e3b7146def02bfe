// Log: one log for the whole game, on spdlog, to standard error.
//
// Line() is the game's plain debug line ("load level: 3"); Info/Warning/Error are levelled.
// Listeners see every line (the scenario runner collects them for its dumps).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { LINE, INFO, WARNING, ERROR };

class Log {
 public:
  using Listener = std::function<void(LogLevel, std::string_view)>;

  static void Line(std::string_view message);
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  /// Returns a token for RemoveListener.
  static int AddListener(Listener listener);
  static void RemoveListener(int token);
  /// Below this level nothing reaches standard error (listeners still hear everything).
  static void SetConsoleLevel(LogLevel level);
};

}  // namespace engine
