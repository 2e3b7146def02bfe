// The ground every engine-driven game test stands on: the error lines of the run, a runtime on
// the fixed 60 Hz clock and its tear-down, and frame-stepping helpers. Room tests start the
// engine themselves with StartRoomEngine (content root, physics layers, an in-memory store) and load
// their room; whole-game tests launch the app through GameLaunchWorld.
//
//   void SetUp() override {
//     GameTestWorld::SetUp();
//     ASSERT_NO_FATAL_FAILURE(StartRoomEngine(1));
//     ... load the room, Frames(2), find the hero ...
//   }
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/store/SettingsStore.h"
#include "game/hero/PlayerController.h"

namespace gametest {

class GameTestWorld : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  /// Only errors reach the console; every line of the run goes to Heard, errors into `errors`.
  void SetUp() override {
    engine::Log::SetConsoleLevel(engine::LogLevel::ERROR);
    logToken_ = engine::Log::AddListener([this](engine::LogLevel level, std::string_view line) {
      Heard(line);
      if (level == engine::LogLevel::ERROR) errors.emplace_back(line);
    });
  }

  /// The runtime goes first (its scenes still read the store), then the room's store; the
  /// content root is the game's again for whoever runs next.
  void TearDown() override {
    runtime_.reset();
    if (store_) {
      engine::Store::SetCurrent(nullptr);
      store_.reset();
      engine::Resources::SetContentRoot(LUMORA_CONTENT_DIR);
      engine::Resources::ClearCache();
    }
    engine::Log::RemoveListener(logToken_);
  }

  /// A log line of the run (every level); worlds that keep the whole log hear it here.
  virtual void Heard(std::string_view /*line*/) {}

  /// The engine for a room test: the game's physics layers and a layer resolver for scene
  /// files, content read from `contentRoot`, a fresh in-memory store, a hero who has not lost
  /// yet, and a runtime with `seed`.
  void StartRoomEngine(uint64_t seed, const std::filesystem::path& contentRoot = LUMORA_CONTENT_DIR) {
    engine::Resources::SetContentRoot(LUMORA_CONTENT_DIR);
    ASSERT_TRUE(engine::Physics::LoadLayers("physics"));
    engine::Resources::SetContentRoot(contentRoot);
    engine::Resources::ClearCache();
    engine::SceneLoader::SetLayerResolver([](std::string_view n) { return engine::Physics::NameToLayer(n); });
    store_ = engine::SettingsStore::InMemory();
    engine::Store::SetCurrent(store_.get());
    Lumora::Controller::PlayerController::isGameOver = false;
    runtime_ = std::make_unique<engine::Runtime>(engine::RuntimeConfig{seed});
  }

  void Frames(int n) { runtime_->RunFrames(n, kFrame); }
  /// Frames until `done` holds (at most `limit`); the number of frames it took.
  template <class F>
  int FramesUntil(F done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return i;
      Frames(1);
    }
    return limit;
  }
  /// A pointer event at screen pixels, and the frame that reads it.
  void Send(engine::PointerEvent::Type type, glm::vec2 screen) {
    runtime_->input().Queue({type, screen});
    runtime_->Frame(kFrame);
  }
  engine::Runtime& runtime() { return *runtime_; }

  std::vector<std::string> errors;

 protected:
  std::unique_ptr<engine::Runtime> runtime_;

 private:
  std::unique_ptr<engine::SettingsStore> store_;
  int logToken_ = 0;
};

}  // namespace gametest
