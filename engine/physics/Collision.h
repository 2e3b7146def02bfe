// Collision: what OnCollisionEnter/Stay/Exit receive. Every field describes the OTHER side
// of the contact, seen from the component that gets the call.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
  glm::vec3 point{0.0f};   // world space, metres: midway between the two surfaces
  glm::vec3 normal{0.0f};  // unit, pointing from the other collider towards this one
  float separation = 0.0f;  // metres; negative while the shapes overlap
};

struct Collision {
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the body the other collider belongs to; null when static
  GameObject* gameObject = nullptr;  // the other body's object, or the other collider's when static
  Transform* transform = nullptr;    // gameObject's transform
  /// The other side's velocity minus this side's, m/s, taken before the step that made the
  /// contact (so an impact keeps its speed even though the solver has stopped it).
  glm::vec3 relativeVelocity{0.0f};
  /// Empty on exit.
  std::vector<ContactPoint> contacts;
};

}  // namespace engine
