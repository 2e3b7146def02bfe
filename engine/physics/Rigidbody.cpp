/*
 * Registers the Rigidbody component and its two enums with the reflection system, and turns the
 * component's calls into operations on a Bullet body. Enabling registers the component with
 * PhysicsWorld; while actor_ is null, velocity reads give zero, pose reads fall back to the
 * transform, and velocity, force and sleep calls do nothing. Force calls first bring the body's
 * mass up to date, then act and wake it. MovePosition and MoveRotation only store a target.
 */
#include "engine/physics/Rigidbody.h"

#include <glm/glm.hpp>

#include "engine/content/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PoseLanes.h"

namespace engine {

namespace {

using physics_detail::ToBt;
using physics_detail::ToGlm;
using physics_detail::LinearFactor;
using physics_detail::AngularFactor;

// Exists for the side effect of its initialiser, which runs at static initialisation; nothing
// reads the value.
[[maybe_unused]] const bool kConstraintsRegistered = RegisterEnum<RigidbodyConstraints>(
    "RigidbodyConstraints", {{"NONE", RigidbodyConstraints::NONE},
                             {"FREEZE_POSITION_X", RigidbodyConstraints::FREEZE_POSITION_X},
                             {"FREEZE_POSITION_Y", RigidbodyConstraints::FREEZE_POSITION_Y},
                             {"FREEZE_POSITION_Z", RigidbodyConstraints::FREEZE_POSITION_Z},
                             {"FREEZE_ROTATION_X", RigidbodyConstraints::FREEZE_ROTATION_X},
                             {"FREEZE_ROTATION_Y", RigidbodyConstraints::FREEZE_ROTATION_Y},
                             {"FREEZE_ROTATION_Z", RigidbodyConstraints::FREEZE_ROTATION_Z},
                             {"FREEZE_POSITION", RigidbodyConstraints::FREEZE_POSITION},
                             {"FREEZE_ROTATION", RigidbodyConstraints::FREEZE_ROTATION},
                             {"FREEZE_ALL", RigidbodyConstraints::FREEZE_ALL}});

[[maybe_unused]] const bool kForceModeRegistered =
    RegisterEnum<ForceMode>("ForceMode", {{"FORCE", ForceMode::FORCE},
                                          {"ACCELERATION", ForceMode::ACCELERATION},
                                          {"IMPULSE", ForceMode::IMPULSE},
                                          {"VELOCITY_CHANGE", ForceMode::VELOCITY_CHANGE}});

// Single-axis flags only, without the combined names, so Write lists each frozen axis once, in
// this order.
constexpr RigidbodyConstraints kSingleFlags[] = {
    RigidbodyConstraints::FREEZE_POSITION_X, RigidbodyConstraints::FREEZE_POSITION_Y,
    RigidbodyConstraints::FREEZE_POSITION_Z, RigidbodyConstraints::FREEZE_ROTATION_X,
    RigidbodyConstraints::FREEZE_ROTATION_Y, RigidbodyConstraints::FREEZE_ROTATION_Z};

}  // namespace

/// Constraints are flags: a file may write one name ("FREEZE_ROTATION"), a number, or a list
/// of names (["FREEZE_POSITION_Z", "FREEZE_ROTATION"]).
template <>
struct FieldCodec<RigidbodyConstraints> {
  // Assigns v only after every check has passed, so a failed read leaves the old constraints in
  // place.
  static bool Read(RigidbodyConstraints& v, const Json& j, ReadContext& ctx) {
    long long bits = 0;
    if (j.is_array()) {
      size_t count = 0;
      const bool ok = ReadArrayElements(j, ctx, count, [&](size_t, const Json& e, ReadContext& c) {
        long long one = 0;
        if (!ReadEnumValue(typeid(RigidbodyConstraints), one, e, c)) return false;
        // OR rather than add, so repeated or overlapping names do no harm: FREEZE_POSITION_Z with
        // FREEZE_ROTATION gives 8 | 112 = 120.
        bits |= one;
        return true;
      });
      if (!ok) return false;
    } else if (!ReadEnumValue(typeid(RigidbodyConstraints), bits, j, ctx)) {
      return false;
    }
    // Catches plain numbers outside the mask 126: 1 and 128 fail, and so does any negative number,
    // through its sign bit.
    if (bits & ~static_cast<long long>(RigidbodyConstraints::FREEZE_ALL)) {
      ctx.Error("constraints " + std::to_string(bits) + " has bits that are not freezes");
      return false;
    }
    v = static_cast<RigidbodyConstraints>(bits);
    return true;
  }
  static Json Write(RigidbodyConstraints v, WriteContext&) {
    const std::string name = EnumName(v);
    // A leading digit means no single name covers the value, so it is split into flags: 24 becomes
    // FREEZE_POSITION_Z (8) and FREEZE_ROTATION_X (16), which Read joins again.
    if (name.empty() || name[0] < '0' || name[0] > '9') return name;
    Json flags = Json::array();
    for (RigidbodyConstraints f : kSingleFlags)
      if (HasFlags(v, f)) flags.push_back(EnumName(f));
    return flags;
  }
};

// Only the tunable settings are listed; the world and actor pointers and the pending moves are
// runtime state.
LUMORA_COMPONENT(Rigidbody, Rigidbody) {
  t.Field("mass", &Rigidbody::mass);
  t.Field("useGravity", &Rigidbody::useGravity);
  t.Field("isKinematic", &Rigidbody::isKinematic);
  t.Field("drag", &Rigidbody::drag);
  t.Field("angularDrag", &Rigidbody::angularDrag);
  t.Field("constraints", &Rigidbody::constraints);
  t.Field("detectCollisions", &Rigidbody::detectCollisions);
}

void Rigidbody::OnEnable() { Runtime::Current().Get<PhysicsWorld>().Register(*this); }

void Rigidbody::OnDisable() {
  // world_ starts null, so disabling a body that has no world is harmless.
  if (world_) world_->Unregister(*this);
}

glm::vec3 Rigidbody::velocity() const {
  // Masks with the current constraints field, so a newly frozen axis reads zero even before the
  // body's own settings are updated.
  return actor_ ? ToGlm(actor_->body->getLinearVelocity()) * LinearFactor(constraints) : glm::vec3(0.0f);
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
  if (!actor_ || isKinematic) return;
  actor_->body->setLinearVelocity(ToBt(v * LinearFactor(constraints)));
  // Bullet does not integrate a sleeping body, so without waking it the new velocity would have no
  // effect yet.
  actor_->body->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
  return actor_ ? ToGlm(actor_->body->getAngularVelocity()) * AngularFactor(constraints) : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
  if (!actor_ || isKinematic) return;
  actor_->body->setAngularVelocity(ToBt(w * AngularFactor(constraints)));
  actor_->body->activate(true);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  // A zero force returns here so that it does not wake a sleeping body.
  if (!actor_ || isKinematic || force == glm::vec3(0.0f)) return;
  // Must come before the inverse mass is read. If mass was just changed from 1 to 2, an impulse of
  // 8 then gives 4 m/s, not 8.
  physics_detail::RefreshMass(*actor_);
  btRigidBody& body = *actor_->body;
  const btScalar inverseMass = body.getInvMass();
  // Still zero when isKinematic was just cleared but the body has its kinematic settings;
  // RefreshMass leaves such a body alone. This also guards the divisions below.
  if (inverseMass == 0.0f) return;
  switch (mode) {
    case ForceMode::FORCE: body.applyCentralForce(ToBt(force)); break;
    // Dividing by the inverse mass multiplies by the mass, which Bullet divides out again: 3 m/s²
    // on 2 kg becomes 6 N.
    case ForceMode::ACCELERATION: body.applyCentralForce(ToBt(force) / inverseMass); break;
    case ForceMode::IMPULSE: body.applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VELOCITY_CHANGE:
      // Setting velocity directly bypasses Bullet's linear factor, so the freezes are applied by
      // hand.
      body.setLinearVelocity(body.getLinearVelocity() + ToBt(force * LinearFactor(constraints)));
      break;
  }
  body.activate(true);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
  if (!actor_ || isKinematic || force == glm::vec3(0.0f)) return;
  physics_detail::RefreshMass(*actor_);
  btRigidBody& body = *actor_->body;
  const btScalar inverseMass = body.getInvMass();
  if (inverseMass == 0.0f) return;
  // Bullet expects the offset from the centre of mass in world axes, not a world point.
  const btVector3 arm = ToBt(position) - body.getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::FORCE: body.applyForce(ToBt(force), arm); break;
    case ForceMode::ACCELERATION: body.applyForce(ToBt(force) / inverseMass, arm); break;
    case ForceMode::IMPULSE: body.applyImpulse(ToBt(force), arm); break;
    // The mass cancels for the linear part; the turning part still goes through the arm and the
    // inertia.
    case ForceMode::VELOCITY_CHANGE: body.applyImpulse(ToBt(force) / inverseMass, arm); break;
  }
  body.activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  if (!actor_ || isKinematic || torque == glm::vec3(0.0f)) return;
  physics_detail::RefreshMass(*actor_);
  btRigidBody& body = *actor_->body;
  if (body.getInvMass() == 0.0f) return;
  switch (mode) {
    case ForceMode::FORCE: body.applyTorque(ToBt(torque)); break;
    // Inverting the world inverse inertia gives the inertia tensor, so the torque is I * a and
    // Bullet's own multiplication by the inverse leaves a.
    case ForceMode::ACCELERATION: body.applyTorque(body.getInvInertiaTensorWorld().inverse() * ToBt(torque)); break;
    case ForceMode::IMPULSE: body.applyTorqueImpulse(ToBt(torque)); break;
    case ForceMode::VELOCITY_CHANGE:
      body.setAngularVelocity(body.getAngularVelocity() + ToBt(torque * AngularFactor(constraints)));
      break;
  }
  body.activate(true);
}

