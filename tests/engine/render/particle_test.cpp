/*
 * Checks particle systems from emission to expiry: counts, playback state, motion, bounds, copying
 * and pooling. A typical test configures a silent one-shot effect, plays it, steps the fixture's
 * runtime by a known time and compares the result with hand-computed numbers. Emission from Play
 * happens on the next step, so a step must come between Play and a count, whereas Emit, Clear and
 * deactivation show at once. The tests on seeds and on undrawn runs build their own runtimes, so
 * that whole runs can be compared with each other.
 */
#include <string>
#include <vector>

#include "RenderTestWorld.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/core/Time.h"
#include "engine/render/RenderRegistry.h"

using namespace engine;
using render_test::RenderTestWorld;

namespace {

// The helper turns off playOnAwake and the emission rate, so an effect stays still until a test
// sets a burst or a rate and calls Play. Its lifetime of 0.5 s matters to tests that do not
// override it.
class ParticleTest : public RenderTestWorld {
 protected:
  /// A one-shot effect, not yet playing.
  ParticleSystem* MakeEffect(const std::string& name = "Fx") {
    GameObject* go = GameObject::Create(name);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = false;
    ps->duration = 1.0f;
    ps->rateOverTime = 0.0f;
    ps->startLifetime = 0.5f;
    ps->startSpeed = 1.0f;
    ps->shape.type = ParticleShapeType::SPHERE;
    return ps;
  }
};

// Instantiate copies shapes, ranges and enums by assignment: every field of the copy must
// write out exactly as the original's does, for ordinary and unusual settings alike.
TEST_F(ParticleTest, ACopyWritesEveryFieldAsItsOriginalDoes) {
  // Writes every object reference as null. The copy and the original may refer to different
  // objects, and that difference must not count as a field mismatch.
  struct NoReferences final : WriteContext {
    Json Reference(const Object*) override { return nullptr; }
  };
  struct Case {
    const char* name;
    ParticleShape shape;
    FloatRange speed, size;
    ParticleSimulationSpace space;
  };
  // The odd case uses a tiny radius, a negative angle and a very wide range, so that a value lost
  // or rounded on the way to the copy shows up in the written output.
  const std::vector<Case> cases = {
      {"defaults", {}, {}, {}, ParticleSimulationSpace::LOCAL},
      {"ranges", {ParticleShapeType::CIRCLE, 0.3f, 10.0f}, {1.0f, 2.5f}, {0.125f}, ParticleSimulationSpace::WORLD},
      {"odd", {ParticleShapeType::SPHERE, 1e-7f, -45.0f}, {-3.0f, 1e9f}, {0.1f, 0.1f}, ParticleSimulationSpace::WORLD},
  };
  const TypeInfo* type = TypeRegistry::Instance().Find(typeid(ParticleSystem));
  ASSERT_NE(type, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem* original = MakeEffect(c.name);
    original->shape = c.shape;
    original->startSpeed = c.speed;
    original->startSize = c.size;
    original->simulationSpace = c.space;
    auto* copy = Instantiate(original->gameObject())->GetComponent<ParticleSystem>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->shape.type, c.shape.type);
    EXPECT_EQ(copy->shape.radius, c.shape.radius);
    EXPECT_EQ(copy->startSpeed.max, c.speed.max);
    NoReferences writer;
    size_t fields = 0;
    // Walks up the base types as well, so inherited fields are compared along with the system's
    // own.
    for (const TypeInfo* t = type; t; t = t->Base())
      for (const FieldInfo& f : t->fields) {
        EXPECT_EQ(f.write(*copy, writer), f.write(*original, writer)) << f.name;
        ++fields;
      }
    // Guards against passing on an empty field list, where the loop above would compare nothing.
    EXPECT_GT(fields, 10u);
  }
}

