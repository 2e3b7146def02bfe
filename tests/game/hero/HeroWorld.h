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
#include "engine/core/Time.h"
#include "game/hero/PlayerController.h"
#include "tests/support/GameTestWorld.h"

namespace herotest {

using Lumora::Controller::PlayerController;

class HeroWorld : public gametest::GameTestWorld {
 protected:
  void SetUp() override {
    GameTestWorld::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartRoomEngine(1, std::string(LUMORA_TEST_FIXTURES) + "/hero"));
    auto room = engine::SceneLoader::Instantiate("Rooms/TestRoom");
    ASSERT_TRUE(room) << room.error();
    RoomLoaded();
    Frames(2);
    hero = PlayerController::Instance();
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(hero->AnimController(), nullptr);
  }
  /// The room stands and its hero has not started yet (he takes his model when he does).
  virtual void RoomLoaded() {}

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
};

}  // namespace herotest
