/*
 * Sends each message to a coloured spdlog logger if it reaches the console level, then to the
 * registered listeners whatever its level. The shared state is built on first use, so other static
 * initialisers can already log.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {
namespace {

struct LogState {
  std::shared_ptr<spdlog::logger> console;
  std::vector<std::pair<int, Log::Listener>> listeners;
  int nextToken = 1;
  LogLevel consoleLevel = LogLevel::LINE;

  LogState() {
    console = spdlog::stderr_color_st("lumora");
    console->set_pattern("%^[%l]%$ %v");
    // The logger lets everything through because LINE goes out as debug, which spdlog's default
    // info level would drop; consoleLevel alone does the filtering.
    console->set_level(spdlog::level::trace);
  }
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  if (level >= s.consoleLevel) {
    switch (level) {
      // The message is an argument, not the format string, so braces in it print as they are.
      case LogLevel::LINE: s.console->debug("{}", message); break;
      case LogLevel::INFO: s.console->info("{}", message); break;
      case LogLevel::WARNING: s.console->warn("{}", message); break;
      case LogLevel::ERROR: s.console->error("{}", message); break;
    }
  }
  // A copy: a listener may remove itself.
  const auto listeners = s.listeners;
  // A listener removed during this loop still gets this message; one added waits for the next.
  for (const auto& [token, listener] : listeners) listener(level, message);
}

void Log::Line(std::string_view message) { Write(LogLevel::LINE, message); }
void Log::Info(std::string_view message) { Write(LogLevel::INFO, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::WARNING, message); }
void Log::Error(std::string_view message) { Write(LogLevel::ERROR, message); }

int Log::AddListener(Listener listener) {
  LogState& s = State();
  s.listeners.emplace_back(s.nextToken, std::move(listener));
  // Tokens count up from 1 and are not reused, so a stale one removes nothing.
  return s.nextToken++;
}

void Log::RemoveListener(int token) {
  auto& l = State().listeners;
  l.erase(std::remove_if(l.begin(), l.end(), [token](const auto& p) { return p.first == token; }), l.end());
}

void Log::SetConsoleLevel(LogLevel level) { State().consoleLevel = level; }

}  // namespace engine