TEST_F(ParticleTest, EmissionCountsFollowBurstRateAndCap) {
  struct Case {
    const char* name;
    int burst;
    float rate;
    int maxParticles;
    double after;  // seconds
    int expected;
  };
  // Expected counts are burst + rate * time, limited by the cap: 5 + 40 * 0.25 = 15, while 20 + 60
  // * 0.25 = 35 is held to 8.
  const std::vector<Case> cases = {
      {"burst", 20, 0.0f, 1000, 0.25, 20},
      {"rate", 0, 60.0f, 1000, 0.25, 15},
      {"burst and rate", 5, 40.0f, 1000, 0.25, 15},
      {"capped", 20, 60.0f, 8, 0.25, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem* ps = MakeEffect();
    ps->burstCount = c.burst;
    ps->rateOverTime = c.rate;
    ps->maxParticles = c.maxParticles;
    // Far longer than the run, so no particle expires and the count equals the number emitted.
    ps->startLifetime = 10.0f;
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 0) << "emission happens on the next step";
    runtime.RunFor(c.after);
    // The tolerance of one allows for a rate that falls just before or after a step boundary.
    EXPECT_NEAR(ps->particleCount(), c.expected, 1);
    DestroyImmediate(ps->gameObject());
  }
}

TEST_F(ParticleTest, AOneShotStopsPlayingOnceItsDurationHasPassedAndItsParticlesDied) {
  ParticleSystem* ps = MakeEffect();
  ps->burstCount = 10;
  // Lifetime outlasts duration on purpose. Burst particles live until 0.3 s while emission ends at
  // 0.2 s, which leaves a window where the system plays without emitting.
  ps->startLifetime = 0.3f;
  ps->duration = 0.2f;
  ps->Play();
  runtime.RunFor(0.1);
  EXPECT_EQ(ps->particleCount(), 10);
  EXPECT_TRUE(ps->isEmitting());
  runtime.RunFor(0.15);  // 0.25 s: past the duration, particles still alive
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 10);
  runtime.RunFor(0.1);  // 0.35 s: all expired
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->IsAlive());

  ps->Play();
  runtime.RunFrames(1);
  EXPECT_EQ(ps->particleCount(), 10) << "a finished system plays again";
}

TEST_F(ParticleTest, ALoopingSystemBurstsEveryCycleAndPlaysUntilStopped) {
  ParticleSystem* ps = MakeEffect();
  ps->loop = true;
  ps->duration = 0.5f;
  ps->burstCount = 4;
  ps->startLifetime = 0.2f;
  ps->Play();
  // The first burst died at 0.2 s and the second came at 0.5 s, so 4 are alive rather than 8.
  runtime.RunFor(0.55);  // the second cycle's burst is 0.05 s old
  EXPECT_EQ(ps->particleCount(), 4);
  // Now at 2.55 s, again 0.05 s after a burst. Stop below therefore finds live particles, which
  // the IsAlive check depends on.
  runtime.RunFor(2.0);
  EXPECT_TRUE(ps->isPlaying());

  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->IsAlive()) << "stopping lets the particles in flight finish";
  runtime.RunFor(0.3);
  EXPECT_EQ(ps->particleCount(), 0);

  ps->Play();
  runtime.RunFrames(1);
  // No step runs between this call and the count, so clearing has to take effect immediately.
  ps->Stop(true, ParticleStopBehavior::STOP_EMITTING_AND_CLEAR);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, UnscaledEffectsKeepRunningWhileTheGameIsPaused) {
  ParticleSystem* scaled = MakeEffect("Scaled");
  ParticleSystem* unscaled = MakeEffect("Unscaled");
  for (ParticleSystem* ps : {scaled, unscaled}) {
    ps->rateOverTime = 60.0f;
    ps->startLifetime = 0.4f;
    ps->duration = 5.0f;
    ps->Play();
  }
  // Set after Play but before the first step, so the whole run of this effect uses unscaled time.
  unscaled->useUnscaledTime = true;
  runtime.RunFor(0.1);
  const int before = scaled->particleCount();
  EXPECT_GT(before, 0);

  Time::SetTimeScale(0.0f);
  runtime.RunFor(0.5);
  EXPECT_EQ(scaled->particleCount(), before) << "frozen: nothing born, nothing dies";
  // Births and deaths balance at 60 * 0.4 = 24. The clock reads 0.1 + 0.5 = 0.6 s here, while the
  // scaled one stays at 0.1 s.
  EXPECT_NEAR(unscaled->particleCount(), 24, 1) << "a steady 60/s with 0.4 s lifetimes";
  EXPECT_NEAR(unscaled->time(), 0.6f, 1e-3f);
  EXPECT_NEAR(scaled->time(), 0.1f, 1e-3f);
}

