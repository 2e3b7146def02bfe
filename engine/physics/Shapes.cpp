// Bullet shapes from colliders, and a body's compound, mass and settings.
#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PoseLanes.h"

namespace engine::physics_detail {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kMinExtent = 1e-3f;  // metres: smaller shapes are grown to this
constexpr float kMinMass = 1e-4f;    // kg
// Bullet's defaults (0.8 m/s, 1 rad/s) put slow-moving bodies to sleep.
constexpr float kSleepLinear = 0.1f;   // m/s
constexpr float kSleepAngular = 0.1f;  // rad/s

/// Bullet damping d with v *= (1 - d)^dt equal to PhysX-style drag: v /= 1 + drag * dt.
float DampingFor(float drag, float dt) {
  if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
  return 1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
}

btVector3 InertiaOf(const Actor& a, float mass) {
  btVector3 inertia(0, 0, 0);
  if (a.compound) {
    a.compound->calculateLocalInertia(mass, inertia);
  } else if (!a.colliders.empty() && a.colliders.front()->hasGeometry) {
    a.colliders.front()->shape->calculateLocalInertia(mass, inertia);
  } else {
    const float i = 0.4f * mass * 0.25f;  // a solid ball of 0.5 m radius
    inertia.setValue(i, i, i);
  }
  return inertia;
}

void SetMass(Actor& a, float mass) {
  btRigidBody& b = *a.body;
  b.setMassProps(mass, mass > 0.0f ? InertiaOf(a, mass) : btVector3(0, 0, 0));
  b.updateInertiaTensor();
  b.setGravity(b.getGravity());  // the gravity force scales with the mass
}

/// Whether `points` (at `scale`) are exactly the eight corners of an axis-aligned box centred on
/// the collider's origin; `half` gets its half extents. Such a hull is solved as a box: Bullet
/// has box-box and our capsule-box contacts for it instead of the general convex iteration.
bool IsCentredBox(const std::vector<glm::vec3>& points, const glm::vec3& scale, glm::vec3& half) {
  if (points.size() != 8) return false;
  half = glm::abs(points.front() * scale);
  unsigned corners = 0;  // bit (x > 0) | (y > 0) << 1 | (z > 0) << 2 of each corner seen
  for (const glm::vec3& point : points) {
    const glm::vec3 p = point * scale;
    if (glm::abs(p) != half) return false;
    corners |= 1u << ((p.x > 0.0f ? 1u : 0u) | (p.y > 0.0f ? 2u : 0u) | (p.z > 0.0f ? 4u : 0u));
  }
  // All eight corners, of a box that is not flat along any axis.
  return corners == 0xffu && half.x > 0.0f && half.y > 0.0f && half.z > 0.0f;
}

}  // namespace

std::unique_ptr<btCollisionShape> BuildShape(const Collider& collider, const glm::vec3& scale, float& volume,
                                             bool& hasGeometry) {
  const glm::vec3 s = glm::abs(scale);
  hasGeometry = true;
  switch (collider.shape()) {
    case ColliderShape::BOX: {
      const auto& box = static_cast<const BoxCollider&>(collider);
      const glm::vec3 half = glm::max(glm::abs(box.size) * s * 0.5f, glm::vec3(kMinExtent));
      volume = 8.0f * half.x * half.y * half.z;
      return std::make_unique<btBoxShape>(ToBt(half));
    }
    case ColliderShape::SPHERE: {
      const auto& sphere = static_cast<const SphereCollider&>(collider);
      const float r = std::max(std::abs(sphere.radius) * std::max({s.x, s.y, s.z}), kMinExtent);
      volume = 4.0f / 3.0f * kPi * r * r * r;
      return std::make_unique<btSphereShape>(r);
    }
    case ColliderShape::CAPSULE: {
      const auto& capsule = static_cast<const CapsuleCollider&>(collider);
      const int axis = std::clamp(capsule.direction, 0, 2);
      const float r =
          std::max(std::abs(capsule.radius) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]), kMinExtent);
      const float straight = std::max(0.0f, std::abs(capsule.height) * s[axis] - 2.0f * r);
      volume = kPi * r * r * straight + 4.0f / 3.0f * kPi * r * r * r;
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
      return std::make_unique<btCapsuleShape>(r, straight);
    }
    case ColliderShape::MESH: {
      const auto& mesh = static_cast<const MeshCollider&>(collider);
      if (mesh.points.empty()) {
        hasGeometry = false;
        volume = 0.0f;
        return std::make_unique<btEmptyShape>();
      }
      if (glm::vec3 half; IsCentredBox(mesh.points, scale, half)) {
        // The same solid as the hull: the core box rounded by the hull's margin.
        auto box = std::make_unique<btBoxShape>(ToBt(half + glm::vec3(kHullMargin)));
        box->setMargin(kHullMargin);
        const glm::vec3 extent = 2.0f * (half + glm::vec3(kHullMargin));
        volume = extent.x * extent.y * extent.z;
        return box;
      }
      auto hull = std::make_unique<btConvexHullShape>();
      for (const glm::vec3& p : mesh.points) hull->addPoint(ToBt(p * scale), false);
      hull->recalcLocalAabb();
      if (mesh.points.size() > 8) hull->optimizeConvexHull();
      hull->setMargin(kHullMargin);
      btVector3 lo, hi;
      hull->getAabb(btTransform::getIdentity(), lo, hi);
      const btVector3 extent = hi - lo;
      volume = extent.x() * extent.y() * extent.z();
      return hull;
    }
  }
  volume = 0.0f;
  hasGeometry = false;
  return std::make_unique<btEmptyShape>();
}

