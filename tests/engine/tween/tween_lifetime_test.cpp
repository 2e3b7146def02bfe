// How tweens end: Kill by target or handle, a destroyed target, callbacks that kill or chain.
#include "TweenWorld.h"

using namespace engine;
using namespace tween_test;

namespace {

// Ends tweens in different ways and checks three things afterwards: where the value stopped, how
// often the callbacks ran, and whether the engine still counts the tween as active. Fader serves
// as a component target, to tell tweens on a component from those on its game object or transform.
// Callbacks capture test locals by reference, so these must outlive the frames that are run.
class Fader : public Component {
 public:
  float alpha = 0.0f;
};

TEST_F(TweenWorld, KillStopsWhereTheTweenIsWithoutCallbacks) {
  Transform* t = MakeTransform();
  int updates = 0, completions = 0;
  Tween::Move(t, {10, 0, 0}, 1.0f).Ease(Ease::LINEAR).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completions; });
  Frames(30);
  EXPECT_TRUE(Tween::IsTweening(t));
  EXPECT_EQ(Tween::Kill(t), 1);
  EXPECT_FALSE(Tween::IsTweening(t));
  Frames(60);
  // 30 frames of 1/60 s are half of the linear 1 s move to 10, hence x = 5 and 30 updates; the 60
  // frames after the kill add nothing.
  EXPECT_TRUE(Near(t->position(), {5, 0, 0}));
  EXPECT_EQ(updates, 30);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(Active(), 0u);
}

TEST_F(TweenWorld, KillByGameObjectReachesItsTransformAndComponentsAndCanComplete) {
  GameObject* go = GameObject::Create("Panel");
  auto* fader = go->AddComponent<Fader>();
  GameObject* bystander = GameObject::Create("Bystander");
  float goValue = 0.0f;
  int completions = 0;
  Tween::Move(go->transform(), {10, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
  Tween::To(fader, 0.0f, 1.0f, 1.0f, [fader](float v) { fader->alpha = v; }).OnComplete([&] { ++completions; });
  Tween::To(go, 0.0f, 5.0f, 1.0f, [&](float v) { goValue = v; }).Delay(2.0f).OnComplete([&] { ++completions; });
  Tween::Move(bystander->transform(), {1, 0, 0}, 1.0f);
  Frames(10);

  EXPECT_EQ(Tween::Kill(fader, false), 1) << "a component reaches only its own tweens";
  // Two remain: the transform's move and the delayed tween on the object itself. The fader's was
  // already killed by the line above.
  EXPECT_EQ(Tween::Kill(go, true), 2);
  EXPECT_EQ(completions, 2);
  EXPECT_TRUE(Near(go->transform()->position(), {10, 0, 0}));
  EXPECT_EQ(goValue, 5.0f) << "a tween still in its delay jumps to its end too";
  EXPECT_LT(fader->alpha, 1.0f) << "killed without completing, it stays where it was";
  EXPECT_TRUE(Tween::IsTweening(bystander->transform()));
  // Runs past the 1 s length of the move and the fade, so a killed tween that still played would
  // raise the count.
  Frames(120);
  EXPECT_EQ(completions, 2);
}

TEST_F(TweenWorld, HandleKillCompletesOnceAndStaleHandlesDoNothing) {
  float value = 0.0f;
  int completions = 0;
  TweenHandle h = Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).OnComplete([&] { ++completions; });
  Frames(5);
  h.Kill(true);
  // The first kill ended the tween, so the repeat must neither apply the end value nor call
  // OnComplete again.
  h.Kill(true);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(h.IsActive());

  Frames(1);  // the killed tween's slot is free again
  float next = 0.0f;
  TweenHandle fresh = Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { next = v; }).Ease(Ease::LINEAR);
  ASSERT_EQ(fresh.index(), h.index()) << "the slot is reused, so the generation check is what protects it";
  h.Kill(true);
  // Were these to reach the new tween, a 5 s delay would hold it at its start; the kill above
  // would have put it at 1. Reading 0.5 after 30 frames rules out both.
  h.Ease(Ease::IN_QUAD).Delay(5.0f);
  Frames(30);
  EXPECT_TRUE(fresh.IsActive());
  EXPECT_NEAR(next, 0.5f, 1e-4f);
}

TEST_F(TweenWorld, TweenOnADestroyedTargetEndsSilently) {
  GameObject* go = GameObject::Create("Doomed");
  auto* fader = go->AddComponent<Fader>();
  int updates = 0, completions = 0;
  Tween::Move(go->transform(), {10, 0, 0}, 1.0f).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completions; });
  Tween::To(fader, 0.0f, 1.0f, 1.0f, [fader](float v) { fader->alpha = v; })
      .OnUpdate([&] { ++updates; })
      .OnComplete([&] { ++completions; });
  Frames(20);
  Destroy(go);
  Frames(1);  // still there during this frame's tween phase, gone at its end
  // Taken after the frame in which Destroy takes effect, as that frame may still add updates.
  const int updatesBefore = updates;
  Frames(60);
  EXPECT_EQ(updates, updatesBefore);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(Active(), 0u);
}

