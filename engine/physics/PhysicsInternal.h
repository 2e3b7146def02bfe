// What the physics module's .cpp files share: the world's state and Bullet. Private to
// engine/physics (Bullet's headers are a private dependency, so nothing else can include it).
//
// Every Bullet collision object is an Actor:
//   BODY     a Rigidbody: a btRigidBody whose shape is its one collider's, or a compound of all
//            its solid colliders (on its object and children without a body of their own);
//   STATIC   one solid collider with no body above: a kinematic-flagged btCollisionObject that
//            sleeps except in the steps after it moved, so resting bodies stay asleep on it;
//   TRIGGER  one trigger collider (on a body or not): like STATIC, with no contact response.
// Actors' user pointers lead back to them; shapes' user pointers lead to their ColliderState.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SolverRows.h"

namespace engine::physics_detail {

/// Contact points farther apart than this (metres) do not count as touching.
constexpr float kContactOffset = 0.01f;
/// Bullet's rounding of convex hulls (metres).
constexpr float kHullMargin = 0.01f;
/// Velocity iterations of the contact solver per step, at most.
constexpr int kSolverIterations = 6;
/// (m/s)²: an iteration whose largest change of a contact's velocity, squared, is below this
/// (about 3 mm/s) ends the solve.
constexpr float kSolverResidualSquared = 1e-5f;

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
/// Whether the object has a shape to pair and be hit with: a body without colliders (and a mesh
/// without points) never pairs and no ray sees it, so its box is never brought up to date.
inline bool HasGeometry(const btCollisionObject& object) {
  return object.getCollisionShape()->getShapeType() != EMPTY_SHAPE_PROXYTYPE;
}
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform Pose(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }

/// Bullet's per-axis factors for a body's freezes (1 = free, 0 = frozen), world axes.
inline glm::vec3 LinearFactor(RigidbodyConstraints c) {
  return {HasFlags(c, RigidbodyConstraints::FREEZE_POSITION_X) ? 0.0f : 1.0f,
          HasFlags(c, RigidbodyConstraints::FREEZE_POSITION_Y) ? 0.0f : 1.0f,
          HasFlags(c, RigidbodyConstraints::FREEZE_POSITION_Z) ? 0.0f : 1.0f};
}
inline glm::vec3 AngularFactor(RigidbodyConstraints c) {
  return {HasFlags(c, RigidbodyConstraints::FREEZE_ROTATION_X) ? 0.0f : 1.0f,
          HasFlags(c, RigidbodyConstraints::FREEZE_ROTATION_Y) ? 0.0f : 1.0f,
          HasFlags(c, RigidbodyConstraints::FREEZE_ROTATION_Z) ? 0.0f : 1.0f};
}

// ---- layers (Layers.cpp) ---------------------------------------------------------------
uint32_t CollisionMaskOf(int layer);
inline bool LayersCollide(int a, int b) { return (CollisionMaskOf(a) >> b) & 1u; }
/// Changes whenever the collision matrix may have changed.
uint32_t MatrixVersion();

// ---- collider geometry (Collider.cpp) ----------------------------------------------------
/// Where a collider's shape sits in the world: the frame its centre and axes define, and the
/// transform's lossyScale.
struct ShapeFrame {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};
ShapeFrame FrameOf(const Collider& collider);
/// FrameOf's position alone (without the scale, which takes a walk up the hierarchy).
glm::vec3 CentreOf(const Collider& collider);

/// The fields a Bullet shape was built from; a change means rebuilding it.
struct ShapeKey {
  ColliderShape type = ColliderShape::BOX;
  glm::vec3 center{0.0f};
  glm::vec3 size{0.0f};
  glm::vec3 scale{1.0f};
  float radius = 0.0f;
  float height = 0.0f;
  int direction = 0;
  bool operator==(const ShapeKey&) const = default;
};
ShapeKey KeyOf(const Collider& collider, const glm::vec3& scale);

struct Actor;

struct ColliderState {
  Collider* collider = nullptr;
  // The collider's object and transform (a component never changes objects): every sync reads
  // them for every collider.
  const GameObject* object = nullptr;
  const Transform* transform = nullptr;
  uint32_t serial = 0;  // per world, in registration order: orders pairs deterministically
  size_t index = 0;     // in WorldImpl::colliders
  Actor* actor = nullptr;
  bool pending = false;  // registered, waiting to be placed at the next sync
  int layer = 0;
  bool isTrigger = false;
  bool hasGeometry = true;  // false for a mesh without points
  bool shapeStale = false;  // its fields changed: the shape is rebuilt with its body
  uint32_t transformVersion = 0;
  ShapeKey key;
  std::vector<glm::vec3> points;  // the mesh points the shape was built from
  std::unique_ptr<btCollisionShape> shape;
  btTransform frame = btTransform::getIdentity();  // BODY: in the body object's frame; else world
  float volume = 0.0f;  // m³, weights the centre of mass of a compound
};

/// Shape of `collider` at `scale`; `volume` gets its volume.
std::unique_ptr<btCollisionShape> BuildShape(const Collider& collider, const glm::vec3& scale, float& volume,
                                             bool& hasGeometry);

enum class ActorKind { BODY, STATIC, TRIGGER };

struct BodySettings {
  float mass = 1.0f;
  bool useGravity = true;
  bool isKinematic = false;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  RigidbodyConstraints constraints = RigidbodyConstraints::NONE;
  bool detectCollisions = true;
  bool operator==(const BodySettings&) const = default;
  /// Read at every sync for every body, so here where the sync can inline it.
  static BodySettings Of(const Rigidbody& body) {
    return {body.mass,        body.useGravity,  body.isKinematic,     body.drag,
            body.angularDrag, body.constraints, body.detectCollisions};
  }
};

struct Actor {
  ActorKind kind = ActorKind::STATIC;
  size_t index = 0;  // in WorldImpl::actors
  std::unique_ptr<btCollisionObject> object;
  btRigidBody* body = nullptr;      // BODY only
  Rigidbody* rigidbody = nullptr;   // BODY: its component; TRIGGER: the body it rides on
  Actor* owner = nullptr;           // BODY: itself; TRIGGER: its body's actor; STATIC: null
  std::vector<ColliderState*> colliders;  // BODY: in compound order; else exactly one
  std::unique_ptr<btCompoundShape> compound;
  btTransform comFrame = btTransform::getIdentity();  // BODY: Bullet's frame in the object's frame
  btTransform comInverse = btTransform::getIdentity();  // comFrame.inverse(): every write-back needs it
  Transform* followed = nullptr;
  uint32_t followedVersion = 0;
  uint32_t layerBits = 0;    // layers of its colliders
  uint32_t collideMask = 0;  // layers any of them collides with
  bool inWorld = false;
  size_t raySlot = 0;  // in WorldImpl::raySlots while in the world
  bool dirtyShape = false;
  bool refilter = false;  // its pairs must be found again (layers or flags changed)
  bool wokenForStep = false;
  bool removing = false;  // its Rigidbody is leaving: no rebuilds on the way out
  BodySettings applied;
  float appliedDt = 0.0f;
  // Taken at the sync before each step.
  glm::vec3 preStepVelocity{0.0f};
  glm::vec3 lockedPosition{0.0f};
  glm::quat lockedRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool wasAwake = false;
  bool sweeping = false;  // a kinematic body moving by MovePosition this step