TEST_F(ParticleTest, GravityAndTheShapeMoveParticlesInTheWorld) {
  ParticleSystem* falling = MakeEffect("Falling");
  falling->simulationSpace = ParticleSimulationSpace::WORLD;
  falling->gravityModifier = 1.0f;
  falling->startSpeed = 0.0f;
  falling->startLifetime = 5.0f;
  // Zero radius and zero speed start the particle exactly at the emitter, so gravity alone
  // explains where it ends up.
  falling->shape.radius = 0.0f;
  falling->burstCount = 1;
  falling->transform()->SetPosition({0, 10, 0});

  // LOCAL space under a parent turned upside down: gravity must still pull down in the world.
  ParticleSystem* local = MakeEffect("Local");
  local->gravityModifier = 1.0f;
  local->startSpeed = 0.0f;
  local->startLifetime = 5.0f;
  local->shape.radius = 0.0f;
  local->burstCount = 1;
  local->transform()->SetEulerAngles({0, 0, 180});

  // A narrow cone turned to face +x sprays along +x.
  ParticleSystem* jet = MakeEffect("Jet");
  // With radius and angle at zero, every particle leaves along the cone's axis. The 90 degree turn
  // about y carries +z to +x, so nearly all of the speed of 2 must appear in velocity.x.
  jet->shape = {ParticleShapeType::CONE, 0.0f, 0.0f};
  jet->startSpeed = 2.0f;
  jet->burstCount = 5;
  jet->simulationSpace = ParticleSimulationSpace::WORLD;
  jet->transform()->SetEulerAngles({0, 90, 0});

  for (ParticleSystem* ps : {falling, local, jet}) ps->Play();
  runtime.RunFor(0.25);
  // The jet is read at 0.25 s because it keeps the helper's 0.5 s lifetime and would be empty by
  // the 1 s check.
  for (const Particle& p : jet->particles()) {
    EXPECT_GT(p.velocity.x, 1.99f);
    EXPECT_NEAR(p.position.y, 0.0f, 1e-4f);
  }
  runtime.RunFor(0.75);
  ASSERT_EQ(falling->particleCount(), 1);
  // The drop is 0.5 * 9.81 * 1 = 4.905, so y should be near 5.095. The margin of 0.2 covers the
  // error of stepping in discrete frames.
  EXPECT_NEAR(falling->particles()[0].position.y, 10.0f - 0.5f * 9.81f, 0.2f) << "about g t^2 / 2 after 1 s";
  // Particles of a LOCAL system are stored in its own space, so the position has to go through
  // simulationToWorld before it can be compared with a world height.
  const glm::vec3 localInWorld = local->simulationToWorld() * glm::vec4(local->particles()[0].position, 1.0f);
  EXPECT_NEAR(localInWorld.y, -0.5f * 9.81f, 0.2f);
  EXPECT_TRUE(falling->bounds().Contains(falling->particles()[0].position));
}

