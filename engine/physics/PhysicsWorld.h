// PhysicsWorld: the runtime subsystem that owns the Bullet world. Reach it with
// Runtime::Current().Get<PhysicsWorld>(); game code normally goes through Physics::.
//
// Each fixed step (after every FixedUpdate):
//   1. sync: new, removed and changed colliders and bodies; transforms that moved (by their
//      worldVersion), layer changes, the collision matrix and gravity;
//   2. one Bullet step of exactly dt;
//   3. the poses of awake dynamic bodies are written to their transforms (frozen axes keep
//      their values exactly);
//   4. the contact pairs are compared with the previous step's and reported.
//
// Who hears about a contact: the components of the collider's own object and, when the
// collider belongs to a Rigidbody on another object (a child collider of a compound body), of
// the body's object too. Only active, enabled components are called. Collisions are reported
// when at least one side is a non-kinematic body; triggers when at least one side belongs to
// a body (kinematic ones count); two static colliders never report anything. Stay is sent
// while at least one side is awake. A pair touches when Bullet holds a contact point closer
// than 1 cm.
//
// When a collider leaves (disabled, its object deactivated or destroyed, its body removed)
// the other side gets Exit at once, while the leaving collider still exists; a side that is
// inactive or being destroyed is not called. Exits found while the world is syncing are held
// until the step's own reports. Callbacks may destroy, deactivate or move objects, change
// layers or add forces: reports are collected first and each one re-checks its colliders.
//
// Determinism: the same calls in the same order give the same poses and the same reports.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"

namespace engine {

class Collider;
class Rigidbody;
namespace physics_detail {
struct WorldImpl;
}

class PhysicsWorld final : public Subsystem {
 public:
  explicit PhysicsWorld(Runtime& runtime);
  ~PhysicsWorld() override;

  void FixedStep(float dt) override;

  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
               int layerMask, QueryTriggers triggers);
  void RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                  QueryTriggers triggers, std::vector<RaycastHit>& out);
  void OverlapSphere(const glm::vec3& center, float radius, int layerMask, QueryTriggers triggers,
                     std::vector<Collider*>& out);
  /// Brings Bullet up to date with the scene without stepping (queries do this themselves).
  void SyncTransforms();

  /// Inside a batch (see PhysicsQueryBatch) queries sync the world once, not each time.
  void BeginQueryBatch();
  void EndQueryBatch();
  /// Bodies in the world, and how many of them are awake (diagnostics, benchmarks).
  int BodyCount() const;
  int AwakeBodyCount() const;

  // Called by Rigidbody and Collider as they become active and stop being active.
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);
  void Register(Collider& collider);
  void Unregister(Collider& collider);

 private:
  std::unique_ptr<physics_detail::WorldImpl> impl_;
};

}  // namespace engine
