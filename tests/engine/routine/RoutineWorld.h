// A small world for routine scenarios: a runtime, a log of what happened (with the frame it
// happened in) and guards whose destructors show when a routine's locals were destroyed.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/routine/Behaviour.h"
#include "engine/routine/RoutineScheduler.h"

namespace routine_test {

using Trace = std::vector<std::string>;

/// "what@frame": frames count from 1, the first frame the runtime runs.
inline std::string At(const std::string& what) { return what + "@" + std::to_string(engine::Time::FrameCount()); }

/// A routine local: its destructor records that the routine's frame was destroyed.
class Guard {
 public:
  Guard(Trace& trace, std::string name) : trace_(&trace), name_(std::move(name)) {}
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;
  ~Guard() { trace_->push_back(name_ + " destroyed"); }

 private:
  Trace* trace_;
  std::string name_;
};

inline bool Contains(const Trace& trace, const std::string& line) {
  return std::find(trace.begin(), trace.end(), line) != trace.end();
}

/// Collects warnings and errors while alive.
class LogCapture {
 public:
  LogCapture() {
    token_ = engine::Log::AddListener([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::WARNING || level == engine::LogLevel::ERROR) lines.emplace_back(line);
    });
  }
  ~LogCapture() { engine::Log::RemoveListener(token_); }
  bool Has(const std::string& fragment) const {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
  }
  std::vector<std::string> lines;

 private:
  int token_ = 0;
};

class RoutineWorld : public ::testing::Test {
 protected:
  engine::Behaviour* MakeOwner(const std::string& name = "Owner") {
    return engine::GameObject::Create(name)->AddComponent<engine::Behaviour>();
  }
  size_t Running() { return runtime.Get<engine::RoutineScheduler>().RunningCount(); }

  engine::Runtime runtime;
  Trace trace;
};

}  // namespace routine_test
