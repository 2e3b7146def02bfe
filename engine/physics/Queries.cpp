// Ray and overlap queries, and the Physics:: facade that forwards to the running world.
#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/glm.hpp>

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace physics_detail {
namespace {

struct RayCandidate {
  ColliderState* collider = nullptr;
  btScalar fraction = 1.0f;
  btVector3 normal{0, 0, 0};
};

/// Where the segment from + t * (to - from), t in [0, 1], enters the box [lo, hi]: the
/// smallest t inside it, or +infinity when the segment misses it.
class SegmentEntry {
 public:
  SegmentEntry(const btVector3& from, const btVector3& to) : from_(from) {
    const btVector3 d = to - from;
    for (int i = 0; i < 3; ++i) {
      parallel_[i] = d[i] == 0.0f;
      inverse_[i] = parallel_[i] ? 0.0f : 1.0f / d[i];
    }
  }

  btScalar Into(const btVector3& lo, const btVector3& hi) const {
    btScalar enter = 0.0f, leave = 1.0f;
    for (int i = 0; i < 3; ++i) {
      if (parallel_[i]) {
        if (from_[i] < lo[i] || from_[i] > hi[i]) return kMiss;
        continue;
      }
      btScalar t0 = (lo[i] - from_[i]) * inverse_[i];
      btScalar t1 = (hi[i] - from_[i]) * inverse_[i];
      if (t0 > t1) std::swap(t0, t1);
      enter = std::max(enter, t0);
      leave = std::min(leave, t1);
      if (enter > leave) return kMiss;
    }
    return enter;
  }

 private:
  static constexpr btScalar kMiss = std::numeric_limits<btScalar>::infinity();
  btVector3 from_;
  btVector3 inverse_;
  bool parallel_[3];
};

/// The box test Bullet's broadphase walk makes (btDbvt::rayTestInternal, set up as
/// btCollisionWorld::rayTest sets it up): the walk reaches an object exactly when the ray
/// passes this test on its tree leaf's box (each node above holds that box, and the test only
/// passes more often on a bigger one). It differs from SegmentEntry on rays that only touch a
/// box's side, which Bullet leaves out.
class WalkTest {
 public:
  WalkTest(const btVector3& from, const btVector3& to) : from_(from) {
    const btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      inverse_[i] = dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
      signs_[i] = inverse_[i] < 0.0f;
    }
    lambdaMax_ = dir.dot(to - from);
  }

  bool Reaches(const btBroadphaseProxy* proxy) const {
    const btDbvtVolume& box = static_cast<const btDbvtProxy*>(proxy)->leaf->volume;
    const btVector3 bounds[2] = {box.Mins(), box.Maxs()};
    btScalar tmin = 1.0f;
    return btRayAabb2(from_, inverse_, signs_, bounds, tmin, 0.0f, lambdaMax_);
  }

 private:
  btVector3 from_;
  btVector3 inverse_;
  unsigned int signs_[3];
  btScalar lambdaMax_;
};

class RayFilter final : public btCollisionWorld::RayResultCallback {
 public:
  RayFilter(uint32_t mask, bool triggers, std::vector<RayCandidate>* all) : mask_(mask), triggers_(triggers), all_(all) {}

  /// Whether the ray looks at the object at all (its layers and kind).
  bool Wants(const btBroadphaseProxy& proxy) const {
    const Actor* a = ActorOf(static_cast<const btCollisionObject*>(proxy.m_clientObject));
    if (!a || (a->kind == ActorKind::TRIGGER && !triggers_)) return false;
    return (a->layerBits & mask_) != 0;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override { return Wants(*proxy); }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const Actor* a = ActorOf(r.m_collisionObject);
    // A compound reports which child it hit as the "triangle index".
    ColliderState* cs = a ? a->ColliderAt(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1) : nullptr;
    // A ray starting inside a shape reports it at 0: leave it out.
    if (!cs || !cs->hasGeometry || !((mask_ >> cs->layer) & 1u) || r.m_hitFraction <= 0.0f)
      return m_closestHitFraction;
    const btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (all_) {
      all_->push_back({cs, r.m_hitFraction, normal});
      return m_closestHitFraction;
    }
    if (r.m_hitFraction < m_closestHitFraction) {
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      best = {cs, r.m_hitFraction, normal};
      improved = true;
    }
    return m_closestHitFraction;
  }

  RayCandidate best;
  bool improved = false;  // a hit was taken since this was last cleared

 private:
  uint32_t mask_;
  bool triggers_;
  std::vector<RayCandidate>* all_;
};

/// Whether Bullet's broadphase walk (btDbvtBroadphase::rayTest) meets `a` before `b`: it walks
/// the tree of moving objects, then the tree of resting ones, each depth first with the second
/// child first. Only ties need it, so it climbs the tree from both leaves instead of walking it.
bool WalkedBefore(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
  const auto* pa = static_cast<const btDbvtProxy*>(a);
  const auto* pb = static_cast<const btDbvtProxy*>(b);
  const bool restingA = pa->stage == btDbvtBroadphase::STAGECOUNT;
  const bool restingB = pb->stage == btDbvtBroadphase::STAGECOUNT;
  if (restingA != restingB) return restingB;
  auto depth = [](const btDbvtNode* n) {
    int d = 0;
    for (; n->parent; n = n->parent) ++d;
    return d;
  };
  const btDbvtNode* na = pa->leaf;
  const btDbvtNode* nb = pb->leaf;
  int da = depth(na), db = depth(nb);
  for (; da > db; --da) na = na->parent;
  for (; db > da; --db) nb = nb->parent;
  if (na == nb) return false;  // one leaf: the same object
  while (na->parent != nb->parent) {
    na = na->parent;
    nb = nb->parent;
  }
  return na->parent->childs[1] == na;
}

struct AabbCollect final : btBroadphaseAabbCallback {
  std::vector<const Actor*> actors;
  bool process(const btBroadphaseProxy* proxy) override {
    if (const Actor* a = ActorOf(static_cast<const btCollisionObject*>(proxy->m_clientObject))) actors.push_back(a);
    return true;
  }
};

/// How far the ray may usefully go: to where it leaves the box around everything in the
/// world (Bullet's results lose precision over needlessly long rays). Negative: it misses.
float RayReach(const btDbvtBroadphase& broadphase, const glm::vec3& origin, const glm::vec3& dir, float maxDistance) {
  btVector3 lo, hi;
  broadphase.getBroadphaseAabb(lo, hi);
  const glm::vec3 boxMin = ToGlm(lo) - glm::vec3(1.0f);
  const glm::vec3 boxMax = ToGlm(hi) + glm::vec3(1.0f);
  float tNear = 0.0f;
  float tFar = std::isfinite(maxDistance) ? maxDistance : std::numeric_limits<float>::max();
  for (int i = 0; i < 3; ++i) {
    if (std::abs(dir[i]) < 1e-12f) {
      if (origin[i] < boxMin[i] || origin[i] > boxMax[i]) return -1.0f;
      continue;
    }
    float t1 = (boxMin[i] - origin[i]) / dir[i];
    float t2 = (boxMax[i] - origin[i]) / dir[i];
    if (t1 > t2) std::swap(t1, t2);
    tNear = std::max(tNear, t1);
    tFar = std::min(tFar, t2);
    if (tNear > tFar) return -1.0f;
  }
  return tFar;
}

RaycastHit HitOf(const RayCandidate& c, const glm::vec3& origin, const glm::vec3& dir, float reach) {
  RaycastHit hit;
  hit.collider = c.collider->collider;
  hit.distance = c.fraction * reach;
  hit.point = origin + dir * hit.distance;
  const glm::vec3 n = ToGlm(c.normal);
  const float length = glm::length(n);
  hit.normal = length > 0.0f ? n / length : glm::vec3(0.0f);
  return hit;
}

bool PrepareRay(const btDbvtBroadphase& broadphase, const glm::vec3& origin, const glm::vec3& direction,
                float maxDistance, glm::vec3& dir, float& reach) {
  const float length = glm::length(direction);
  if (!(length > 1e-12f) || !(maxDistance > 0.0f)) return false;
  dir = direction / length;
  reach = RayReach(broadphase, origin, dir, maxDistance);
  return reach > 0.0f;
}

}  // namespace
}  // namespace physics_detail

