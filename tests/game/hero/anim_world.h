// The hero test room (tests/fixtures/hero) with the game's real skin models: the room and its
// tuning come from the fixtures, the hero's model, state machine and materials from content/.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/anim/Animator.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/store/SettingsStore.h"
#include "game/hero/PlayerAnimationConrtoller.h"
#include "game/hero/PlayerController.h"

namespace animtest {

using Lumora::Controller::PlayerAnimationConrtoller;
using Lumora::Controller::PlayerController;

class AnimWorld : public ::testing::Test {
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
    // The hero takes his model when he starts: from the game's content.
    engine::Resources::SetContentRoot(LUMORA_CONTENT_DIR);
    engine::Resources::ClearCache();
    Frames(2);
    hero = PlayerController::Instance();
    ASSERT_NE(hero, nullptr);
    anim = hero->AnimController();
    ASSERT_NE(anim, nullptr);
    animator = anim->anim.Get();
    ASSERT_NE(animator, nullptr);
    ASSERT_TRUE(errors.empty()) << errors.front();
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
  /// Runs frames for `seconds` of real time.
  void Run(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }
  void Send(engine::PointerEvent::Type type, glm::vec2 screen) {
    runtime_->input().Queue({type, screen});
    runtime_->Frame(kFrame);
  }
  void SetFacing(float facing) { hero->transform()->SetLocalScale({1.0f, 1.0f, facing}); }
  std::string State() const { return animator->GetCurrentAnimatorStateInfo(0).name; }
  float StateTime() const { return animator->GetCurrentAnimatorStateInfo(0).normalizedTime; }
  engine::Transform* Bone(const std::string& path) const { return anim->transform()->Find(path); }

  PlayerController* hero = nullptr;
  PlayerAnimationConrtoller* anim = nullptr;
  engine::Animator* animator = nullptr;
  std::vector<std::string> errors;

 private:
  std::unique_ptr<engine::SettingsStore> store_;
  std::unique_ptr<engine::Runtime> runtime_;
  int logToken_ = 0;
};

}  // namespace animtest