void Rigidbody::MovePosition(const glm::vec3& p) { movePosition_ = p; }
// Normalised so that callers may pass a quaternion of any length; glm turns a zero one into
// identity.
void Rigidbody::MoveRotation(const glm::quat& q) { moveRotation_ = glm::normalize(q); }

glm::vec3 Rigidbody::position() const {
  if (!actor_ || !actor_->inWorld) return transform()->position();
  // The origin of getWorldTransform() * comInverse, without the basis product.
  return ToGlm(actor_->body->getWorldTransform()(actor_->comInverse.getOrigin()));
}

glm::quat Rigidbody::rotation() const {
  if (!actor_ || !actor_->inWorld) return transform()->rotation();
  // Needs the full product: with a single collider the centre-of-mass frame is that collider's
  // frame, which may be rotated against the object.
  return ToGlm(physics_detail::Compose(actor_->body->getWorldTransform(), actor_->comInverse).getRotation());
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
  // Falls back to the object's origin, which can differ from the true centre of mass.
  if (!actor_ || !actor_->inWorld) return transform()->position();
  return ToGlm(actor_->body->getCenterOfMassPosition());
}

void Rigidbody::Sleep() {
  if (!actor_) return;
  actor_->body->setActivationState(ISLAND_SLEEPING);
  // Velocities are cleared so that the body does not resume its old motion when woken.
  actor_->body->setLinearVelocity(btVector3(0, 0, 0));
  actor_->body->setAngularVelocity(btVector3(0, 0, 0));
}

void Rigidbody::WakeUp() {
  if (actor_) actor_->body->activate(true);
}

bool Rigidbody::IsSleeping() const { return actor_ && actor_->body->getActivationState() == ISLAND_SLEEPING; }

}  // namespace engine
