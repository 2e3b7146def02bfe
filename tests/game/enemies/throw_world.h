// The throwers' test room (tests/fixtures/enemies/throw): the shipped weapons (Knife for
// DYNAMIC, Axe for AXE) in a ControlPool with the room's own explosion and effect templates,
// a floor, the level view and a hero who records every blow he takes. Throwers are placed
// from the fixture Thrower.json with their ThrowEnemy fields patched per test; the clip's
// release is fired on the thrower's model as the throw animation would.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/content/Reflect.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/pool/ObjectPool.h"
#include "engine/store/SettingsStore.h"
#include "game/core/ModeFlags.h"
#include "game/enemies/ThrowEnemy.h"
#include "game/enemies/ThrowWeapon.h"
#include "game/hero/PlayerController.h"
#include "game/services/pools/ControlPool.h"
#include "game/ui/MapView.h"
#include "platform/headless/NullAudioBackend.h"
#include "tests/support/GameTestWorld.h"

namespace throwtest {

using Lumora::Controller::PlayerController;
using Lumora::Controller::ThrowEnemy;
using Lumora::Controller::ThrowWeapon;

/// The room's hero: the real one, who also notes each blow (where it came from).
class SpyHero : public PlayerController {
 public:
  std::vector<glm::vec3> blows;
  void OnHit(glm::vec3 pos, bool isExplosion) override {
    blows.push_back(pos);
    PlayerController::OnHit(pos, isExplosion);
  }
};

class ThrowWorld : public gametest::GameTestWorld {
 protected:
  void SetUp() override {
    GameTestWorld::SetUp();
    Lumora::ModeFlags::Reset();
    ASSERT_NO_FATAL_FAILURE(StartRoomEngine(7));
    auto backend = std::make_unique<engine::NullAudioBackend>();
    sounds_ = backend.get();
    runtime().Get<engine::AudioSystem>().SetBackend(std::move(backend));
    Load(ReadFixture("ThrowRoom.json"), "ThrowRoom.json");
    Frames(1);
    hero = dynamic_cast<SpyHero*>(PlayerController::Instance());
    ASSERT_NE(hero, nullptr);
  }

  static nlohmann::json ReadFixture(const std::string& name) {
    std::ifstream in(std::string(LUMORA_TEST_FIXTURES) + "/enemies/throw/" + name);
    return nlohmann::json::parse(in);
  }

  void Load(const nlohmann::json& document, const std::string& file) {
    auto roots = engine::SceneLoader::LoadDocumentInto(*runtime().scenes().active(), document, file);
    ASSERT_TRUE(roots) << roots.error();
  }

  /// A thrower from the fixture at `x` on the floor, its ThrowEnemy fields patched by `fields`.
  ThrowEnemy* PlaceThrower(const std::string& name, float x, const nlohmann::json& fields = nlohmann::json::object()) {
    nlohmann::json thrower = ReadFixture("Thrower.json");
    thrower["name"] = name;
    thrower["transform"]["position"] = {x, 0.0f, -6.9f};
    for (auto& c : thrower["components"])
      if (c["type"] == "ThrowEnemy") c.update(fields);
    Load({{"objects", {thrower}}}, name + ".json");
    Frames(1);
    auto* placed = engine::GameObject::Find(name)->GetComponent<ThrowEnemy>();
    EXPECT_NE(placed, nullptr);
    return placed;
  }

  /// Play begins as the home screen's play button starts it: the hero may act, and the level
  /// view wakes every enemy 0.2 s later.
  void StartPlay() {
    hero->isStartGame = true;
    Lumora::View::MapView::Instance()->OnStartGame();
    Frames(15);
  }

  /// The throw clip's release moment, fired on the model as the animation does.
  static void Release(ThrowEnemy* thrower) {
    engine::InvokeHandlerOnObject(*thrower->transform()->Find("Model")->gameObject(), "OnThrow");
  }

  void PlaceHero(glm::vec3 at, const char* layer = "Player") {
    hero->transform()->SetPosition(at);
    hero->gameObject()->SetLayer(engine::Physics::NameToLayer(layer));
  }

  /// The sounds started since the last call, in order.
  std::vector<std::string> Sounds() {
    std::vector<std::string> names;
    for (const auto& played : sounds_->TakePlayed()) names.push_back(played.name);
    return names;
  }
  /// Waiting copies of the template of a pool kind.
  static int Waiting(Lumora::POOL_TYPE kind) {
    for (const auto& item : Lumora::ControlPool::Instance()->listPool)
      if (item.type == kind) return engine::ObjectPool::Current().WaitingCount(item.go.Get());
    return -1;
  }

  SpyHero* hero = nullptr;

 private:
  engine::NullAudioBackend* sounds_ = nullptr;
};

}  // namespace throwtest