void WorldImpl::BuildColliderShape(ColliderState& cs) {
  const Collider& c = *cs.collider;
  const glm::vec3 scale = c.transform()->lossyScale();
  cs.key = KeyOf(c, scale);
  if (c.shape() == ColliderShape::MESH) cs.points = static_cast<const MeshCollider&>(c).points;
  cs.shape = BuildShape(c, scale, cs.volume, cs.hasGeometry);
  cs.shape->setUserPointer(&cs);
  cs.shapeStale = false;
  cs.transformVersion = c.transform()->worldVersion();
  UpdateColliderFrame(cs);
}

void WorldImpl::UpdateColliderFrame(ColliderState& cs) {
  const btTransform pose = Pose(CentreOf(*cs.collider), cs.transform->rotation());
  if (cs.actor && cs.actor->kind == ActorKind::BODY) {
    const Transform* t = cs.actor->followed;
    cs.frame = Compose(Pose(t->position(), t->rotation()).inverse(), pose);
  } else {
    cs.frame = pose;
  }
}

void WorldImpl::RebuildBody(Actor& a) {
  RemoveFromWorld(a);
  btRigidBody& body = *a.body;
  body.setCollisionShape(&emptyShape);
  a.compound.reset();
  for (ColliderState* cs : a.colliders) {
    if (!cs->shape || cs->shapeStale) {
      BuildColliderShape(*cs);
    } else {
      UpdateColliderFrame(*cs);
    }
  }

  btCollisionShape* shape = &emptyShape;
  if (a.colliders.size() == 1) {
    a.SetComFrame(a.colliders.front()->frame);
    shape = a.colliders.front()->shape.get();
  } else if (a.colliders.size() > 1) {
    btVector3 weighted(0, 0, 0);
    float total = 0.0f;
    for (const ColliderState* cs : a.colliders) {
      const float w = std::max(cs->volume, 1e-6f);
      weighted += cs->frame.getOrigin() * w;
      total += w;
    }
    a.SetComFrame(btTransform(btQuaternion::getIdentity(), weighted / total));
    // A dynamic tree only pays off for many children.
    a.compound = std::make_unique<btCompoundShape>(a.colliders.size() > 8, static_cast<int>(a.colliders.size()));
    const btTransform toCom = a.comInverse;
    for (const ColliderState* cs : a.colliders) a.compound->addChildShape(Compose(toCom, cs->frame), cs->shape.get());
    shape = a.compound.get();
  } else {
    a.SetComFrame(btTransform::getIdentity());
  }
  body.setCollisionShape(shape);
  ApplyBodySettings(a, BodySettings::Of(*a.rigidbody));
  TeleportBody(a);
  UpdateFilter(a);
  a.dirtyShape = false;
  a.refilter = false;
  AddToWorld(a);
  body.activate(true);
}

void WorldImpl::ApplyBodySettings(Actor& a, const BodySettings& s) {
  btRigidBody& b = *a.body;
  SetMass(a, s.isKinematic ? 0.0f : std::max(s.mass, kMinMass));
  // After the mass: a zero mass marks the body static, and a kinematic body is not that.
  int flags = b.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (s.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  b.setCollisionFlags(flags);

  // Gyroscopic forces would turn a body about an axis its freezes hold still.
  int bodyFlags = b.getFlags() & ~(BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY | BT_DISABLE_WORLD_GRAVITY);
  if (!s.useGravity) bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
  b.setFlags(bodyFlags);
  b.setGravity(s.useGravity && !s.isKinematic ? ToBt(gravity) : btVector3(0, 0, 0));

  const btVector3 linear = ToBt(LinearFactor(s.constraints));
  const btVector3 angular = ToBt(AngularFactor(s.constraints));
  b.setLinearFactor(linear);
  b.setAngularFactor(angular);
  b.setLinearVelocity(s.isKinematic ? btVector3(0, 0, 0) : b.getLinearVelocity() * linear);
  b.setAngularVelocity(s.isKinematic ? btVector3(0, 0, 0) : b.getAngularVelocity() * angular);
  b.setSleepingThresholds(kSleepLinear, kSleepAngular);
  a.applied = s;
  ApplyDamping(a);
}

void WorldImpl::ApplyDamping(Actor& a) {
  a.body->setDamping(DampingFor(a.applied.drag, dt), DampingFor(a.applied.angularDrag, dt));
  a.appliedDt = dt;
}

void WorldImpl::TeleportBody(Actor& a) {
  const Transform* t = a.followed;
  const btTransform pose = Compose(Pose(t->position(), t->rotation()), a.comFrame);
  a.body->setWorldTransform(pose);
  a.body->setInterpolationWorldTransform(pose);
  if (a.inWorld && HasGeometry(*a.body)) world.updateSingleAabb(a.body);
  a.followedVersion = t->worldVersion();
}

void RefreshMass(Actor& a) {
  const Rigidbody& rb = *a.rigidbody;
  if (a.applied.isKinematic || rb.isKinematic || rb.mass == a.applied.mass) return;
  SetMass(a, std::max(rb.mass, kMinMass));
  a.applied.mass = rb.mass;
}

}  // namespace engine::physics_detail
