// The enemy test room (tests/fixtures/enemies/Rooms/EnemyRoom.json) on the shipped content: a
// long floor, the hero far to the left, and one enemy of each kind from
// content/Prefabs/Enemies, 10 m apart so that none sees another's business.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/SettingsStore.h"
#include "game/enemies/EnemyAnimationController.h"
#include "game/enemies/EnemyController.h"
#include "game/hero/PlayerController.h"
#include "game/ui/MapView.h"
#include "tests/support/GameTestWorld.h"

namespace enemytest {

using Lumora::Controller::EnemyController;
using Lumora::Controller::PlayerController;

class EnemyWorld : public gametest::GameTestWorld {
 protected:
  void SetUp() override {
    GameTestWorld::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartRoomEngine(1));
    std::ifstream in(std::string(LUMORA_TEST_FIXTURES) + "/enemies/Rooms/EnemyRoom.json");
    const auto document = nlohmann::json::parse(in);
    auto roots = engine::SceneLoader::LoadDocumentInto(*engine::SceneManager::GetActiveScene(), document,
                                                       "tests/fixtures/enemies/Rooms/EnemyRoom.json");
    ASSERT_TRUE(roots) << roots.error();
    Frames(2);
    hero = PlayerController::Instance();
    ASSERT_NE(hero, nullptr);
  }

  /// Runs whole frames for `seconds` of real (and, at time scale 1, game) time.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
  /// Runs frames until `seconds` of game (scaled) time have passed: kills slow time down.
  void GameSeconds(double seconds) {
    const double end = engine::Time::TimeSinceStart() + seconds - 1e-6;
    for (int guard = 0; engine::Time::TimeSinceStart() < end && guard < 100000; ++guard) Frames(1);
  }

  /// Runs frames until `done` holds or `maxSeconds` of game time pass; the game seconds it took
  /// (or a negative number when it never held).
  template <class F>
  double GameSecondsUntil(F done, double maxSeconds) {
    const double start = engine::Time::TimeSinceStart();
    while (!done()) {
      if (engine::Time::TimeSinceStart() - start > maxSeconds) return -1.0;
      Frames(1);
    }
    return engine::Time::TimeSinceStart() - start;
  }

  static engine::GameObject* Named(const std::string& path) { return engine::GameObject::Find("EnemyRoom/" + path); }
  template <class T = EnemyController>
  static T* Enemy(const std::string& name) {
    engine::GameObject* o = Named("Enemies/" + name);
    return o ? o->GetComponent<T>() : nullptr;
  }
  /// Play begins: the hero is started and every registered enemy wakes, as the level view does.
  void StartPlay() {
    hero->isStartGame = true;
    Lumora::View::MapView::Instance()->OnStartGame();
    Seconds(0.25);
  }
  /// Puts the hero (at rest, on "Player") at world x, standing on the floor.
  void PlaceHero(float x) {
    hero->transform()->SetPosition({x, 0.8f, -6.9f});
    if (auto* body = hero->GetComponent<engine::Rigidbody>()) body->SetVelocity(glm::vec3(0.0f));
  }
  static bool Attacking(EnemyController* e) {
    engine::Animator* a = e->animController ? e->animController->Anim() : nullptr;
    return a && (a->GetCurrentAnimatorStateInfo(0).IsName("attack1") ||
                 a->GetCurrentAnimatorStateInfo(0).IsName("attack2"));
  }

  PlayerController* hero = nullptr;
};

}  // namespace enemytest