  void SetComFrame(const btTransform& frame) {
    comFrame = frame;
    comInverse = frame.inverse();
  }
  ColliderState* ColliderAt(int childIndex) const {
    if (colliders.empty()) return nullptr;
    if (!compound) return colliders.front();
    return childIndex >= 0 && static_cast<size_t>(childIndex) < colliders.size() ? colliders[childIndex] : nullptr;
  }
  bool IsDynamic() const { return kind == ActorKind::BODY && !applied.isKinematic; }
  bool Detects() const { return !owner || owner->applied.detectCollisions; }
  bool IsAwake() const {
    if (kind == ActorKind::BODY) return body->isActive();
    return owner && owner->IsAwake();
  }
  glm::vec3 Velocity() const {
    if (kind == ActorKind::BODY) return preStepVelocity;
    return owner ? owner->preStepVelocity : glm::vec3(0.0f);
  }
};

/// Applies a changed mass at once (forces added in the same frame must see it).
void RefreshMass(Actor& actor);

inline Actor* ActorOf(const btCollisionObject* object) { return static_cast<Actor*>(object->getUserPointer()); }

/// Whether two actors may touch at all (checked when Bullet finds a new pair).
bool ActorsInteract(const Actor& a, const Actor& b);

struct PairFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

// ---- contacts (Contacts.cpp) ---------------------------------------------------------
enum class ContactEventType { ENTER, STAY, EXIT };

struct ContactEvent {
  ContactEventType type = ContactEventType::ENTER;
  bool trigger = false;
  Ref<Collider> a, b;
  uint32_t serialA = 0, serialB = 0;
  glm::vec3 velocityA{0.0f}, velocityB{0.0f};
  uint32_t firstPoint = 0, pointCount = 0;  // in the batch's points; normals point towards a
};

struct TrackedPair {
  uint64_t key = 0;  // lower serial << 32 | higher serial
  ColliderState* a = nullptr;  // the lower serial
  ColliderState* b = nullptr;
  bool trigger = false;
};

struct RawPoint {
  uint64_t key = 0;
  uint32_t order = 0;
  ContactPoint point;  // normal towards the pair's lower-serial side
};

struct Touch {
  uint64_t key = 0;
  uint32_t order = 0;
  ColliderState* a = nullptr;
  ColliderState* b = nullptr;
  bool trigger = false;
  bool awake = false;
  glm::vec3 velocityA{0.0f}, velocityB{0.0f};
};

/// What a ray needs to know of an object in the world without visiting it: a flat list of
/// these is cheaper to walk than Bullet's broadphase trees (worlds hold a few dozen objects).
/// The box is read from the proxy, which Bullet keeps current.
struct RaySlot {
  const btBroadphaseProxy* proxy = nullptr;
  Actor* actor = nullptr;
  uint32_t layerBits = 0;  // the actor's
  bool trigger = false;
};

/// An object whose box a ray enters (Queries.cpp).
struct RayProxy {
  const RaySlot* slot = nullptr;
  btScalar entry = 0.0f;  // where the ray enters its box, as a fraction of the ray
};

struct ContactBatch {
  std::vector<ContactEvent> events;
  std::vector<ContactPoint> points;
};

/// Bullet's world without the parts of its step that do nothing for our bodies
/// (PhysicsWorld.cpp). The step itself is Bullet's.
class StepWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  /// Skips objects without geometry: no pair or ray ever looks at their boxes.
  void updateAabbs() override;

