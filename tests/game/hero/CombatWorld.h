// The test room with foes: fixture enemies and bosses deriving from LevelFoe (they die at the
// first blow, or after `hp` blows, and report the kill as the real ones do), a level view
// answered by the fixture (enemies alive, PvP, nearest enemy) and screens that record what
// they were asked to show, with the game time at which they were asked.
#pragma once

#include <glm/geometric.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/HeroWorld.h"
#include "game/core/LevelFoe.h"
#include "tests/game/hero/HeroWorld.h"

namespace herotest {

class FixtureFoe : public Lumora::View::LevelFoe {
 public:
  int hp = 1;
  int blows = 0;
  glm::vec3 lastBlow{0.0f};
  bool shield = false;
  bool barrelCarried = false;
  int barrelsDestroyed = 0;

  void OnHit(glm::vec3 blow, bool isPlayer) override {
    ++blows;
    lastBlow = blow;
    if (!isAlive || !isPlayer) return;
    if (--hp > 0) return;
    isAlive = false;
    gameObject()->SetLayer(engine::Physics::NameToLayer("EnemyDie"));
    if (PlayerController* hero = PlayerController::Instance()) {
      hero->PreCheckEnd();
      hero->ShowPerform();
    }
  }
  void DestroyBarriel() override {
    ++barrelsDestroyed;
    barrelCarried = false;
  }
  bool HasBarriel() const override { return barrelCarried; }
  bool HasShield() const override { return shield; }
  int Hp() const override { return hp; }
};

class CombatWorld : public HeroWorld {
 protected:
  void SetUp() override {
    foes.clear();
    shown.clear();
    HeroWorld::SetUp();
    if (HasFatalFailure()) return;
    Lumora::HeroWorld::level = {
        .countEnemyAlive = [this] { return AliveFoes(); },
        .isTutorial = [this] { return tutorial; },
        .isPvp = [this] { return pvp; },
        .stopFollow = [this] { Record("stopFollow"); },
        .checkNearEnemy = [this](const engine::Transform* from, float reach) -> Lumora::View::LevelFoe* {
          FixtureFoe* best = nullptr;
          for (FixtureFoe* foe : foes) {
            if (!foe->isAlive || foe->gameObject()->CompareTag("Boss")) continue;
            const float d = glm::distance(foe->transform()->position(), from->position());
            if (d <= reach && (!best || d < glm::distance(best->transform()->position(), from->position()))) best = foe;
          }
          return best;
        },
    };
    Lumora::HeroWorld::screens = {
        .showWinScreen = [this] { Record("win"); },
        .showFailScreen = [this] { Record("fail"); },
        .showEndTutorial = [this] { Record("endTutorial"); },
    };
    Lumora::HeroWorld::hideTutorialMiniScreen = [this] { Record("hideMiniScreen"); };
    Lumora::HeroWorld::countBot = [this] { return bots; };
    hero->StartGame();
  }

  void TearDown() override {
    Lumora::HeroWorld::level = {};
    Lumora::HeroWorld::screens = {};
    Lumora::HeroWorld::hideTutorialMiniScreen = nullptr;
    Lumora::HeroWorld::countBot = nullptr;
    HeroWorld::TearDown();
  }

  /// A standing foe (a static box 0.8 x 1.8) centred at `at`, on "Enemy" or "Boss" by its tag.
  FixtureFoe* Foe(glm::vec3 at, const std::string& tag = "Enemy") {
    engine::GameObject* o = engine::GameObject::Create(tag + std::to_string(foes.size()));
    o->SetTag(tag);
    o->SetLayer(engine::Physics::NameToLayer(tag == "Boss" ? "Boss" : "Enemy"));
    o->transform()->SetPosition(at);
    o->AddComponent<engine::BoxCollider>()->size = {0.8f, 1.8f, 1.0f};
    FixtureFoe* foe = o->AddComponent<FixtureFoe>();
    foes.push_back(foe);
    return foe;
  }

  /// A static trigger box of `size` centred at `at`, tagged `tag`.
  engine::GameObject* Volume(const std::string& tag, glm::vec3 at, glm::vec3 size) {
    engine::GameObject* o = engine::GameObject::Create(tag);
    o->SetTag(tag);
    o->transform()->SetPosition(at);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    return o;
  }

  int AliveFoes() const {
    int alive = 0;
    for (const FixtureFoe* foe : foes) alive += foe->isAlive ? 1 : 0;
    return alive;
  }

  /// Aims along `drag` (screen pixels from the aim origin), holds 0.2 s and releases.
  void Fire(glm::vec2 drag) {
    const glm::vec2 fromOrigin = drag - glm::vec2(30.0f * hero->Facing(), 0.0f);
    Aim(kCentre, fromOrigin, 12);
    Up(kCentre + fromOrigin);
  }
  glm::vec3 At() const { return hero->transform()->position(); }
  engine::Rigidbody* Body() const { return hero->GetComponent<engine::Rigidbody>(); }
  /// Game seconds since the runtime started.
  static double Now() { return engine::Time::TimeSinceStart(); }
  /// The game time at which `what` was first recorded, or a negative number.
  double When(const std::string& what) const {
    for (const auto& [name, at] : shown)
      if (name == what) return at;
    return -1.0;
  }

  static constexpr glm::vec2 kCentre{540.0f, 960.0f};

  std::vector<FixtureFoe*> foes;
  std::vector<std::pair<std::string, double>> shown;
  bool pvp = false;
  bool tutorial = false;
  int bots = 0;

 private:
  void Record(const std::string& what) { shown.emplace_back(what, Now()); }
};

}  // namespace herotest
