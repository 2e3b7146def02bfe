// Transform: world poses through parents, and the world version that caches (physics bodies
// and colliders) follow it by.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

::testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected) {
  if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), glm::vec3(1e-4f))))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

class TransformTest : public ::testing::Test {
 protected:
  /// root -> a -> b -> c, each one metre further along x, and a sibling of a.
  TransformTest() {
    Transform* parent = nullptr;
    for (const char* name : {"Root", "A", "B", "C"}) {
      Transform* t = GameObject::Create(name)->transform();
      if (parent) t->SetParent(parent, false);
      if (parent) t->SetLocalPosition({1, 0, 0});
      chain.push_back(t);
      parent = t;
    }
    sibling = GameObject::Create("Sibling")->transform();
    sibling->SetParent(chain[0], false);
  }

  Runtime runtime;
  std::vector<Transform*> chain;
  Transform* sibling = nullptr;
};

TEST_F(TransformTest, WorldVersionMovesWithEveryChangeAtOrAboveAndOnlyThen) {
  Transform* c = chain[3];
  uint32_t seen = c->worldVersion();
  auto changed = [&]() {
    const uint32_t now = c->worldVersion();
    const bool moved = now != seen;
    seen = now;
    return moved;
  };
  (void)c->position();
  (void)c->rotation();
  EXPECT_FALSE(changed()) << "reading changes nothing";
  sibling->SetLocalPosition({0, 5, 0});
  GameObject::Create("Elsewhere")->transform()->SetPosition({1, 1, 1});
  EXPECT_FALSE(changed()) << "a sibling's branch and another object";
  for (Transform* t : chain) {
    t->SetLocalRotation(t->localRotation() * glm::angleAxis(0.1f, glm::vec3(0, 1, 0)));
    EXPECT_TRUE(changed()) << t->name();
  }
  // Several changes above it between two looks, the lower ones first and the nearest not read.
  c->SetLocalScale({2, 2, 2});
  chain[1]->SetLocalPosition({1, 1, 0});
  chain[0]->SetPosition({3, 0, 0});
  EXPECT_TRUE(changed());
  EXPECT_FALSE(changed());
  chain[2]->SetParent(sibling, true);
  EXPECT_TRUE(changed()) << "a new parent above it";
  sibling->SetLocalPosition({0, 0, 0});
  EXPECT_TRUE(changed()) << "the new parent moved";
  chain[1]->SetLocalPosition({9, 9, 9});
  EXPECT_FALSE(changed()) << "the old one is no longer above it";
}

TEST_F(TransformTest, WorldPosesFollowChangesAboveWhateverWasReadInBetween) {
  Transform* b = chain[2];
  Transform* c = chain[3];
  EXPECT_TRUE(Near(c->position(), {3, 0, 0}));
  c->SetLocalPosition({2, 0, 0});        // c stale, b fresh
  chain[0]->SetPosition({10, 0, 0});     // marks root, a, b; c was stale already
  EXPECT_TRUE(Near(c->position(), {14, 0, 0}));
  EXPECT_TRUE(Near(b->position(), {12, 0, 0}));
  (void)b->worldVersion();               // b's version fresh, its matrix and rotation not
  chain[1]->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
  EXPECT_TRUE(Near(b->position(), {11, 1, 0}));
  EXPECT_TRUE(Near(c->position(), {11, 3, 0}));
  EXPECT_TRUE(Near(c->up(), {-1, 0, 0}));
  chain[0]->SetPosition({0, 0, 0});
  EXPECT_TRUE(Near(c->up(), {-1, 0, 0}));
  EXPECT_TRUE(Near(c->position(), {1, 3, 0}));
  c->SetParent(nullptr, true);
  EXPECT_TRUE(Near(c->position(), {1, 3, 0})) << "kept its world pose";
  chain[0]->SetPosition({50, 0, 0});
  EXPECT_TRUE(Near(c->position(), {1, 3, 0})) << "no longer below the root";

  // World poses set below a parent go through its inverse, which must follow the parent.
  EXPECT_TRUE(Near(b->InverseTransformPoint(b->position()), {0, 0, 0}));
  chain[1]->SetLocalPosition({5, 0, 0});
  c->SetParent(b, false);
  c->SetPosition({0, 0, 0});
  EXPECT_TRUE(Near(c->position(), {0, 0, 0}));
  EXPECT_TRUE(Near(b->InverseTransformPoint(b->position()), {0, 0, 0}));
}

}  // namespace