 protected:
  /// Walks the bodies instead of every object (statics are most of them). A body only turns
  /// kinematic or back while out of the world, so the list Bullet keeps is complete.
  void saveKinematicState(btScalar timeStep) override;
  /// Predictive contacts come only from bodies with a CCD threshold; without one, Bullet's
  /// pass only predicts every awake body's motion a second time.
  void createPredictiveContacts(btScalar timeStep) override;
  /// Leaves sleeping bodies alone: they hold still, and a body that wakes gets its predicted
  /// pose in the step that moves it.
  void predictUnconstraintMotion(btScalar timeStep) override;
};

struct WorldImpl {
  explicit WorldImpl(Runtime& runtime);
  ~WorldImpl();

  // ---- registration and actors (Actors.cpp) ----
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  /// Queues a collider to be placed at the next sync.
  void Pend(ColliderState& cs);
  void PlacePending();
  void Place(ColliderState& cs);
  /// Takes a collider out of its actor; its contacts end (queued exits).
  void Detach(ColliderState& cs);
  /// The body actor a collider belongs to: the nearest registered Rigidbody at or above it.
  Actor* OwnerOf(const Collider& collider) const;
  Actor* NewActor(ActorKind kind);
  void DestroyActor(Actor& actor);
  void AddToWorld(Actor& actor);
  void RemoveFromWorld(Actor& actor);
  /// Out of the world and back in, so that Bullet finds its pairs again under new filters.
  void Readd(Actor& actor);
  /// A static or trigger actor is awake for the coming step only.
  void WakeForStep(Actor& actor);
  void WakeTouching(const btCollisionObject& object);
  void UpdateFilter(Actor& actor);

