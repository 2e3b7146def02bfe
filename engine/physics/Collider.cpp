/*
 * Answers geometric questions about colliders directly from their component fields and transform,
 * without needing the physics world to have stepped. FrameOf gathers a collider's rotation, scale
 * and centre, and the box, sphere and capsule queries work from that frame; a mesh instead moves
 * its points to world space and hands the hull to Bullet's solver. Enabling a collider registers
 * it with the current runtime's PhysicsWorld, and disabling it unregisters it from the world it
 * holds. The state the world attaches lets attachedRigidbody answer without walking the hierarchy.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <typeinfo>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <glm/glm.hpp>

#include "engine/content/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

LUMORA_COMPONENT(Collider, Collider) { t.Field("isTrigger", &Collider::isTrigger); }

LUMORA_COMPONENT(BoxCollider, BoxCollider) {
  t.Base<Collider>();
  t.Field("center", &BoxCollider::center);
  t.Field("size", &BoxCollider::size);
}

LUMORA_COMPONENT(SphereCollider, SphereCollider) {
  t.Base<Collider>();
  t.Field("center", &SphereCollider::center);
  t.Field("radius", &SphereCollider::radius);
}

LUMORA_COMPONENT(CapsuleCollider, CapsuleCollider) {
  t.Base<Collider>();
  t.Field("center", &CapsuleCollider::center);
  t.Field("radius", &CapsuleCollider::radius);
  t.Field("height", &CapsuleCollider::height);
  t.Field("direction", &CapsuleCollider::direction);
}

LUMORA_COMPONENT(MeshCollider, MeshCollider) {
  t.Base<Collider>();
  t.Field("points", &MeshCollider::points);
}

namespace {

using physics_detail::ShapeFrame;

// Signs are dropped so that a mirrored axis counts by its size: (-3, 1, 2) gives 3.
float MaxAbs(const glm::vec3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

/// The point of the sphere (c, r) nearest to p, or p inside it.
glm::vec3 ClosestOnSphere(const glm::vec3& p, const glm::vec3& c, float r) {
  const glm::vec3 d = p - c;
  const float length = glm::length(d);
  // With a radius of zero or more, this also catches p lying exactly on the centre, so the
  // division below never sees a zero length. For r = 2 and p 5 away, the offset is scaled by 2/5.
  if (length <= r) return p;
  return c + d * (r / length);
}

// The capsule's core line in world space: a and b are the centres of its two end caps.
struct Segment {
  glm::vec3 a, b;
  float radius;
};

// The radius grows with the larger of the two axes across the capsule, the height with the axis
// along it. Radius 0.5, height 2, direction 1 and scale (1, 3, 2) give a radius of 0.5 * 2 = 1 and
// a half length of 3 - 1 = 2, so 6 from end to end.
Segment CapsuleSegment(const CapsuleCollider& capsule) {
  const ShapeFrame f = physics_detail::FrameOf(capsule);
  // Clamped because it indexes vectors below: a direction of 5 is taken as 2.
  const int axis = std::clamp(capsule.direction, 0, 2);
  const glm::vec3 s = glm::abs(f.scale);
  const float radius = capsule.radius * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  // A height under two radii leaves no straight part; the ends then coincide and the capsule acts
  // as a sphere.
  const float half = std::max(0.0f, 0.5f * capsule.height * s[axis] - radius);
  glm::vec3 local(0.0f);
  local[axis] = half;
  const glm::vec3 offset = f.rotation * local;
  return {f.position + offset, f.position - offset, radius};
}

std::vector<glm::vec3> WorldPoints(const MeshCollider& mesh) {
  std::vector<glm::vec3> out;
  out.reserve(mesh.points.size());
  const Transform* t = mesh.transform();
  for (const glm::vec3& p : mesh.points) out.push_back(t->TransformPoint(p));
  return out;
}

}  // namespace

namespace physics_detail {

glm::vec3 CentreOf(const Collider& collider) {
  const Transform* t = collider.transform();
  switch (collider.shape()) {
    case ColliderShape::BOX: return t->TransformPoint(static_cast<const BoxCollider&>(collider).center);
    case ColliderShape::SPHERE: return t->TransformPoint(static_cast<const SphereCollider&>(collider).center);
    case ColliderShape::CAPSULE: return t->TransformPoint(static_cast<const CapsuleCollider&>(collider).center);
    // A mesh has no centre field, so its transform's position stands in.
    case ColliderShape::MESH: break;
  }
  return t->position();
}

ShapeFrame FrameOf(const Collider& collider) {
  const Transform* t = collider.transform();
  ShapeFrame f;
  f.rotation = t->rotation();
  f.scale = t->lossyScale();
  f.position = CentreOf(collider);
  return f;
}

// The scale comes from the caller and is not read from the transform here. The static casts are
// sound because each concrete collider passes its own shape to the base constructor.
ShapeKey KeyOf(const Collider& collider, const glm::vec3& scale) {
  ShapeKey k;
  k.type = collider.shape();
  k.scale = scale;
  switch (collider.shape()) {
    case ColliderShape::BOX: {
      const auto& box = static_cast<const BoxCollider&>(collider);
      k.center = box.center;
      k.size = box.size;
      break;
    }
    case ColliderShape::SPHERE: {
      const auto& sphere = static_cast<const SphereCollider&>(collider);
      k.center = sphere.center;
      k.radius = sphere.radius;
      break;
    }
    case ColliderShape::CAPSULE: {
      const auto& capsule = static_cast<const CapsuleCollider&>(collider);
      k.center = capsule.center;
      k.radius = capsule.radius;
      k.height = capsule.height;
      k.direction = capsule.direction;
      break;
    }
    case ColliderShape::MESH: break;  // the points are compared on their own
  }
  return k;
}

}  // namespace physics_detail

void Collider::OnEnable() { Runtime::Current().Get<PhysicsWorld>().Register(*this); }

void Collider::OnDisable() {
  if (world_) world_->Unregister(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  if (const physics_detail::ColliderState* cs = state_; cs && cs->actor) {
    if (cs->actor->owner) return cs->actor->owner->rigidbody;
    // Placed without a body: none was registered at or above it when the world last looked at
    // its transform. A body registering above it takes it out of its actor at once, and
    // reparenting it (or anything above it) changes its transform's version; while neither
    // has happened, it still has no body.
    if (cs->transformVersion == cs->transform->worldVersion()) return nullptr;
  }
  // Contacts ask this for every static collider they report: Rigidbody is final, so comparing
  // the exact type is the same test as a dynamic_cast, for much less.
  static_assert(std::is_final_v<Rigidbody>);
  // The walk starts at the collider's own object and goes up, so the first match is the nearest
  // body. An inactive or dying body does not end the search; one further up may still be returned.
  for (const GameObject* go = gameObject(); go; go = go->ParentObject())
    for (const auto& c : go->components()) {
      Component* component = c.get();
      if (typeid(*component) != typeid(Rigidbody)) continue;
      auto* body = static_cast<Rigidbody*>(component);
      if (body->IsActiveAndEnabled() && !body->IsDestroying()) return body;
    }
  return nullptr;
}

glm::vec3 BoxCollider::ClosestPoint(const glm::vec3& point) const {
  const ShapeFrame f = physics_detail::FrameOf(*this);
  // The absolute value keeps the half extents at zero or above for negative sizes or mirrored
  // scales, which the clamp below needs for its limits to be in order.
  const glm::vec3 half = glm::abs(size * f.scale) * 0.5f;
  const glm::vec3 local = glm::inverse(f.rotation) * (point - f.position);
  // Inside, the caller's point is returned untouched, not rotated there and back, so it compares
  // equal to the input.
  if (glm::all(glm::lessThanEqual(glm::abs(local), half))) return point;
  return f.position + f.rotation * glm::clamp(local, -half, half);
}

Aabb BoxCollider::bounds() const {
  const ShapeFrame f = physics_detail::FrameOf(*this);
  const glm::vec3 half = glm::abs(size * f.scale) * 0.5f;
  const glm::mat3 r = glm::mat3_cast(f.rotation);
  glm::vec3 extents(0.0f);
  // Each rotated edge direction adds its reach along the world axes. A cube of edge 2 turned 45
  // degrees about y reaches 0.707 + 0.707 = 1.414 along x and z, and still 1 along y.
  for (int axis = 0; axis < 3; ++axis) extents += glm::abs(r[axis]) * half[axis];
  return {f.position - extents, f.position + extents};
}

glm::vec3 SphereCollider::ClosestPoint(const glm::vec3& point) const {
  const ShapeFrame f = physics_detail::FrameOf(*this);
  return ClosestOnSphere(point, f.position, radius * MaxAbs(f.scale));
}

Aabb SphereCollider::bounds() const {
  const ShapeFrame f = physics_detail::FrameOf(*this);
  const glm::vec3 r(radius * MaxAbs(f.scale));
  return {f.position - r, f.position + r};
}

glm::vec3 CapsuleCollider::ClosestPoint(const glm::vec3& point) const {
  const Segment s = CapsuleSegment(*this);
  const glm::vec3 ab = s.b - s.a;
  const float length2 = glm::dot(ab, ab);
  // The point is projected onto the core line and held between its ends; a capsule shrunk to a
  // sphere has no line to divide by and uses its single centre.
  const float along = length2 > 0.0f ? std::clamp(glm::dot(point - s.a, ab) / length2, 0.0f, 1.0f) : 0.0f;
  return ClosestOnSphere(point, s.a + ab * along, s.radius);
}

Aabb CapsuleCollider::bounds() const {
  const Segment s = CapsuleSegment(*this);
  const glm::vec3 r(s.radius);
  return {glm::min(s.a, s.b) - r, glm::max(s.a, s.b) + r};
}

glm::vec3 MeshCollider::ClosestPoint(const glm::vec3& point) const {
  const std::vector<glm::vec3> world = WorldPoints(*this);
  if (world.empty()) return transform()->position();
  if (world.size() == 1) return world.front();
  btConvexHullShape hull;
  // Passing false puts off the hull's local box, which is then computed once after the last point.
  for (const glm::vec3& p : world) hull.addPoint(physics_detail::ToBt(p), false);
  hull.recalcLocalAabb();
  // Without a margin the query measures to the hull itself, not to the rounded surface contacts
  // use.
  hull.setMargin(0.0f);
  btGjkEpaSolver2::sResults result;
  const btScalar distance =
      btGjkEpaSolver2::SignedDistance(physics_detail::ToBt(point), 0.0f, &hull, btTransform::getIdentity(), result);
  // Besides a point inside or on the hull, this covers a solver that found no separation: the
  // input point is then the answer.
  if (distance <= 0.0f || result.status != btGjkEpaSolver2::sResults::Separated) return point;
  return physics_detail::ToGlm(result.witnesses[0]);
}

Aabb MeshCollider::bounds() const {
  const std::vector<glm::vec3> world = WorldPoints(*this);
  if (world.empty()) return {transform()->position(), transform()->position()};
  Aabb box{world.front(), world.front()};
  for (const glm::vec3& p : world) box.Encapsulate(p);
  return box;
}

}  // namespace engine
