// A small world for tween scenarios: a runtime stepped at 60 Hz and a few helpers.
#pragma once

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEngine.h"

namespace tween_test {

// Gives the tween tests their shared tools: tolerant comparisons that explain a mismatch, a
// recorder for logged problems, and a fixture that owns the runtime. A test creates objects,
// starts tweens and then advances time through Frames, so 30 frames stand for half a second of
// unscaled time.
inline ::testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
  if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), glm::vec3(tolerance))))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

/// Same orientation (q and -q are one rotation).
inline ::testing::AssertionResult SameRotation(const glm::quat& a, const glm::quat& b) {
  // For unit quaternions the dot product is the cosine of half the angle between them, so this
  // limit accepts about half a degree.
  if (std::abs(glm::dot(a, b)) > 1.0f - 1e-5f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ (dot " << glm::dot(a, b) << ")";
}

/// Collects warnings and errors while alive.
class LogCapture {
 public:
  LogCapture() {
    // The listener captures this, so the destructor must remove it before lines goes away.
    token_ = engine::Log::AddListener([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::WARNING || level == engine::LogLevel::ERROR) lines.emplace_back(line);
    });
  }
  ~LogCapture() { engine::Log::RemoveListener(token_); }
  std::vector<std::string> lines;

 private:
  int token_ = 0;
};

class TweenWorld : public ::testing::Test {
 protected:
  engine::Transform* MakeTransform(const std::string& name = "Target") {
    return engine::GameObject::Create(name)->transform();
  }
  size_t Active() { return runtime.Get<engine::TweenEngine>().ActiveCount(); }
  void Frames(int count) { runtime.RunFrames(count); }

  engine::Runtime runtime;
};

}  // namespace tween_test
