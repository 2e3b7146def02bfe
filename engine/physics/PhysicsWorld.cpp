#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleBoxContact.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PoseLanes.h"

namespace engine {
namespace physics_detail {
namespace {

/// Children of a compound on layers that ignore each other do not touch.
bool ChildShapesCollide(const btCollisionShape* a, const btCollisionShape* b) {
  const auto* ca = static_cast<const ColliderState*>(a->getUserPointer());
  const auto* cb = static_cast<const ColliderState*>(b->getUserPointer());
  return !ca || !cb || LayersCollide(ca->layer, cb->layer);
}

/// A mesh's points against those its shape was built from (out of line: ShapeFieldsChanged
/// runs for every collider at every sync, and the other shapes only compare a few floats).
[[gnu::noinline]] bool MeshPointsChanged(const Collider& c, const ColliderState& cs) {
  return static_cast<const MeshCollider&>(c).points != cs.points;
}

/// Whether a shape field of `c` differs from those its shape was built from (the same test as
/// comparing KeyOf(c, scale) with the key, scale aside, without building a key).
inline bool ShapeFieldsChanged(const Collider& c, const ColliderState& cs) {
  const ShapeKey& k = cs.key;
  switch (c.shape()) {
    case ColliderShape::BOX: {
      const auto& box = static_cast<const BoxCollider&>(c);
      return box.center != k.center || box.size != k.size;
    }
    case ColliderShape::SPHERE: {
      const auto& sphere = static_cast<const SphereCollider&>(c);
      return sphere.center != k.center || sphere.radius != k.radius;
    }
    case ColliderShape::CAPSULE: {
      const auto& capsule = static_cast<const CapsuleCollider&>(c);
      return capsule.center != k.center || capsule.radius != k.radius || capsule.height != k.height ||
             capsule.direction != k.direction;
    }
    case ColliderShape::MESH: return MeshPointsChanged(c, cs);
  }
  return false;
}

bool SamePose(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f &&
         std::abs(a.getRotation().dot(b.getRotation())) > 1.0f - 1e-7f;
}

}  // namespace

// ---- Bullet's step ------------------------------------------------------------------------

void StepWorld::updateAabbs() {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* object = m_collisionObjects[i];
    if (!m_forceUpdateAllAabbs && !object->isActive()) continue;
    if (HasGeometry(*object)) updateSingleAabb(object);
  }
}

void StepWorld::saveKinematicState(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) body->saveKinematicState(timeStep);
  }
}

void StepWorld::createPredictiveContacts(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0.0f) {
      btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
      return;
    }
  }
  releasePredictiveContacts();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1.0f);
}

void StepWorld::predictUnconstraintMotion(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
    // The solver integrates the velocities; here damping and the pose without contacts.
    body->applyDamping(timeStep);
    body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
  }
}

WorldImpl::WorldImpl(Runtime& rt) : runtime(rt) {
  world.getPairCache()->setOverlapFilterCallback(&filter);
  // Sleeping objects keep their boxes; whatever moves them updates the box itself.
  world.setForceUpdateAllAabbs(false);
  // Capsules against boxes are most of the touching pairs: solved in closed form, not by GJK.
  RegisterCapsuleBoxContacts(dispatcher);
  gCompoundChildShapePairCallback = &ChildShapesCollide;
  gCompoundCompoundChildShapePairCallback = &ChildShapesCollide;
  // A body slower than its sleep thresholds for 0.4 s goes to sleep (Bullet's default waits 2 s),
  // so bodies and debris stop costing steps soon after they come to rest.
  gDeactivationTime = 0.4f;
  // The game's bodies were tuned with 6 velocity iterations per step (Bullet's default is 10),
  // and the solver stops sooner once an iteration changes no contact's velocity by more than
  // about 3 mm/s (Bullet's default threshold of 0 never stops early).
  btContactSolverInfo& solverInfo = world.getSolverInfo();
  solverInfo.m_numIterations = kSolverIterations;
  solverInfo.m_leastSquaresResidualThreshold = kSolverResidualSquared;
  gravity = Physics::gravity();
  world.setGravity(ToBt(gravity));
  matrixVersion = MatrixVersion();
  dt = rt.time().fixedDeltaTime;
}

