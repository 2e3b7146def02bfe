// ParticleSystem: a CPU-simulated particle effect (blood, hits, sparks, coin bursts). The
// runtime steps every live system once per frame after LateUpdate; the platform only draws
// particles() as camera-facing quads with the system's material.
//
//   ps->burstCount = 20;
//   ps->rateOverTime = 0;
//   ps->Play();                      // and its child systems; emits on the next step
//   if (!ps->isPlaying()) ...        // a one-shot is done: duration passed, nothing alive
//
// Deterministic: each system draws its own numbers from a generator seeded once from
// engine::Random (or from randomSeed), so an effect never shifts the game's own sequence.
// No allocation per frame once the particle count has reached its usual peak.
//
// Headless (RenderRegistry::drawn() false) nothing draws the particles, so each one keeps
// only its lifetime: playing, emitting, the cycle time and the particle count are exactly
// what a drawn run shows (random lifetimes come from the same draws), while positions,
// velocities, colours, sizes and bounds are left unsimulated.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Random.h"
#include "engine/render/Renderer.h"

namespace engine {

/// A value drawn evenly from [min, max]. In files: a number, or [min, max].
struct FloatRange {
  float min = 0.0f;
  float max = 0.0f;
  FloatRange() = default;
  FloatRange(float value) : min(value), max(value) {}  // NOLINT: a plain number is a fixed range
  FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

enum class ParticleShapeType : uint8_t {
  SPHERE,  // from inside a ball, moving outwards
  CONE,    // from a disc in the local x-y plane, along +z, spreading up to `angle`
  CIRCLE,  // from a disc in the local x-y plane, moving outwards in that plane
};

/// In files: {"type": "CONE", "radius": 0.5, "angle": 25}.
struct ParticleShape {
  ParticleShapeType type = ParticleShapeType::CONE;
  float radius = 1.0f;  // metres
  float angle = 25.0f;  // degrees from +z, CONE only
};

enum class ParticleSimulationSpace : uint8_t {
  LOCAL,  // particles move with the system's transform (and mirror with it)
  WORLD,  // particles stay where they were emitted
};

enum class ParticleStopBehavior : uint8_t { STOP_EMITTING, STOP_EMITTING_AND_CLEAR };

struct Particle {
  glm::vec3 position{0.0f};  // simulation space (see ParticleSystem::simulationToWorld)
  glm::vec3 velocity{0.0f};  // metres per second, simulation space
  glm::vec4 startColor{1.0f};
  glm::vec4 color{1.0f};     // now: startColor times the colour over life
  float startSize = 1.0f;    // metres
  float size = 1.0f;         // now
  float remainingLifetime = 0.0f;  // seconds
  float startLifetime = 1.0f;      // seconds
};

class ParticleSystem final : public Renderer {
 public:
  ParticleSystem();

  float duration = 5.0f;  // seconds of one emission cycle (at least 0.01)
  bool loop = true;
  bool playOnAwake = true;  // plays each time it becomes active and enabled
  bool useUnscaledTime = false;  // real time: keeps running while the game is paused
  int burstCount = 0;            // particles at the start of each cycle
  float rateOverTime = 10.0f;    // particles per second while emitting
  FloatRange startLifetime{5.0f};  // seconds
  FloatRange startSpeed{5.0f};     // metres per second
  FloatRange startSize{1.0f};      // metres
  glm::vec4 startColor{1.0f};      // linear RGBA
  glm::vec4 colorOverLifetimeStart{1.0f};  // multiplier at birth ...
  glm::vec4 colorOverLifetimeEnd{1.0f};    // ... blending to this at death
  float sizeOverLifetimeEnd = 1.0f;        // size multiplier at death (1 at birth)
  float gravityModifier = 0.0f;            // times the world's gravity (9.81 m/s^2 down)
  ParticleShape shape;
  int maxParticles = 1000;
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::LOCAL;
  uint32_t randomSeed = 0;  // 0: taken from engine::Random when first needed

  /// Starts (or restarts, once stopped or finished) this system and those below it.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::STOP_EMITTING);
  /// Removes every particle now.
  void Clear(bool withChildren = true);
  /// Emits `count` particles now, playing or not.
  void Emit(int count);

  /// From Play() until Stop(), or for a non-looping system until its duration has passed
  /// and no particle is left.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  /// Playing, or particles still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  /// Seconds into the current cycle.
  float time() const { return time_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  /// Only lifetimes are kept while nothing draws (see the top of this file).
  std::span<const Particle> particles() const { return particles_; }
  /// Maps particle positions to the world: identity in WORLD space, the transform in LOCAL.
  glm::mat4 simulationToWorld() const;

  Bounds bounds() const override;

  /// Advances by `seconds` of its own time base; the runtime calls this once per frame.
  void Simulate(float seconds);

  /// Whether the particles are simulated for drawing; RenderRegistry keeps it in step with
  /// its drawn() setting.
  void SetDrawn(bool drawn) { drawn_ = drawn; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  SharedMaterial DefaultMaterial() const override { return Materials::DefaultParticle(); }

 private:
  void PlaySelf();
  void StopSelf(ParticleStopBehavior behavior);
  void EmitOne();
  void EnsureSeeded();
  float Sample(const FloatRange& range);

  std::vector<Particle> particles_;
  RandomSource random_;
  bool seeded_ = false;
  bool playing_ = false;
  bool emitting_ = false;
  bool burstDue_ = false;
  bool autoPlayDue_ = false;  // became live; playOnAwake is read on the next step
  float time_ = 0.0f;
  float rateCarry_ = 0.0f;  // fraction of a particle owed by the rate
  bool drawn_ = true;        // false: particles keep their lifetimes only
  // Bounds are found when asked for (the renderer culls and sorts with them), not every step.
  mutable Bounds localBounds_;  // simulation space, without particle sizes
  mutable float largestSize_ = 0.0f;
  mutable bool boundsStale_ = false;
};

}  // namespace engine