  // ---- sync and step (PhysicsWorld.cpp) ----
  void Step(float dt);
  /// Applies every change since the last sync; exits it finds wait in exitQueue.
  /// `beforeStep`: a step follows at once (else a query does).
  void Sync(bool beforeStep);
  void SyncForQuery();
  void ApplySettings();
  /// Whether anything CheckCollider looks at differs from what the last sync saw.
  static bool Changed(const ColliderState& cs);
  void CheckCollider(ColliderState& cs);
  void SyncBody(Actor& actor, bool beforeStep);
  /// SyncBody's part for a body whose shape, settings, step length or transform changed.
  void ApplyBodyChanges(Actor& actor);
  /// Moves a body to where MovePosition/MoveRotation asked; returns how far its centre goes.
  glm::vec3 ApplyMove(Actor& actor);
  void WriteBack();

  // ---- shapes (Shapes.cpp) ----
  /// Builds (or rebuilds) a collider's shape and its pose for its actor.
  void BuildColliderShape(ColliderState& cs);
  void UpdateColliderFrame(ColliderState& cs);
  /// Rebuilds a body's collision shape, mass and settings and puts it back in the world.
  void RebuildBody(Actor& actor);
  void ApplyBodySettings(Actor& actor, const BodySettings& settings);
  void ApplyDamping(Actor& actor);
  void TeleportBody(Actor& actor);

  // ---- contacts (Contacts.cpp) ----
  void CollectTouches();
  void DiffTouches(ContactBatch& batch);
  void EndPairsOf(const ColliderState& cs);
  void Dispatch(ContactBatch& batch);
  void DrainExits();
  void Deliver(const ContactEvent& event, const std::vector<ContactPoint>& points);
  ContactEvent ExitOf(const TrackedPair& pair) const;

  Runtime& runtime;
  PhysicsWorld* facade = nullptr;
  PairFilter filter;
  btEmptyShape emptyShape;  // of bodies without colliders
  // Bullet, in construction order (the world is destroyed first).
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  StepSolver solver;
  StepWorld world{&dispatcher, &broadphase, &solver, &configuration};

  std::vector<std::unique_ptr<ColliderState>> colliders;
  std::vector<ColliderState*> pending;
  std::vector<std::unique_ptr<Actor>> actors;
  std::vector<Actor*> bodies;
  std::unordered_map<const Transform*, Actor*> bodyAt;
  std::vector<Actor*> wokenForStep;
  uint32_t nextSerial = 1;
  uint32_t matrixVersion = 0;
  glm::vec3 gravity{0.0f};
  float dt = 0.02f;  // scaled seconds of the last step (damping is set for it)
  bool aabbsStale = false;
  bool refilterPending = false;  // some actor's refilter was set since the last sync's pass over them
  int busy = 0;  // > 0 while syncing or stepping: exits wait
  int queryBatches = 0;      // live PhysicsQueryBatch scopes
  bool batchSynced = false;  // synced once inside them: later queries skip the sync
  bool draining = false;

  std::vector<TrackedPair> pairs;  // touching last step, sorted by key
  std::vector<TrackedPair> nextPairs;  // DiffTouches builds the next step's here (kept for its storage)
  std::vector<Touch> touches;
  std::vector<RawPoint> rawPoints;
  std::vector<ContactEvent> exitQueue;
  ContactBatch batch;
  std::vector<std::unique_ptr<Collision>> collisionPool;  // one per nesting depth of reports
  std::vector<RaySlot> raySlots;     // one per actor in the world
  std::vector<RayProxy> rayProxies;  // Raycast's, kept for their storage
  int reportDepth = 0;
};

}  // namespace engine::physics_detail
