// Colliders: the shapes objects collide with, as components.
//
//   auto* box = crate->AddComponent<BoxCollider>();
//   box->size = {1, 2, 1};
//   auto* zone = door->AddComponent<SphereCollider>();
//   zone->isTrigger = true;           // overlaps are reported (OnTriggerEnter/Exit), nothing is pushed
//
// A collider belongs to the nearest active Rigidbody on its object or above it (one body, many
// shapes: a compound). With no Rigidbody above it is static; it still follows its transform
// when that moves. Sizes are in the object's local units: the transform's lossyScale applies.
// Fields may change at run time; the world picks the change up at its next step or query.
// A disabled collider (SetEnabled(false)) or one on an inactive object takes no part at all.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Aabb.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
namespace physics_detail {
struct ColliderState;
struct WorldImpl;
}  // namespace physics_detail

enum class ColliderShape { BOX, SPHERE, CAPSULE, MESH };

class Collider : public Component {
 public:
  /// A trigger reports overlaps and never pushes or is pushed.
  bool isTrigger = false;

  ColliderShape shape() const { return shape_; }
  /// The body this collider belongs to: the nearest active Rigidbody on its object or above.
  Rigidbody* attachedRigidbody() const;
  /// The point of the collider nearest to `point` (world space); `point` itself when inside.
  virtual glm::vec3 ClosestPoint(const glm::vec3& point) const = 0;
  /// World-space box around the collider.
  virtual Aabb bounds() const = 0;

  void OnEnable() final;
  void OnDisable() final;

 protected:
  explicit Collider(ColliderShape shape) : shape_(shape) {}

 private:
  friend class PhysicsWorld;
  friend struct physics_detail::WorldImpl;

  ColliderShape shape_;
  PhysicsWorld* world_ = nullptr;
  physics_detail::ColliderState* state_ = nullptr;
};

class BoxCollider final : public Collider {
 public:
  BoxCollider() : Collider(ColliderShape::BOX) {}
  glm::vec3 center{0.0f};  // local units
  glm::vec3 size{1.0f};    // local units, full edge lengths
  glm::vec3 ClosestPoint(const glm::vec3& point) const override;
  Aabb bounds() const override;
};

class SphereCollider final : public Collider {
 public:
  SphereCollider() : Collider(ColliderShape::SPHERE) {}
  glm::vec3 center{0.0f};
  float radius = 0.5f;  // scaled by the largest axis of the lossyScale
  glm::vec3 ClosestPoint(const glm::vec3& point) const override;
  Aabb bounds() const override;
};

class CapsuleCollider final : public Collider {
 public:
  CapsuleCollider() : Collider(ColliderShape::CAPSULE) {}
  glm::vec3 center{0.0f};
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  int direction = 1;    // the local axis it lies along: 0 = x, 1 = y, 2 = z
  glm::vec3 ClosestPoint(const glm::vec3& point) const override;
  Aabb bounds() const override;
};

/// The convex hull of a list of points (local units). Hull surfaces are rounded by 1 cm in
/// contacts, as Bullet's collision margin needs.
class MeshCollider final : public Collider {
 public:
  MeshCollider() : Collider(ColliderShape::MESH) {}
  std::vector<glm::vec3> points;
  glm::vec3 ClosestPoint(const glm::vec3& point) const override;
  Aabb bounds() const override;
};

}  // namespace engine