WorldImpl::~WorldImpl() {
  // The scenes go before the subsystems, so normally nothing is left; if something is, its
  // components must not point here any more.
  for (auto& cs : colliders) {
    cs->collider->state_ = nullptr;
    cs->collider->world_ = nullptr;
  }
  for (Actor* a : bodies) {
    a->rigidbody->actor_ = nullptr;
    a->rigidbody->world_ = nullptr;
  }
  for (auto& a : actors) {
    if (!a->inWorld) continue;
    if (a->body)
      world.removeRigidBody(a->body);
    else
      world.removeCollisionObject(a->object.get());
  }
}

// ---- sync, step, write back ---------------------------------------------------------------

bool WorldImpl::Changed(const ColliderState& cs) {
  return cs.collider->isTrigger != cs.isTrigger || cs.object->layer() != cs.layer ||
         cs.transform->worldVersion() != cs.transformVersion || ShapeFieldsChanged(*cs.collider, cs);
}

void WorldImpl::ApplySettings() {
  if (MatrixVersion() != matrixVersion) {
    matrixVersion = MatrixVersion();
    for (auto& a : actors) a->refilter = true;
    refilterPending = true;
  }
  const glm::vec3 g = Physics::gravity();
  if (g != gravity) {
    gravity = g;
    world.setGravity(ToBt(g));
    for (Actor* a : bodies) {
      if (!a->applied.useGravity || a->applied.isKinematic) continue;
      a->body->setGravity(ToBt(g));
      a->body->activate(true);
    }
  }
}

void WorldImpl::Sync(bool beforeStep) {
  ++busy;
  ApplySettings();
  PlacePending();
  for (size_t i = 0; i < colliders.size(); ++i) {
    ColliderState& cs = *colliders[i];
    // Nearly every collider is as the last sync left it; finding that out takes no call.
    if (!cs.pending && Changed(cs)) CheckCollider(cs);
  }
  PlacePending();
  for (size_t i = 0; i < bodies.size(); ++i) SyncBody(*bodies[i], beforeStep);
  // Bodies found theirs again in SyncBody; statics and triggers are looked for only after
  // something marked one.
  if (refilterPending) {
    refilterPending = false;
    for (size_t i = 0; i < actors.size(); ++i)
      if (actors[i]->kind != ActorKind::BODY && actors[i]->refilter) Readd(*actors[i]);
  }
  --busy;
}

void WorldImpl::CheckCollider(ColliderState& cs) {
  const Collider& c = *cs.collider;
  Actor& a = *cs.actor;
  if (c.isTrigger != cs.isTrigger) {
    Detach(cs);
    Pend(cs);
    return;
  }
  if (const int layer = cs.object->layer(); layer != cs.layer) {
    cs.layer = layer;
    a.refilter = true;
    refilterPending = true;
  }
  const Transform* t = cs.transform;
  const uint32_t version = t->worldVersion();
  const bool moved = version != cs.transformVersion;
  if (moved) {
    if (OwnerOf(c) != (a.kind == ActorKind::BODY ? &a : a.owner)) {
      Detach(cs);
      Pend(cs);
      return;
    }
    cs.transformVersion = version;
  }

  // The shape's fields are public and may change at any time, so they are compared at every
  // sync; the scale can only have changed with the transform.
  const bool stale = ShapeFieldsChanged(c, cs) || (moved && t->lossyScale() != cs.key.scale);
  if (stale) {
    if (a.kind == ActorKind::BODY) {
      cs.shapeStale = true;
      a.dirtyShape = true;
    } else {
      RemoveFromWorld(a);
      BuildColliderShape(cs);
      a.object->setCollisionShape(cs.shape.get());
      a.object->setWorldTransform(cs.frame);
      UpdateFilter(a);
      AddToWorld(a);
    }
    return;
  }
  if (!moved) return;

  const btTransform before = cs.frame;
  UpdateColliderFrame(cs);
  if (a.kind != ActorKind::BODY) {
    // What rested on it must notice, even when it moved out from under them in one step.
    if (a.kind == ActorKind::STATIC) WakeTouching(*a.object);
    a.object->setWorldTransform(cs.frame);
    if (a.inWorld) world.updateSingleAabb(a.object.get());
    WakeForStep(a);
    return;
  }
  if (SamePose(before, cs.frame) || a.dirtyShape) return;
  // A collider moved within its body.
  if (a.compound) {
    const auto child = std::find(a.colliders.begin(), a.colliders.end(), &cs) - a.colliders.begin();
    a.compound->updateChildTransform(static_cast<int>(child), Compose(a.comInverse, cs.frame), true);
  } else {
    a.SetComFrame(cs.frame);
    TeleportBody(a);
  }
  if (a.inWorld) world.updateSingleAabb(a.body);
  a.body->activate(true);
}

