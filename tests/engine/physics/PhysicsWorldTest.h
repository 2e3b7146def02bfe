// A small world for physics scenarios: a runtime stepped at the game's 50 Hz physics rate
// (one fixed step per frame), a floor, boxes, and a component that writes down every contact
// call it gets.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace physics_test {

using namespace engine;

inline ::testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
  if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), glm::vec3(tolerance))))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ") within "
                                       << tolerance;
}

/// Writes "<object>: <Call> <other object>" for every contact call into a shared log.
class Recorder : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  std::function<void(const Collision&)> onCollisionEnter;
  std::function<void(Collider&)> onTriggerEnter;
  Collision lastEnter;

  void OnCollisionEnter(const Collision& c) override {
    Write("CollisionEnter", c.collider);
    lastEnter = c;
    if (onCollisionEnter) onCollisionEnter(c);
  }
  void OnCollisionStay(const Collision& c) override { Write("CollisionStay", c.collider); }
  void OnCollisionExit(const Collision& c) override { Write("CollisionExit", c.collider); }
  void OnTriggerEnter(Collider& other) override {
    Write("TriggerEnter", &other);
    if (onTriggerEnter) onTriggerEnter(other);
  }
  void OnTriggerStay(Collider& other) override { Write("TriggerStay", &other); }
  void OnTriggerExit(Collider& other) override { Write("TriggerExit", &other); }

 private:
  void Write(const char* call, const Collider* other) {
    if (log) log->push_back(name() + ": " + call + " " + other->name());
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() { Physics::ResetLayers(); }
  ~PhysicsTest() override { Physics::ResetLayers(); }

  static constexpr double kStep = 0.02;  // one frame = one physics step

  void Steps(int count) { runtime.RunFrames(count, kStep); }
  PhysicsWorld& world() { return runtime.Get<PhysicsWorld>(); }

  /// A static box whose top face is at y = 0.
  GameObject* Floor(const std::string& name = "Floor", glm::vec3 size = {40, 1, 40}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition({0, -size.y * 0.5f, 0});
    go->AddComponent<BoxCollider>()->size = size;
    return go;
  }
  GameObject* StaticBox(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f)) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->AddComponent<BoxCollider>()->size = size;
    return go;
  }
  Rigidbody* DynamicBox(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f)) {
    GameObject* go = StaticBox(name, position, size);
    return go->AddComponent<Rigidbody>();
  }
  /// A component that must be there: a missing one stops the test by throwing.
  template <class T>
  static T& Get(const GameObject* go) {
    T* c = go ? go->GetComponent<T>() : nullptr;
    if (!c) throw std::runtime_error("missing component");
    return *c;
  }
  Recorder* Record(GameObject* go) {
    auto* r = go->AddComponent<Recorder>();
    r->log = &log;
    return r;
  }
  /// What one object heard, with runs of the same call folded into one.
  std::vector<std::string> Heard(const std::string& object) const {
    std::vector<std::string> out;
    const std::string prefix = object + ": ";
    for (const std::string& line : log) {
      if (line.rfind(prefix, 0) != 0) continue;
      const std::string call = line.substr(prefix.size());
      if (out.empty() || out.back() != call) out.push_back(call);
    }
    return out;
  }
  int CountOf(const std::string& line) const {
    int n = 0;
    for (const std::string& l : log) n += l == line;
    return n;
  }

  std::vector<std::string> log;  // before the runtime: its teardown still reports exits
  Runtime runtime;
};

}  // namespace physics_test