TEST_F(ParticleTest, ColourAndSizeChangeOverEachParticlesLife) {
  ParticleSystem* ps = MakeEffect();
  ps->burstCount = 1;
  ps->startLifetime = 1.0f;
  ps->startSize = 0.4f;
  ps->sizeOverLifetimeEnd = 0.0f;
  ps->startColor = {1, 0, 0, 1};
  ps->colorOverLifetimeEnd = {1, 1, 1, 0};
  ps->Play();
  // This frame emits the particle, and the half second after it brings the particle to about half
  // its life: alpha runs from 1 to 0 and reads 0.5, size runs from 0.4 to 0 and reads 0.2.
  runtime.RunFrames(1);
  runtime.RunFor(0.5);
  ASSERT_EQ(ps->particleCount(), 1);
  const Particle& p = ps->particles()[0];
  EXPECT_NEAR(p.color.a, 0.5f, 0.03f);
  EXPECT_EQ(p.color.g, 0.0f) << "the colour over life multiplies the start colour";
  EXPECT_NEAR(p.size, 0.2f, 0.01f);
  EXPECT_NEAR(p.remainingLifetime, 0.5f, 0.02f);
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameEffectAndTheGameSequenceIsUntouched) {
  // Each call has a runtime of its own, so nothing carries over between runs except the seed
  // passed in. The draw comes after the effect has run: had particles used the game's sequence, 30
  // and 300 of them would leave it at different places.
  auto run = [](uint64_t seed, int emitted, float* gameDraw) {
    Runtime rt(RuntimeConfig{seed, 1080, 1920});
    GameObject* go = GameObject::Create("Fx");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->burstCount = emitted;
    ps->loop = false;
    ps->rateOverTime = 0.0f;
    ps->startSpeed = FloatRange(1.0f, 4.0f);
    // No Play call is needed, since playOnAwake keeps its default here.
    rt.RunFor(0.2);
    std::vector<glm::vec3> positions;
    for (const Particle& p : ps->particles()) positions.push_back(p.position);
    *gameDraw = Random::Value();
    return positions;
  };
  float drawA = 0, drawB = 0, drawC = 0, drawD = 0;
  const auto a = run(11, 30, &drawA);
  const auto b = run(11, 30, &drawB);
  const auto c = run(12, 30, &drawC);
  const auto d = run(11, 300, &drawD);
  ASSERT_EQ(a.size(), 30u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(drawA, drawB);
  EXPECT_EQ(drawA, drawD) << "ten times the particles leave the game's random numbers alone";
}

TEST_F(ParticleTest, WithoutARendererPlayingEmittingAndCountsMatchADrawnRunFrameByFrame) {
  // Each case plays in a runtime that draws and in one that does not; frame by frame the
  // states game code can read must agree, and so must the game's own random numbers after.
  struct Case {
    const char* name;
    ParticleShapeType shape;
    ParticleSimulationSpace space;
    bool loop;
    int burst;
    float rate;
    int maxParticles;
    FloatRange lifetime;
  };
  // The capped case is the most sensitive: with 20 in a burst and room for 15, each new particle
  // depends on when earlier ones expire. Random lifetimes must therefore match even when nothing
  // is drawn.
  const std::vector<Case> cases = {
      {"one-shot burst", ParticleShapeType::SPHERE, ParticleSimulationSpace::WORLD, false, 12, 0.0f, 1000, {0.1f, 0.6f}},
      {"looping rate", ParticleShapeType::CONE, ParticleSimulationSpace::LOCAL, true, 3, 45.0f, 1000, {0.2f, 0.5f}},
      {"capped", ParticleShapeType::CIRCLE, ParticleSimulationSpace::WORLD, true, 20, 90.0f, 15, {0.05f, 0.9f}},
      {"trail of a fixed lifetime", ParticleShapeType::SPHERE, ParticleSimulationSpace::WORLD, true, 0, 120.0f, 1000,
       {0.18f}},
  };
  // Returns one line of text per frame plus a final random draw, so a mismatch shows the frame and
  // the state that differ. Positions are left out, as the comparison covers counts, flags and
  // time.
  const auto play = [](const Case& c, bool drawn) {
    Runtime rt(RuntimeConfig{3, 1080, 1920});
    rt.Get<RenderRegistry>().SetDrawn(drawn);
    GameObject* go = GameObject::Create("Fx");
    go->transform()->SetPosition({1, 2, 0});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->shape.type = c.shape;
    ps->simulationSpace = c.space;
    ps->loop = c.loop;
    ps->duration = 0.4f;
    ps->burstCount = c.burst;
    ps->rateOverTime = c.rate;
    ps->maxParticles = c.maxParticles;
    ps->startLifetime = c.lifetime;
    ps->startSpeed = FloatRange(1.0f, 3.0f);
    ps->startSize = FloatRange(0.1f, 0.3f);
    ps->gravityModifier = 0.5f;
    std::vector<std::string> frames;
    for (int frame = 0; frame < 90; ++frame) {
      // Stops, emits by hand while stopped, then plays again, so the two runs must also agree
      // across changes made by game code.
      if (frame == 50) ps->Stop();
      if (frame == 60) ps->Emit(4);
      if (frame == 70) ps->Play();
      go->transform()->Translate({0.01f, 0, 0});
      rt.RunFrames(1);
      frames.push_back(std::to_string(ps->particleCount()) + (ps->isPlaying() ? " playing" : "") +
                       (ps->isEmitting() ? " emitting" : "") + (ps->IsAlive() ? " alive" : "") + " t=" +
                       std::to_string(ps->time()));
    }
    frames.push_back("game draws " + std::to_string(Random::Value()));
    return frames;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(play(c, false), play(c, true));
  }
}

TEST_F(ParticleTest, BoundsFollowTheParticlesAsTheyMoveAndAsMoreAreEmitted) {
  ParticleSystem* ps = MakeEffect();
  ps->simulationSpace = ParticleSimulationSpace::WORLD;
  ps->burstCount = 3;
  ps->startLifetime = 5.0f;
  ps->startSpeed = 4.0f;
  ps->startSize = 0.2f;
  ps->Play();
  // Asks for the bounds anew for each particle, so it sees them as they stand after the latest
  // step, Emit or Clear.
  const auto holdsAll = [&] {
    for (const Particle& p : ps->particles())
      if (!ps->bounds().Contains(p.position)) return false;
    return true;
  };
  for (int frame = 0; frame < 20; ++frame) {
    runtime.RunFrames(1);
    ASSERT_TRUE(holdsAll()) << "frame " << frame;
  }
  const Bounds before = ps->bounds();
  ps->transform()->SetPosition({30, 0, 0});
  // Emitting without a step checks that bounds computed earlier are not reused. The new particle
  // is near x = 30, so max.x must grow by well over 25.
  ps->Emit(1);  // between steps, far from the others
  EXPECT_TRUE(holdsAll());
  EXPECT_GT(ps->bounds().max.x, before.max.x + 25.0f);
  // Bounds that still held the old particles would reach past x = -25 and fail the last check.
  ps->Clear();
  ps->transform()->SetPosition({-30, 0, 0});
  ps->Emit(1);
  EXPECT_TRUE(holdsAll());
  EXPECT_LT(ps->bounds().max.x, -25.0f) << "only the particle alive now";
}

TEST_F(ParticleTest, APooledEffectClearsWhenPutAwayAndReplaysWhenTakenOut) {
  GameObject* root = GameObject::Create("FxHit");
  auto* ps = root->AddComponent<ParticleSystem>();
  ps->loop = false;
  ps->duration = 1.0f;
  ps->burstCount = 6;
  ps->rateOverTime = 0.0f;
  ps->startLifetime = 2.0f;
  // The child does not play on awake, so it stays silent until Play on the root reaches it.
  GameObject* sparks = GameObject::Create("Sparks");
  sparks->transform()->SetParent(root->transform());
  auto* child = sparks->AddComponent<ParticleSystem>();
  child->playOnAwake = false;
  child->loop = false;
  child->burstCount = 3;
  child->rateOverTime = 0.0f;

  runtime.RunFrames(1);
  EXPECT_TRUE(ps->isPlaying()) << "playOnAwake";
  EXPECT_EQ(ps->particleCount(), 6);
  EXPECT_FALSE(child->isPlaying());

  root->SetActive(false);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  // Time passes while the object is inactive. The effect must restart on activation rather than
  // pick up where it left off.
  runtime.RunFor(0.5);
  root->SetActive(true);
  runtime.RunFrames(1);
  EXPECT_EQ(ps->particleCount(), 6) << "played again from the start";

  ps->Play();  // already playing: only the child starts
  // A restarted root would show a second burst on top of its first 6, so an unchanged count proves
  // that it kept playing undisturbed.
  runtime.RunFrames(1);
  EXPECT_EQ(ps->particleCount(), 6);
  EXPECT_EQ(child->particleCount(), 3);
  ps->Clear();
  // Clear on the root empties the child as well, hence the sum.
  EXPECT_EQ(ps->particleCount() + child->particleCount(), 0);
  ps->Emit(2);
  EXPECT_EQ(ps->particleCount(), 2) << "Emit is immediate";
}

}  // namespace
