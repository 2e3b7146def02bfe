// A running world with the test content folder, shared by the content tests.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "tests/engine/content/TestComponents.h"

namespace contenttest {

class ContentWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    Events().clear();
    engine::Resources::SetContentRoot(LUMORA_TEST_FIXTURES "/content");
    // The game plugs in the physics layer names; the tests use three of their own.
    engine::SceneLoader::SetLayerResolver([](std::string_view name) {
      if (name == "Default") return 0;
      if (name == "Player") return 8;
      if (name == "Enemy") return 9;
      return -1;
    });
  }
  void TearDown() override { engine::SceneLoader::SetLayerResolver(nullptr); }

  engine::Scene& scene() { return *runtime.scenes().active(); }

  // A missing object or component fails the test by throwing: the test stops there, and the
  // checks below never go through a null pointer.
  static engine::GameObject& Must(engine::GameObject* object) {
    if (!object) throw std::runtime_error("missing object");
    return *object;
  }
  /// An object below `root` by path, active or not.
  static engine::GameObject& At(engine::GameObject& root, std::string_view path) {
    engine::Transform* t = root.transform()->Find(path);
    if (!t) throw std::runtime_error("no object at " + std::string(path) + " below " + root.name());
    return *t->gameObject();
  }
  template <class T>
  static T& Get(const engine::GameObject& object) {
    T* c = object.GetComponent<T>();
    if (!c) throw std::runtime_error("missing component on " + object.name());
    return *c;
  }

  static int Count(std::string_view event) {
    int n = 0;
    for (const std::string& e : Events()) n += e == event;
    return n;
  }

  engine::Runtime runtime;
};

}  // namespace contenttest