void WorldImpl::SyncBody(Actor& a, bool beforeStep) {
  Rigidbody& rb = *a.rigidbody;
  btRigidBody& body = *a.body;
  if (a.dirtyShape || !a.inWorld || a.refilter || a.appliedDt != dt ||
      a.followed->worldVersion() != a.followedVersion || !(BodySettings::Of(rb) == a.applied))
    ApplyBodyChanges(a);

  a.sweeping = false;
  glm::vec3 sweep(0.0f);
  const bool moving = rb.movePosition_ || rb.moveRotation_;
  if (moving) sweep = ApplyMove(a);
  a.preStepVelocity = a.sweeping ? sweep / dt : ToGlm(body.getLinearVelocity());
  a.wasAwake = body.isActive();
  if (a.wasAwake && !moving && beforeStep) {
    // Frozen axes are held at these values, exactly. Only the write-back after the step reads
    // them, and only for what is frozen.
    const RigidbodyConstraints c = a.applied.constraints;
    if ((c & RigidbodyConstraints::FREEZE_POSITION) != RigidbodyConstraints::NONE)
      a.lockedPosition = a.followed->position();
    if (HasFlags(c, RigidbodyConstraints::FREEZE_ROTATION)) a.lockedRotation = a.followed->rotation();
  }
}

void WorldImpl::ApplyBodyChanges(Actor& a) {
  Rigidbody& rb = *a.rigidbody;
  btRigidBody& body = *a.body;
  if (a.dirtyShape || !a.inWorld) {
    RebuildBody(a);
  } else {
    const BodySettings s = BodySettings::Of(rb);
    if (!(s == a.applied)) {
      const bool pairsChange =
          s.isKinematic != a.applied.isKinematic || s.detectCollisions != a.applied.detectCollisions;
      if (pairsChange) RemoveFromWorld(a);
      ApplyBodySettings(a, s);
      if (pairsChange) {
        UpdateFilter(a);
        AddToWorld(a);
        for (auto& other : actors)
          if (other->kind == ActorKind::TRIGGER && other->owner == &a) {
            other->refilter = true;
            refilterPending = true;
          }
      }
      body.activate(true);
    }
    if (a.refilter) Readd(a);
    if (a.appliedDt != dt) ApplyDamping(a);
    if (a.followed->worldVersion() != a.followedVersion) {
      TeleportBody(a);
      body.activate(true);
    }
  }
}

glm::vec3 WorldImpl::ApplyMove(Actor& a) {
  Rigidbody& rb = *a.rigidbody;
  btRigidBody& body = *a.body;
  const btTransform current = Compose(body.getWorldTransform(), a.comInverse);
  const glm::vec3 p = rb.movePosition_.value_or(ToGlm(current.getOrigin()));
  const glm::quat q = rb.moveRotation_.value_or(ToGlm(current.getRotation()));
  const btTransform target = Compose(Pose(p, q), a.comFrame);
  const glm::vec3 sweep = ToGlm(target.getOrigin() - body.getWorldTransform().getOrigin());
  body.setWorldTransform(target);
  // A kinematic body keeps its previous pose as the interpolation pose: Bullet turns the
  // difference into the velocity it pushes with.
  if (!a.applied.isKinematic) body.setInterpolationWorldTransform(target);
  a.sweeping = a.applied.isKinematic;
  world.updateSingleAabb(&body);
  body.activate(true);
  a.lockedPosition = p;
  a.lockedRotation = q;
  rb.movePosition_.reset();
  rb.moveRotation_.reset();
  return sweep;
}

