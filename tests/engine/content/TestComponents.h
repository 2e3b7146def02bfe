// Components the content tests load from files: a few field kinds each, and a shared log of
// lifecycle calls ("Grunt.Seeker.Awake") to check order and that references came first.
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/content/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace contenttest {

std::vector<std::string>& Events();

class Probe : public engine::Component {
 public:
  void Awake() override { Events().push_back(name() + "." + Kind() + ".Awake"); }
  void OnEnable() override { Events().push_back(name() + "." + Kind() + ".OnEnable"); }

 protected:
  virtual const char* Kind() const = 0;
};

class Health : public Probe {
 public:
  float hp = 10.0f;
  int armor = 0;

 protected:
  const char* Kind() const override { return "Health"; }
};

enum class Mood { CALM, ANGRY };

class Seeker : public Probe {
 public:
  float speed = 1.0f;
  Mood mood = Mood::CALM;
  glm::vec3 offset{0.0f};
  std::string label;
  engine::Ref<engine::GameObject> target;
  engine::Ref<Health> victim;
  std::vector<engine::Ref<engine::GameObject>> waypoints;

  // What Awake saw, to compare with the final values.
  engine::GameObject* targetAtAwake = nullptr;
  Health* victimAtAwake = nullptr;
  std::vector<engine::GameObject*> waypointsAtAwake;

  void Awake() override {
    Probe::Awake();
    targetAtAwake = target.Get();
    victimAtAwake = victim.Get();
    for (const auto& w : waypoints) waypointsAtAwake.push_back(w.Get());
  }

 protected:
  const char* Kind() const override { return "Seeker"; }
};

/// Not registered: Instantiate skips it.
class Unlisted : public engine::Component {};

}  // namespace contenttest
