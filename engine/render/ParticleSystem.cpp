/*
 * Reads particle settings from content and simulates the particles on the CPU. Simulate drives
 * everything: it starts a pending automatic play, ages the living particles, then emits new ones
 * through EmitOne. Play and Stop only set the flags it acts on, though Stop can also empty the
 * buffer at once. When the registry says nothing is drawn, lifetimes still run but positions,
 * colours and sizes are skipped.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

// Both are written member by member as numbers and names and read back to the same value.
template <>
struct IsPlainField<FloatRange> : std::true_type {};
template <>
struct IsPlainField<ParticleShape> : std::true_type {};

template <>
struct FieldCodec<FloatRange> {
  // A plain number is stored as a fixed range; [1, 3] gives both ends. On failure r keeps its old
  // value, since it is assigned only after the checks.
  static bool Read(FloatRange& r, const Json& j, ReadContext& ctx) {
    if (j.is_number()) {
      r = FloatRange(j.get<float>());
      return true;
    }
    float v[2];
    if (!j.is_array()) return ctx.Error(std::string("expected a number or [min, max], found ") + JsonTypeName(j)), false;
    if (!ReadFloats(v, 2, j, ctx)) return false;
    if (v[0] > v[1]) return ctx.Error("expected [min, max] with min <= max"), false;
    r = FloatRange(v[0], v[1]);
    return true;
  }
  static Json Write(const FloatRange& r, WriteContext&) {
    // Equal ends collapse to one number, so a range read from [2, 2] is written as 2.
    if (r.min == r.max) return r.min;
    return Json::array({r.min, r.max});
  }
};

namespace {

[[maybe_unused]] const bool kShapes = RegisterEnum<ParticleShapeType>(
    "ParticleShapeType", {{"SPHERE", ParticleShapeType::SPHERE},
                          {"CONE", ParticleShapeType::CONE},
                          {"CIRCLE", ParticleShapeType::CIRCLE}});
[[maybe_unused]] const bool kSpaces = RegisterEnum<ParticleSimulationSpace>(
    "ParticleSimulationSpace",
    {{"LOCAL", ParticleSimulationSpace::LOCAL}, {"WORLD", ParticleSimulationSpace::WORLD}});

// The physics world's default gravity; effects do not follow a changed physics setting.
constexpr glm::vec3 kGravity{0.0f, -9.81f, 0.0f};
constexpr float kMinDuration = 0.01f;  // seconds; keeps a looping cycle from spinning

/// Prefixes errors with the name of the member being read ("radius: expected a number").
class MemberContext final : public ReadContext {
 public:
  MemberContext(ReadContext& outer, std::string member) : outer_(outer), member_(std::move(member)) {}
  void Error(std::string message) override { outer_.Error(member_ + ": " + message); }
  // References pass straight through, so an error reported later for one does not carry the member
  // prefix.
  void DeferReference(const Json& value, std::function<bool(Object*)> assign, std::string expected) override {
    outer_.DeferReference(value, std::move(assign), std::move(expected));
  }

 private:
  ReadContext& outer_;
  std::string member_;
};

}  // namespace

template <>
struct FieldCodec<ParticleShape> {
  static bool Read(ParticleShape& s, const Json& j, ReadContext& ctx) {
    if (!j.is_object()) return ctx.Error(std::string("expected an object, found ") + JsonTypeName(j)), false;
    // Working on a copy lets omitted keys keep their current values, and leaves s untouched when a
    // later key fails.
    ParticleShape read = s;
    for (const auto& [key, value] : j.items()) {
      MemberContext member(ctx, key);
      bool ok = false;
      if (key == "type") {
        ok = FieldCodec<ParticleShapeType>::Read(read.type, value, member);
      } else if (key == "radius") {
        ok = FieldCodec<float>::Read(read.radius, value, member);
      } else if (key == "angle") {
        ok = FieldCodec<float>::Read(read.angle, value, member);
      } else {
        member.Error("unknown field (a shape has type, radius and angle)");
      }
      if (!ok) return false;
    }
    s = read;
    return true;
  }
  static Json Write(const ParticleShape& s, WriteContext& ctx) {
    return Json{{"type", FieldCodec<ParticleShapeType>::Write(s.type, ctx)}, {"radius", s.radius}, {"angle", s.angle}};
  }
};

LUMORA_COMPONENT(engine::ParticleSystem, ParticleSystem) {
  t.Base<Renderer>();
  t.Field("duration", &ParticleSystem::duration);
  t.Field("loop", &ParticleSystem::loop);
  t.Field("playOnAwake", &ParticleSystem::playOnAwake);
  t.Field("useUnscaledTime", &ParticleSystem::useUnscaledTime);
  t.Field("burstCount", &ParticleSystem::burstCount);
  t.Field("rateOverTime", &ParticleSystem::rateOverTime);
  t.Field("startLifetime", &ParticleSystem::startLifetime);
  t.Field("startSpeed", &ParticleSystem::startSpeed);
  t.Field("startSize", &ParticleSystem::startSize);
  t.Field("startColor", &ParticleSystem::startColor);
  t.Field("colorOverLifetimeStart", &ParticleSystem::colorOverLifetimeStart);
  t.Field("colorOverLifetimeEnd", &ParticleSystem::colorOverLifetimeEnd);
  t.Field("sizeOverLifetimeEnd", &ParticleSystem::sizeOverLifetimeEnd);
  t.Field("gravityModifier", &ParticleSystem::gravityModifier);
  t.Field("shape", &ParticleSystem::shape);
  t.Field("maxParticles", &ParticleSystem::maxParticles);
  t.Field("simulationSpace", &ParticleSystem::simulationSpace);
  t.Field("randomSeed", &ParticleSystem::randomSeed);
}

ParticleSystem::ParticleSystem() {
  // Billboards in shadow maps only flicker.
  castShadows = false;
  receiveShadows = false;
}

void ParticleSystem::Play(bool withChildren) {
  if (!withChildren) return PlaySelf();
  for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>()) ps->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  if (!withChildren) return StopSelf(behavior);
  for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) ps->StopSelf(behavior);
}

void ParticleSystem::Clear(bool withChildren) {
  if (!withChildren) return particles_.clear();
  for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) ps->particles_.clear();
}

// Does nothing while already emitting, so repeated calls do not restart the cycle. A system that
// has stopped emitting starts a new cycle and keeps its living particles.
void ParticleSystem::PlaySelf() {
  autoPlayDue_ = false;
  if (playing_ && emitting_) return;
  EnsureSeeded();
  playing_ = emitting_ = burstDue_ = true;
  time_ = 0.0f;
  rateCarry_ = 0.0f;
  // Room for the usual peak up front, so the steady state never grows the buffer.
  const float peak = static_cast<float>(std::max(burstCount, 0)) +
                     std::ceil(std::max(rateOverTime, 0.0f) * std::max(startLifetime.max, 0.0f)) + 1.0f;
  // With a burst of 10, a rate of 20 and a longest lifetime of 1.5 s this reserves 10 + 30 + 1 =
  // 41 places, or maxParticles if that is lower. Clamping comes before the cast because a negative
  // float must not become a size_t.
  particles_.reserve(static_cast<size_t>(std::clamp(peak, 0.0f, static_cast<float>(std::max(maxParticles, 0)))));
}

// Also cancels a pending automatic play. Particles that are not cleared live on: Simulate keeps
// ageing them although playing_ is already false.
void ParticleSystem::StopSelf(ParticleStopBehavior behavior) {
  autoPlayDue_ = false;
  playing_ = emitting_ = burstDue_ = false;
  if (behavior == ParticleStopBehavior::STOP_EMITTING_AND_CLEAR) particles_.clear();
}

// Works without Play and leaves playing_ alone; the particles still age because Simulate runs
// while the buffer is not empty.
void ParticleSystem::Emit(int count) {
  EnsureSeeded();
  for (int i = 0; i < count; ++i) EmitOne();
}

// Seeds once, at first use: a later change of randomSeed has no effect after that, and a replay
// continues the sequence instead of repeating it. A randomSeed of 0 takes a seed from the shared
// Random.
void ParticleSystem::EnsureSeeded() {
  if (seeded_) return;
  random_.Seed(randomSeed != 0 ? randomSeed : static_cast<uint64_t>(Random::Range(1, INT_MAX)));
  seeded_ = true;
}

// A fixed or inverted range returns min and uses up no random number.
float ParticleSystem::Sample(const FloatRange& range) {
  return range.max > range.min ? random_.Range(range.min, range.max) : range.min;
}

void ParticleSystem::EmitOne() {
  // At the limit the new particle is dropped; no living one is replaced.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Particle p;
  if (!drawn_ && !(startLifetime.max > startLifetime.min)) {
    // Undrawn with a fixed lifetime: no number drawn could change anything left to see.
    p.startLifetime = p.remainingLifetime = std::max(startLifetime.min, 1e-4f);
    particles_.push_back(p);
    return;
  }
  // Otherwise the numbers are drawn the same way drawn or not, so lifetimes (and with them
  // isPlaying and the counts) never depend on whether anything draws.
  glm::vec3 ball(0.0f);
  glm::vec2 disc(0.0f);
  if (shape.type == ParticleShapeType::SPHERE)
    ball = random_.InsideUnitSphere();
  else
    disc = random_.InsideUnitCircle();
  const float speed = Sample(startSpeed);
  // The small minimum keeps the division by startLifetime in Simulate away from zero.
  p.startLifetime = std::max(Sample(startLifetime), 1e-4f);
  p.remainingLifetime = p.startLifetime;
  p.startSize = std::max(Sample(startSize), 0.0f);
  p.size = p.startSize;
  if (!drawn_) {
    particles_.push_back(p);
    return;
  }

  glm::vec3 position(0.0f), direction(0.0f, 0.0f, 1.0f);
  const float radius = std::max(shape.radius, 0.0f);
  switch (shape.type) {
    case ParticleShapeType::SPHERE:
      position = ball * radius;
      // A point at the very centre has no direction, and normalising it would give NaN.
      direction = glm::length(ball) > 1e-6f ? glm::normalize(ball) : glm::vec3(0.0f, 0.0f, 1.0f);
      break;
    case ParticleShapeType::CONE: {
      // The same disc point sets both position and lean: the centre flies straight along +z, the
      // rim leans by the full angle. At 45 degrees the spread is 1, so disc (1, 0) heads along (1,
      // 0, 1). The cap at 89 keeps the tangent finite.
      const float spread = std::tan(glm::radians(std::clamp(shape.angle, 0.0f, 89.0f)));
      position = glm::vec3(disc * radius, 0.0f);
      direction = glm::normalize(glm::vec3(disc * spread, 1.0f));
      break;
    }
    case ParticleShapeType::CIRCLE:
      position = glm::vec3(disc * radius, 0.0f);
      direction = glm::length(disc) > 1e-6f ? glm::vec3(glm::normalize(disc), 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
      break;
  }
  // World particles are transformed once, at birth, so moving the object later leaves them behind.
  // Local ones stay in local space and follow it through simulationToWorld().
  if (simulationSpace == ParticleSimulationSpace::WORLD) {
    const Transform* t = transform();
    position = t->TransformPoint(position);
    // Through the scale's signs as well, so a mirrored effect sprays the mirrored way.
    const glm::vec3 scaled = t->TransformVector(direction);
    // Normalising keeps the scale from changing the speed. A scale that flattens the direction to
    // nothing falls back to TransformDirection.
    direction = glm::length(scaled) > 1e-6f ? glm::normalize(scaled) : t->TransformDirection(direction);
  }
  p.position = position;
  p.velocity = direction * speed;
  p.startColor = startColor;
  p.color = startColor * colorOverLifetimeStart;
  particles_.push_back(p);
  boundsStale_ = true;
}

void ParticleSystem::Simulate(float seconds) {
  // The automatic play waits for the first Simulate after enabling, so playOnAwake can still be
  // changed and an explicit Play or Stop in between wins. It happens even when the step is zero.
  if (autoPlayDue_) {
    autoPlayDue_ = false;
    if (playOnAwake && !playing_) PlaySelf();
  }
  // Written as a negation so that NaN is turned away too.
  if (!(seconds > 0.0f) || (!playing_ && particles_.empty())) return;
  const float dt = seconds;

  // Without a renderer only lifetimes run out (in the same order), since nothing reads where
  // a particle is or how it looks.
  glm::vec3 gravity = kGravity * gravityModifier;
  if (drawn_ && simulationSpace == ParticleSimulationSpace::LOCAL && gravityModifier != 0.0f) {
    // Takes world gravity into local space, so that it still pulls down in the world when the
    // object is turned. At a uniform scale of 2 the local pull is 4.905, which the scale brings
    // back to 9.81.
    gravity = glm::mat3(transform()->worldToLocalMatrix()) * gravity;
    if (!std::isfinite(gravity.x + gravity.y + gravity.z)) gravity = glm::vec3(0.0f);  // a zero scale
  }
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.remainingLifetime -= dt;
    if (p.remainingLifetime <= 0.0f) {
      // The last particle fills the gap and i stays put, so the moved one is aged in this step as
      // well. Buffer order is therefore not birth order.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    if (drawn_) {
      p.velocity += gravity * dt;
      p.position += p.velocity * dt;
      // Runs from 0 at birth towards 1 at death. With 0.5 s left of 2 s the age is 0.75, and a
      // sizeOverLifetimeEnd of 0 leaves a quarter of the start size.
      const float age = 1.0f - p.remainingLifetime / p.startLifetime;
      p.color = p.startColor * glm::mix(colorOverLifetimeStart, colorOverLifetimeEnd, age);
      p.size = p.startSize * glm::mix(1.0f, sizeOverLifetimeEnd, age);
    }
    ++i;
  }
  if (drawn_) boundsStale_ = true;

  // Emission follows ageing, so particles born in this step keep their full lifetime until the
  // next.
  if (emitting_) {
    const float cycle = std::max(duration, kMinDuration);
    float left = dt;
    // Splits the step at cycle ends. With a looping duration of 1, time_ at 0.9 and a step of 0.3,
    // it emits for 0.1, wraps, fires the burst again and emits for the remaining 0.2.
    while (left > 0.0f && emitting_) {
      if (burstDue_) {
        burstDue_ = false;
        for (int i = 0; i < burstCount; ++i) EmitOne();
      }
      const float step = std::min(left, cycle - time_);
      rateCarry_ += std::max(rateOverTime, 0.0f) * step;
      // The fraction is carried over so low rates still emit: at 10 per second and steps of 0.016
      // s each step adds 0.16, and the seventh reaches 1.12, emits one and keeps 0.12.
      const int count = static_cast<int>(rateCarry_);
      rateCarry_ -= static_cast<float>(count);
      for (int i = 0; i < count; ++i) EmitOne();
      time_ += step;
      left -= step;
      // The tolerance absorbs float rounding, which could otherwise leave a sliver of the cycle to
      // run.
      if (time_ >= cycle - 1e-6f) {
        if (loop) {
          time_ = 0.0f;
          burstDue_ = true;
        } else {
          time_ = cycle;
          emitting_ = false;
        }
      }
    }
  }
  // A finished effect counts as playing until its last particle has died.
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

glm::mat4 ParticleSystem::simulationToWorld() const {
  return simulationSpace == ParticleSimulationSpace::WORLD ? glm::mat4(1.0f) : transform()->localToWorldMatrix();
}

Bounds ParticleSystem::bounds() const {
  if (particles_.empty()) {
    const glm::vec3 at = transform()->position();
    return {at, at};
  }
  // The box is rebuilt only after particles changed. It is kept in simulation space and
  // transformed on every call, so moving the object does not make it stale.
  if (boundsStale_) {
    boundsStale_ = false;
    localBounds_ = {particles_[0].position, particles_[0].position};
    largestSize_ = 0.0f;
    for (const Particle& p : particles_) {
      localBounds_.Encapsulate(p.position);
      largestSize_ = std::max(largestSize_, p.size);
    }
  }
  // Expanding a copy keeps the cached box from growing with each call.
  Bounds local = localBounds_;
  local.Expand(0.5f * largestSize_);
  return TransformBounds(local, simulationToWorld());
}

void ParticleSystem::OnEnable() {
  RenderRegistry& registry = RenderRegistry::Current();
  registry.Add(this);
  // Read once per enable, so a later change in the registry is not noticed until the next one.
  drawn_ = registry.drawn();
  autoPlayDue_ = true;
}

void ParticleSystem::OnDisable() {
  // A pooled effect taken out again must not show what it held when it was put away.
  StopSelf(ParticleStopBehavior::STOP_EMITTING_AND_CLEAR);
  if (RenderRegistry* r = RenderRegistry::Find()) r->Remove(this);
}

}  // namespace engine
