// Rigidbody: makes its object (and the colliders on it and its children) a simulated body.
//
//   auto* body = hero->AddComponent<Rigidbody>();
//   body->mass = 2.0f;
//   body->constraints = RigidbodyConstraints::FREEZE_POSITION_Z | RigidbodyConstraints::FREEZE_ROTATION;
//   body->AddForce({0, 8, 0}, ForceMode::VELOCITY_CHANGE);   // jump
//
// After each physics step the body's pose is written to its transform. Moving the transform
// yourself teleports the body. A kinematic body is not pushed: it follows its transform, or
// MovePosition, which gives it a velocity so it pushes what it meets.
// Field changes apply at the next step.
#pragma once

#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

class PhysicsWorld;
namespace physics_detail {
struct Actor;
struct WorldImpl;
}  // namespace physics_detail

/// Freezes, as bit flags (the numbers match the ones scene files were written with).
enum class RigidbodyConstraints : int {
  NONE = 0,
  FREEZE_POSITION_X = 2,
  FREEZE_POSITION_Y = 4,
  FREEZE_POSITION_Z = 8,
  FREEZE_ROTATION_X = 16,
  FREEZE_ROTATION_Y = 32,
  FREEZE_ROTATION_Z = 64,
  FREEZE_POSITION = 14,
  FREEZE_ROTATION = 112,
  FREEZE_ALL = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return static_cast<RigidbodyConstraints>(~static_cast<int>(a) & static_cast<int>(RigidbodyConstraints::FREEZE_ALL));
}
/// True when every flag of `flags` is set in `c`.
constexpr bool HasFlags(RigidbodyConstraints c, RigidbodyConstraints flags) { return (c & flags) == flags; }

enum class ForceMode {
  FORCE,            // newtons, spread over the step: dv = F / m * dt
  ACCELERATION,     // m/s², mass ignored: dv = a * dt
  IMPULSE,          // newton-seconds, at once: dv = J / m
  VELOCITY_CHANGE,  // m/s, at once, mass ignored
};

class Rigidbody final : public Component {
 public:
  float mass = 1.0f;  // kg
  bool useGravity = true;
  bool isKinematic = false;
  float drag = 0.0f;          // 1/s; each step velocity is divided by (1 + drag * dt)
  float angularDrag = 0.05f;  // 1/s, the same for angular velocity
  RigidbodyConstraints constraints = RigidbodyConstraints::NONE;
  /// When false the body's colliders neither collide nor trigger (rays still see them).
  bool detectCollisions = true;

  /// World space, m/s. Frozen axes read and stay zero.
  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  /// World space, radians per second.
  glm::vec3 angularVelocity() const;
  void SetAngularVelocity(const glm::vec3& angularVelocity);

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::FORCE);
  /// A force at a world point: it also turns the body about its centre of mass.
  void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode = ForceMode::FORCE);
  /// World space; N·m for FORCE, N·m·s for IMPULSE.
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::FORCE);

  /// Moves the body to a world pose during the next step: a kinematic body sweeps there (and
  /// pushes), a dynamic one is placed there keeping its velocity.
  void MovePosition(const glm::vec3& position);
  void MoveRotation(const glm::quat& rotation);
  /// The body's world pose (its transform's after each step).
  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 worldCenterOfMass() const;

  /// A sleeping body costs nearly nothing until something touches it, a force reaches it or
  /// its transform moves. Bodies fall asleep on their own after resting about 2 s.
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class PhysicsWorld;
  friend struct physics_detail::WorldImpl;

  PhysicsWorld* world_ = nullptr;
  physics_detail::Actor* actor_ = nullptr;
  std::optional<glm::vec3> movePosition_;
  std::optional<glm::quat> moveRotation_;
};

}  // namespace engine
