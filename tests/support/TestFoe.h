// TestFoe: a stand-in enemy for tests of whole levels: it registers with the level view when
// it starts and falls at the hero's blow (his body meeting it, or coming within kReach of its
// chest). Include this header in exactly one file of a test binary
// (it registers the component type).
//
//   {"name": "Foe", "tag": "Enemy", "layer": "Enemy",
//    "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "CapsuleCollider", ...},
//                   {"type": "TestFoe"}]}
#pragma once

#include <glm/geometric.hpp>

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "game/core/LevelFoe.h"
#include "game/hero/PlayerController.h"
#include "game/ui/MapView.h"

namespace playtest {

class TestFoe : public Lumora::View::LevelFoe {
 public:
  /// Metres from the foe's chest within which the hero's body strikes it.
  static constexpr float kReach = 1.0f;
  static constexpr float kChest = 0.95f;

  void Start() override { Lumora::View::MapView::Instance()->AddEnemy(this); }
  /// The hero's blow (his body met this one).
  void OnHit(glm::vec3, bool) override { Fall(); }
  void Update() override {
    auto* hero = Lumora::Controller::PlayerController::Instance();
    if (!isAlive || !hero) return;
    const glm::vec3 chest = transform()->position() + glm::vec3(0.0f, kChest, 0.0f);
    if (glm::distance(hero->transform()->position(), chest) <= kReach) Fall();
  }

 private:
  void Fall() {
    if (!isAlive) return;
    isAlive = false;
    gameObject()->SetActive(false);
    if (auto* hero = Lumora::Controller::PlayerController::Instance()) hero->ShowPerform();
  }
};

}  // namespace playtest

LUMORA_COMPONENT(playtest::TestFoe, TestFoe) {}
