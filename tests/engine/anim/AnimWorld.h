// A small world for animator scenarios: a runtime, a temporary content root the test writes
// controllers and clips into, a rig of parts (Hero / Body / ArmL), and a probe component
// whose handlers record the clip events that reach it.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace anim_test {

using Trace = std::vector<std::string>;

/// Receives clip events (registered in AnimWorld.cpp with handlers OnA, OnB, OnC, OnStart,
/// OnSwitch) and records "OnA@<frame>"; `onEvent` lets a test react inside the handler.
class EventProbe : public engine::Component {
 public:
  void OnA() { Record("OnA"); }
  void OnB() { Record("OnB"); }
  void OnC() { Record("OnC"); }
  void OnStart() { Record("OnStart"); }
  void OnSwitch() { Record("OnSwitch"); }

  Trace trace;
  int calls = 0;  // counted without allocating, for the allocation scenario
  bool recordNames = true;
  std::function<void(const std::string&)> onEvent;

 private:
  void Record(const std::string& name) {
    ++calls;
    if (recordNames) trace.push_back(name + "@" + std::to_string(engine::Time::FrameCount()));
    if (onEvent) onEvent(name);
  }
};

/// Runs `update` in its Update (before the animators of the same frame).
class UpdateHook : public engine::Component {
 public:
  std::function<void()> update;
  void Update() override {
    if (update) update();
  }
};

/// Collects warnings while alive.
class LogCapture {
 public:
  LogCapture() {
    token_ = engine::Log::AddListener([this](engine::LogLevel level, std::string_view line) {
      if (level >= engine::LogLevel::WARNING) lines.emplace_back(line);
    });
  }
  ~LogCapture() { engine::Log::RemoveListener(token_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  int Count(const std::string& part) const {
    int n = 0;
    for (const std::string& l : lines) n += l.find(part) != std::string::npos ? 1 : 0;
    return n;
  }
  std::vector<std::string> lines;

 private:
  int token_ = 0;
};

struct Rig {
  engine::GameObject* hero = nullptr;
  engine::Transform* body = nullptr;
  engine::Transform* arm = nullptr;
  engine::Animator* animator = nullptr;
  EventProbe* probe = nullptr;
};

class AnimWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    root_ = std::filesystem::temp_directory_path() / ("lumora_anim_" + name);
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    engine::Resources::SetContentRoot(root_);
    engine::AnimatorControllers::ClearCache();
    engine::AnimationClips::ClearCache();
    engine::Log::SetConsoleLevel(engine::LogLevel::ERROR);
  }
  void TearDown() override {
    engine::Log::SetConsoleLevel(engine::LogLevel::LINE);
    std::filesystem::remove_all(root_);
  }

  /// Writes `<root>/<path>.json`.
  void Write(const std::string& path, const std::string& json) {
    const auto file = root_ / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << json;
  }

  std::shared_ptr<const engine::AnimatorController> Controller(const std::string& path, const std::string& json) {
    Write(path, json);
    auto loaded = engine::AnimatorControllers::Load(path);
    EXPECT_TRUE(loaded.ok()) << loaded.error();
    return loaded.ok() ? *loaded : nullptr;
  }

  /// Hero (the Animator's object) / Body at (0, 1, 0) / ArmL at (0.5, 0, 0), and an EventProbe.
  Rig MakeRig(std::shared_ptr<const engine::AnimatorController> controller, const std::string& name = "Hero") {
    Rig rig;
    rig.hero = engine::GameObject::Create(name);
    auto* body = engine::GameObject::Create("Body");
    body->transform()->SetParent(rig.hero->transform(), false);
    body->transform()->SetLocalPosition({0, 1, 0});
    auto* arm = engine::GameObject::Create("ArmL");
    arm->transform()->SetParent(body->transform(), false);
    arm->transform()->SetLocalPosition({0.5f, 0, 0});
    rig.body = body->transform();
    rig.arm = arm->transform();
    rig.probe = rig.hero->AddComponent<EventProbe>();
    rig.animator = rig.hero->AddComponent<engine::Animator>();
    rig.animator->controller = std::move(controller);
    return rig;
  }

  void Step(int frames = 1) { runtime.RunFrames(frames); }

  engine::Runtime runtime;

 private:
  std::filesystem::path root_;
};

inline bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  return glm::all(glm::epsilonEqual(a, b, eps));
}

/// Same rotation (either sign of the quaternion).
inline bool Near(const glm::quat& a, const glm::quat& b, float eps = 1e-4f) {
  return std::abs(std::abs(glm::dot(a, b)) - 1.0f) < eps;
}

inline std::string Vec(const glm::vec3& v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

}  // namespace anim_test
