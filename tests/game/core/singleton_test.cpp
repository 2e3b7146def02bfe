/*
 * Checks how two singleton bases look up their instance, with each test inside its own
 * engine::Runtime. Screens, on the plain base, is found in the scene even on an inactive object,
 * and is made on demand when none is left. Sdk, on the other base, answers null once its instance
 * has been destroyed, until Reset lets the next Instance call make one.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "game/core/Singleton.h"

namespace {

class Screens : public Lumora::Singleton<Screens> {};
class Sdk : public Lumora::TS_Singleton<Sdk> {};

TEST(SingletonTest, FindsTheSceneInstanceOrMakesOne) {
  engine::Runtime runtime;
  engine::GameObject* holder = engine::GameObject::Create("Holder");
  holder->SetActive(false);
  Screens* placed = holder->AddComponent<Screens>();
  EXPECT_EQ(Screens::Instance(), placed) << "found even on an inactive object";

  engine::DestroyImmediate(holder);
  Screens* made = Screens::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made->gameObject(), nullptr);
  EXPECT_EQ(Screens::Instance(), made);
}

TEST(SingletonTest, OnceTheKnownInstanceIsGoneAnotherPlacedOneIsFoundElseOneIsMade) {
  engine::Runtime runtime;
  Screens* first = Screens::Instance();
  ASSERT_NE(first, nullptr);
  // The pointer first must not be used after this. The new instance is judged by its own
  // gameObject, not by comparing it with first.
  engine::DestroyImmediate(first->gameObject());
  Screens* second = Screens::Instance();
  ASSERT_NE(second, nullptr) << "none left anywhere: a new one is made";
  EXPECT_NE(second->gameObject(), nullptr);

  // One placed on an inactive object, never woken, while the known one still lives.
  engine::GameObject* holder = engine::GameObject::Create("Holder");
  holder->SetActive(false);
  Screens* placed = holder->AddComponent<Screens>();
  EXPECT_EQ(Screens::Instance(), second);
  engine::DestroyImmediate(second->gameObject());
  EXPECT_EQ(Screens::Instance(), placed) << "the placed one is found once the known one is gone";

  engine::DestroyImmediate(holder);
  Screens* made = Screens::Instance();
  ASSERT_NE(made, nullptr);
  // The placed one sat on an inactive holder, so an active object proves that this instance is a
  // new one.
  EXPECT_TRUE(made->gameObject()->activeSelf()) << "a made one, not the inactive placed one";
  EXPECT_EQ(Screens::Instance(), made);
}

TEST(SingletonTest, SdkSingletonAnswersNothingOnceDestroyed) {
  engine::Runtime runtime;
  // The destroyed state is held statically, so it is cleared first in case an earlier runtime left
  // it set.
  Sdk::Reset();
  Sdk* sdk = Sdk::Instance();
  ASSERT_NE(sdk, nullptr);
  EXPECT_TRUE(Sdk::Exists());
  engine::DestroyImmediate(sdk->gameObject());
  EXPECT_EQ(Sdk::Instance(), nullptr) << "quitting: no new instance is made";
  EXPECT_FALSE(Sdk::Exists());
  Sdk::Reset();
  EXPECT_NE(Sdk::Instance(), nullptr);
}

}  // namespace