TEST_F(TweenWorld, TargetDestroyedByItsOwnCallbackGetsNoMoreCallbacks) {
  GameObject* go = GameObject::Create("Doomed");
  auto* fader = go->AddComponent<Fader>();
  int completions = 0;
  Tween::To(fader, 0.0f, 1.0f, 0.1f, [go](float v) {
    // The setter sees 1 on the tween's last step, just before OnComplete would be due, and by then
    // the target no longer exists.
    if (v >= 1.0f) DestroyImmediate(go);
  }).OnComplete([&] { ++completions; });
  Frames(10);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(Active(), 0u);
}

TEST_F(TweenWorld, OnCompleteCanChainANewTweenOnTheSameTarget) {
  Transform* t = MakeTransform();
  int legs = 0;
  Tween::Move(t, {1, 0, 0}, 0.5f).OnComplete([&] {
    ++legs;
    // Runs while the finished move is still inside its own callback, so it must not upset that
    // tween or the one started next.
    Tween::Kill(t);  // the usual "stop whatever runs on it" before starting the next
    Tween::Move(t, {1, 1, 0}, 0.5f).Ease(Ease::LINEAR).OnComplete([&] {
      ++legs;
      Tween::Move(t, {0, 1, 0}, 0.5f).OnComplete([&] { ++legs; });
    });
  });
  Frames(30);
  EXPECT_TRUE(Near(t->position(), {1, 0, 0}));
  Frames(15);
  EXPECT_TRUE(Near(t->position(), {1, 0.5f, 0}));
  // 15 frames finish the second leg and 30 play the third.
  Frames(45);
  EXPECT_TRUE(Near(t->position(), {0, 1, 0}));
  EXPECT_EQ(legs, 3);
  EXPECT_EQ(Active(), 0u);
}

TEST_F(TweenWorld, KillFromInsideCallbacksIsSafe) {
  Transform* a = MakeTransform("A");
  Transform* b = MakeTransform("B");
  Transform* c = MakeTransform("C");
  int aUpdates = 0, aDone = 0, bDone = 0, cDone = 0;
  // A kills itself from OnUpdate; on its way it completes B early.
  Tween::Move(a, {1, 0, 0}, 1.0f)
      .OnUpdate([&] {
        if (++aUpdates == 10) {
          // Completing B from inside A's update applies B's end value and runs its OnComplete at
          // once, and B must not finish a second time later.
          Tween::Kill(b, true);
          Tween::Kill(a);
        }
      })
      .OnComplete([&] { ++aDone; });
  Tween::Move(b, {2, 0, 0}, 1.0f).OnComplete([&] { ++bDone; });
  // C's OnComplete asks to complete C again; it must run once.
  Tween::Move(c, {3, 0, 0}, 0.2f).OnComplete([&] {
    ++cDone;
    Tween::Kill(c, true);
  });
  // A value tween killing itself through its handle from its own setter.
  TweenHandle self;
  int selfCalls = 0;
  self = Tween::Value(0.0f, 1.0f, 1.0f, [&](float) {
    ++selfCalls;
    // Completing calls the setter again with the end value, and that nested call reaches this line
    // too. The tween is already ending, so the recursion stops at two calls.
    self.Kill(true);
  });
  Frames(90);
  EXPECT_EQ(aUpdates, 10);
  EXPECT_EQ(aDone, 0);
  EXPECT_EQ(bDone, 1);
  EXPECT_TRUE(Near(b->position(), {2, 0, 0}));
  EXPECT_EQ(cDone, 1);
  EXPECT_EQ(selfCalls, 2) << "its first value, then the end value of the completing kill";
  EXPECT_EQ(Active(), 0u);
}

TEST_F(TweenWorld, TweensKeepRunningWhileTheirObjectIsInactive) {
  Transform* t = MakeTransform();
  Tween::Move(t, {1, 0, 0}, 0.5f);
  t->gameObject()->SetActive(false);
  Frames(30);
  EXPECT_TRUE(Near(t->position(), {1, 0, 0}));
}

TEST_F(TweenWorld, RuntimeTeardownWithLiveTweensIsClean) {
  int completions = 0;
  {
    // Leaves the block after one frame with both tweens unfinished. The counter lives outside, so
    // a callback run during teardown would show up.
    Runtime inner;
    Transform* t = GameObject::Create("T")->transform();
    Tween::Move(t, {1, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
    Tween::Value(0.0f, 1.0f, 1.0f, [](float) {});
    inner.Frame(1.0 / 60);
  }
  EXPECT_EQ(completions, 0);
}

}  // namespace
