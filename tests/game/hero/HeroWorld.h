// The test room with its hero (tests/fixtures/hero): a floor, two walls, a ceiling, a ledge
// and a pillar that is no surface, with the hero on the floor facing right. Touches go through
// the engine's input queue to the room's touch surface, one frame each.
#pragma once

#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/store/SettingsStore.h"
#include "game/hero/PlayerController.h"

namespace herotest {

using Lumora::Controller::PlayerController;

class HeroWorld : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    engine::Log::SetConsoleLevel(engine::LogLevel::ERROR);
    logToken_ = engine::Log::AddListener([this](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::ERROR) errors.emplace_back(line);
    });
    engine::Resources::SetContentRoot(LUMORA_CONTENT_DIR);
    ASSERT_TRUE(engine::Physics::LoadLayers("physics"));
    engine::Resources::SetContentRoot(std::string(LUMORA_TEST_FIXTURES) + "/hero");
    engine::Resources::ClearCache();
    engine::SceneLoader::SetLayerResolver([](std::string_view n) { return engine::Physics::NameToLayer(n); });
    store_ = engine::SettingsStore::InMemory();
    engine::Store::SetCurrent(store_.get());
    PlayerController::isGameOver = false;
    runtime_ = std::make_unique<engine::Runtime>(engine::RuntimeConfig{1});
    auto room = engine::SceneLoader::Instantiate("Rooms/TestRoom");
    ASSERT_TRUE(room) << room.error();
    Frames(2);
    hero = PlayerController::Instance();
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(hero->AnimController(), nullptr);
  }

  void TearDown() override {
    runtime_.reset();
    engine::Store::SetCurrent(nullptr);
    store_.reset();
    engine::Resources::SetContentRoot(LUMORA_CONTENT_DIR);
    engine::Resources::ClearCache();
    engine::Log::RemoveListener(logToken_);
  }

  void Frames(int n) { runtime_->RunFrames(n, kFrame); }
  void Send(engine::PointerEvent::Type type, glm::vec2 screen) {
    runtime_->input().Queue({type, screen});
    runtime_->Frame(kFrame);
  }
  void Down(glm::vec2 p) { Send(engine::PointerEvent::Type::DOWN, p); }
  void Move(glm::vec2 p) { Send(engine::PointerEvent::Type::MOVE, p); }
  void Up(glm::vec2 p) { Send(engine::PointerEvent::Type::UP, p); }
  /// Touches down at `from`, drags to from + offset and holds for `frames` more frames.
  void Aim(glm::vec2 from, glm::vec2 offset, int frames = 1) {
    Down(from);
    Move(from + offset);
    Frames(frames);
  }

  engine::GameObject* Named(const std::string& name) { return engine::GameObject::Find("TestRoom/" + name); }
  static std::string NameOf(const engine::GameObject* o) { return o ? o->name() : "none"; }

  PlayerController* hero = nullptr;
  std::vector<std::string> errors;

 private:
  std::unique_ptr<engine::SettingsStore> store_;
  std::unique_ptr<engine::Runtime> runtime_;
  int logToken_ = 0;
};

}  // namespace herotest