void WorldImpl::WriteBack() {
  for (Actor* a : bodies) {
    if (!a->inWorld) continue;
    btRigidBody& body = *a->body;
    if (a->applied.isKinematic ? !a->sweeping : !a->wasAwake) continue;
    if (!body.isActive()) world.updateSingleAabb(&body);  // fell asleep in this step
    const btTransform pose = Compose(body.getWorldTransform(), a->comInverse);
    glm::vec3 p = ToGlm(pose.getOrigin());
    glm::quat q = ToGlm(pose.getRotation());
    const RigidbodyConstraints c = a->applied.constraints;
    const bool rotationFrozen = HasFlags(c, RigidbodyConstraints::FREEZE_ROTATION);
    bool corrected = false;
    const RigidbodyConstraints axes[3] = {RigidbodyConstraints::FREEZE_POSITION_X,
                                          RigidbodyConstraints::FREEZE_POSITION_Y,
                                          RigidbodyConstraints::FREEZE_POSITION_Z};
    for (int i = 0; i < 3; ++i)
      if (HasFlags(c, axes[i]) && p[i] != a->lockedPosition[i]) {
        p[i] = a->lockedPosition[i];
        corrected = true;
      }
    if (rotationFrozen) {
      corrected = corrected || q != a->lockedRotation;
      q = a->lockedRotation;
    }
    if (corrected && !a->applied.isKinematic) {
      const btTransform fixed = Compose(Pose(p, q), a->comFrame);
      body.setWorldTransform(fixed);
      body.setInterpolationWorldTransform(fixed);
    }
    Transform* t = a->followed;
    t->SetPosition(p);
    if (!rotationFrozen) t->SetRotation(q);
    a->followedVersion = t->worldVersion();
    for (ColliderState* cs : a->colliders) cs->transformVersion = cs->transform->worldVersion();
  }
}

void WorldImpl::Step(float stepSeconds) {
  dt = stepSeconds;
  Sync(true);
  ++busy;
  world.stepSimulation(stepSeconds, 0, stepSeconds);
  WriteBack();
  for (Actor* a : wokenForStep) {
    if (a->inWorld) a->object->setActivationState(ISLAND_SLEEPING);
    a->wokenForStep = false;
  }
  wokenForStep.clear();
  aabbsStale = true;
  CollectTouches();
  ContactBatch reports = std::move(batch);
  reports.events.clear();
  reports.points.clear();
  DiffTouches(reports);
  --busy;
  DrainExits();  // contacts that ended while syncing come first
  Dispatch(reports);
  batch = std::move(reports);
}

void WorldImpl::SyncForQuery() {
  if (queryBatches > 0 && batchSynced) return;
  Sync(false);
  if (aabbsStale) {
    world.updateAabbs();
    aabbsStale = false;
  }
  DrainExits();
  batchSynced = queryBatches > 0;
}

}  // namespace physics_detail

// ---- PhysicsWorld -------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Runtime& runtime) : impl_(std::make_unique<physics_detail::WorldImpl>(runtime)) {
  impl_->facade = this;
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float dt) {
  impl_->batchSynced = false;
  impl_->Step(dt);
}

void PhysicsWorld::BeginQueryBatch() { ++impl_->queryBatches; }

void PhysicsWorld::EndQueryBatch() {
  if (impl_->queryBatches > 0 && --impl_->queryBatches == 0) impl_->batchSynced = false;
}

void PhysicsWorld::SyncTransforms() { impl_->SyncForQuery(); }

int PhysicsWorld::BodyCount() const { return static_cast<int>(impl_->bodies.size()); }

int PhysicsWorld::AwakeBodyCount() const {
  int awake = 0;
  for (const physics_detail::Actor* a : impl_->bodies) awake += a->inWorld && a->body->isActive() ? 1 : 0;
  return awake;
}

void PhysicsWorld::Register(Rigidbody& body) {
  impl_->batchSynced = false;
  if (body.world_) return;
  impl_->AddBody(body);
  impl_->DrainExits();
}

void PhysicsWorld::Unregister(Rigidbody& body) {
  impl_->batchSynced = false;
  if (body.world_ != this) return;
  impl_->RemoveBody(body);
  impl_->DrainExits();
}

void PhysicsWorld::Register(Collider& collider) {
  impl_->batchSynced = false;
  if (collider.world_) return;
  impl_->AddCollider(collider);
}

void PhysicsWorld::Unregister(Collider& collider) {
  impl_->batchSynced = false;
  if (collider.world_ != this) return;
  impl_->RemoveCollider(collider);
  impl_->DrainExits();
}

}  // namespace engine