using namespace physics_detail;

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                           int layerMask, QueryTriggers triggers) {
  impl_->SyncForQuery();
  glm::vec3 dir;
  float reach = 0.0f;
  if (!PrepareRay(impl_->broadphase, origin, direction, maxDistance, dir, reach)) return false;
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
  const auto mask = static_cast<uint32_t>(layerMask);
  const bool withTriggers = triggers == QueryTriggers::COLLIDE;
  // What btCollisionWorld::rayTest does, with the objects' boxes checked in one flat list and
  // the shapes tested nearest box first: once the ray enters an object's box no sooner than
  // the best hit so far, neither it nor anything after it can give a nearer hit. (Bullet's hit
  // points lie within a centimetre of the shape, and an object's box holds its shape, padded
  // by the contact threshold, 2 cm, from Bullet's first update of it on.) The flat list finds
  // exactly the objects Bullet's tree walk would.
  const SegmentEntry segment(from, to);
  const WalkTest walk(from, to);
  std::vector<RayProxy>& found = impl_->rayProxies;
  found.clear();
  for (const RaySlot& slot : impl_->raySlots) {
    if (!(slot.layerBits & mask) || (slot.trigger && !withTriggers)) continue;
    const btScalar entry = segment.Into(slot.proxy->m_aabbMin, slot.proxy->m_aabbMax);
    if (entry < 1.0f && walk.Reaches(slot.proxy)) found.push_back({&slot, entry});
  }
  // Equal entries in Bullet's order: a box entered exactly where the best hit lies stops the
  // search below, so which of them comes first matters (a box is not padded until Bullet
  // first updates it, and a hit on its face is where the ray enters it).
  std::sort(found.begin(), found.end(), [](const RayProxy& a, const RayProxy& b) {
    return a.entry != b.entry ? a.entry < b.entry : WalkedBefore(a.slot->proxy, b.slot->proxy);
  });
  RayFilter filter(mask, withTriggers, nullptr);
  const btTransform fromPose(btQuaternion::getIdentity(), from), toPose(btQuaternion::getIdentity(), to);
  const btBroadphaseProxy* bestProxy = nullptr;
  for (const RayProxy& p : found) {
    const btScalar best = filter.m_closestHitFraction;
    if (p.entry >= best) break;
    // Bullet walks its trees in order and keeps the first of equal hits: a hit at the same
    // distance as the best is let in here and kept only if the walk would have met it first.
    const RayCandidate previous = filter.best;
    const btCollisionObject* previousObject = filter.m_collisionObject;
    if (bestProxy) filter.m_closestHitFraction = std::nextafter(best, std::numeric_limits<btScalar>::infinity());
    filter.improved = false;
    auto* object = static_cast<btCollisionObject*>(p.slot->proxy->m_clientObject);
    btCollisionWorld::rayTestSingle(fromPose, toPose, object, object->getCollisionShape(), object->getWorldTransform(),
                                    filter);
    if (filter.improved && (!bestProxy || filter.best.fraction < best || WalkedBefore(p.slot->proxy, bestProxy))) {
      bestProxy = p.slot->proxy;
      continue;
    }
    filter.best = previous;
    filter.m_collisionObject = previousObject;
    filter.m_closestHitFraction = best;
  }
  if (!filter.best.collider) return false;
  hit = HitOf(filter.best, origin, dir, reach);
  return true;
}

void PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                              QueryTriggers triggers, std::vector<RaycastHit>& out) {
  out.clear();
  impl_->SyncForQuery();
  glm::vec3 dir;
  float reach = 0.0f;
  if (!PrepareRay(impl_->broadphase, origin, direction, maxDistance, dir, reach)) return;
  std::vector<RayCandidate> all;
  RayFilter filter(static_cast<uint32_t>(layerMask), triggers == QueryTriggers::COLLIDE, &all);
  impl_->world.rayTest(ToBt(origin), ToBt(origin + dir * reach), filter);
  std::sort(all.begin(), all.end(), [](const RayCandidate& a, const RayCandidate& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->serial < b.collider->serial;
  });
  for (const RayCandidate& c : all) out.push_back(HitOf(c, origin, dir, reach));
}

void PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, int layerMask, QueryTriggers triggers,
                                 std::vector<Collider*>& out) {
  out.clear();
  impl_->SyncForQuery();
  if (!(radius >= 0.0f)) return;
  AabbCollect candidates;
  impl_->broadphase.aabbTest(ToBt(center - glm::vec3(radius)), ToBt(center + glm::vec3(radius)), candidates);
  struct Found {
    ColliderState* cs;
    float distance;
  };
  std::vector<Found> found;
  const auto mask = static_cast<uint32_t>(layerMask);
  for (const Actor* a : candidates.actors) {
    if (a->kind == ActorKind::TRIGGER && triggers != QueryTriggers::COLLIDE) continue;
    for (ColliderState* cs : a->colliders) {
      if (!cs->hasGeometry || !((mask >> cs->layer) & 1u)) continue;
      const float d = glm::length(cs->collider->ClosestPoint(center) - center);
      if (d <= radius) found.push_back({cs, d});
    }
  }
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.cs->serial < b.cs->serial;
  });
  for (const Found& f : found) out.push_back(f.cs->collider);
}

// ---- the Physics facade and RaycastHit -----------------------------------------------------

namespace {
PhysicsWorld& World() { return Runtime::Current().Get<PhysicsWorld>(); }
}  // namespace

PhysicsQueryBatch::PhysicsQueryBatch() : world_(&World()) { world_->BeginQueryBatch(); }

PhysicsQueryBatch::~PhysicsQueryBatch() { world_->EndQueryBatch(); }

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

Transform* RaycastHit::transform() const {
  if (Rigidbody* body = rigidbody()) return body->transform();
  return collider ? collider->transform() : nullptr;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggers triggers) {
  return World().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask,
                      QueryTriggers triggers) {
  RaycastHit unused;
  return World().Raycast(origin, direction, unused, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            int layerMask, QueryTriggers triggers) {
  std::vector<RaycastHit> hits;
  World().RaycastAll(origin, direction, maxDistance, layerMask, triggers, hits);
  return hits;
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                              QueryTriggers triggers) {
  std::vector<Collider*> found;
  World().OverlapSphere(center, radius, layerMask, triggers, found);
  return found;
}

}  // namespace engine
