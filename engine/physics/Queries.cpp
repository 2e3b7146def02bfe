// Ray and overlap queries, and the Physics:: facade that forwards to the running world.
#include <algorithm>
#include <cmath>
#include <limits>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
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

// ---- one object's shapes -------------------------------------------------------------------
//
// Bullet tests a ray against a convex shape by casting a point at it (an iterative GJK
// search, a few hundred instructions a step, that stops up to a centimetre short of the
// surface). Boxes, spheres and capsules, nearly every shape in the game, have exact answers
// instead: a slab test, a quadratic, and a cylinder between two spheres. Each gives what
// Bullet's cast gives: the fraction of the ray where it enters the shape and the outward unit
// normal there, and nothing for a ray that starts inside; kRaySkin below keeps the cast's
// tolerance where the game relies on it. Any other shape is still Bullet's.

/// Where a ray first meets a shape: a fraction of the ray, and the outward unit normal there
/// (in the frame the ray was given in).
struct ShapeHit {
  btScalar fraction = 1.0f;
  btVector3 normal{0, 0, 0};
};

/// The fraction at which p + t * d enters the ball of `radius` around the origin, for a start
/// p outside it; false when it never does.
bool EnterBall(const btVector3& p, const btVector3& d, btScalar radius, btScalar& t) {
  const btScalar outside = p.length2() - radius * radius;  // > 0 outside
  const btScalar length2 = d.length2();
  if (!(outside > 0.0f) || !(length2 > 0.0f)) return false;
  const btScalar length = std::sqrt(length2);
  const btVector3 u = d / length;
  const btScalar along = p.dot(u);  // < 0 while heading towards the centre
  if (!(along < 0.0f)) return false;
  // Measured from the closest approach rather than as b² - c, which cancels badly for a far
  // start; the distance to the entry is c / (-b + root), which does not cancel either.
  const btScalar root2 = radius * radius - (p - u * along).length2();
  if (root2 < 0.0f) return false;
  t = outside / (std::sqrt(root2) - along) / length;
  return true;
}

/// Bullet's point cast stops once it is within this distance of a shape (metres). Two of its
/// habits follow, and the game's rays are tuned to them, so the exact tests keep them: a ray
/// that starts this close to a shape does not see it (a hero resting on a surface looks past
/// it), and a ray that passes this close to a box meets it (a ray along the top of the ledge the
/// hero stands on still finds the next ledge's side).
constexpr btScalar kRaySkin = 0.01f;
/// A ray that ends this close beyond a face (a fraction of the ray) still touches it: rays are
/// often made to reach exactly to a surface.
constexpr btScalar kEndTouch = 1e-6f;
/// The largest fraction below 1: a hit must lie before the ray's end.
constexpr btScalar kBeforeEnd = 1.0f - 0.5f * std::numeric_limits<btScalar>::epsilon();

/// A box of half extents `half` around the origin: the slab test, where the ray enters the box,
/// or for a ray that only passes within kRaySkin of it, where it crosses the last face plane on
/// its way past.
bool EnterBox(const btVector3& half, const btVector3& p, const btVector3& d, ShapeHit& hit) {
  const btVector3 outside(std::max(std::abs(p.x()) - half.x(), btScalar(0)),
                          std::max(std::abs(p.y()) - half.y(), btScalar(0)),
                          std::max(std::abs(p.z()) - half.z(), btScalar(0)));
  if (outside.length2() < kRaySkin * kRaySkin) return false;  // starts inside or against it
  btScalar enter = -std::numeric_limits<btScalar>::infinity();  // into the box itself
  btScalar near = enter;  // into the box grown by the skin
  btScalar leave = std::numeric_limits<btScalar>::infinity();  // out of the grown box
  int face = -1;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0.0f) {
      if (std::abs(p[i]) > half[i] + kRaySkin) return false;
      continue;
    }
    const btScalar inverse = 1.0f / d[i];
    btScalar t0 = (-half[i] - p[i]) * inverse;
    btScalar t1 = (half[i] - p[i]) * inverse;
    if (t0 > t1) std::swap(t0, t1);
    const btScalar skin = kRaySkin * std::abs(inverse);
    if (t0 > enter) {
      enter = t0;
      face = i;
    }
    near = std::max(near, t0 - skin);
    leave = std::min(leave, t1 + skin);
  }
  if (face < 0 || !(enter > 0.0f) || near > leave || !(enter <= 1.0f + kEndTouch)) return false;
  hit.fraction = std::min({enter, leave, kBeforeEnd});
  hit.normal.setZero();
  hit.normal[face] = d[face] > 0.0f ? -1.0f : 1.0f;
  return true;
}

bool EnterSphere(btScalar radius, const btVector3& p, const btVector3& d, ShapeHit& hit) {
  if (p.length2() < (radius + kRaySkin) * (radius + kRaySkin)) return false;  // starts inside or against it
  if (!EnterBall(p, d, radius, hit.fraction)) return false;
  hit.normal = (p + d * hit.fraction).normalized();
  return true;
}

/// A capsule along local `axis`: the nearest of its side (a cylinder, met within its length)
/// and its two end balls. A ray into the solid cylinder through an end disc meets the ball
/// around that disc first, so the discs need no test of their own.
bool EnterCapsule(int axis, btScalar halfHeight, btScalar radius, const btVector3& p, const btVector3& d,
                  ShapeHit& hit) {
  btVector3 spine(0, 0, 0);
  spine[axis] = std::clamp(p[axis], -halfHeight, halfHeight);
  if ((p - spine).length2() < (radius + kRaySkin) * (radius + kRaySkin)) return false;  // starts inside or against it
  bool found = false;
  btVector3 side = p, sideDir = d;
  side[axis] = 0.0f;
  sideDir[axis] = 0.0f;
  btScalar t = 0.0f;
  if (EnterBall(side, sideDir, radius, t) && std::abs(p[axis] + d[axis] * t) <= halfHeight) {
    hit.fraction = t;
    hit.normal = (side + sideDir * t).normalized();
    found = true;
  }
  for (const btScalar end : {-halfHeight, halfHeight}) {
    btVector3 centre(0, 0, 0);
    centre[axis] = end;
    const btVector3 q = p - centre;
    if (EnterBall(q, d, radius, t) && (!found || t < hit.fraction)) {
      hit.fraction = t;
      hit.normal = (q + d * t).normalized();
      found = true;
    }
  }
  return found;
}

enum class ShapeTest { MISS, HIT, BULLET };

/// The exact test of the ray from -> to against `shape` at `pose`, for the kinds that have one;
/// BULLET for the others. The normal comes back in world space.
ShapeTest TestShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                    const btVector3& to, ShapeHit& hit) {
  const int type = shape.getShapeType();
  if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE)
    return ShapeTest::BULLET;
  // Into the shape's frame: the fraction along the ray is the same in both.
  const btVector3 p = pose.invXform(from);
  const btVector3 d = pose.getBasis().transpose() * (to - from);
  bool entered = false;
  switch (type) {
    case BOX_SHAPE_PROXYTYPE:
      entered = EnterBox(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), p, d, hit);
      break;
    case SPHERE_SHAPE_PROXYTYPE:
      entered = EnterSphere(static_cast<const btSphereShape&>(shape).getRadius(), p, d, hit);
      break;
    default: {
      const auto& capsule = static_cast<const btCapsuleShape&>(shape);
      entered = EnterCapsule(capsule.getUpAxis(), capsule.getHalfHeight(), capsule.getRadius(), p, d, hit);
      break;
    }
  }
  if (!entered || !(hit.fraction < 1.0f)) return ShapeTest::MISS;
  hit.normal = pose.getBasis() * hit.normal;
  return ShapeTest::HIT;
}

/// Passes a compound child's hits on with the child's index, as Bullet's compound ray test does.
struct ChildHits final : btCollisionWorld::RayResultCallback {
  ChildHits(int child, btCollisionWorld::RayResultCallback& user) : child_(child), user_(user) {
    m_closestHitFraction = user.m_closestHitFraction;
    m_flags = user.m_flags;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return user_.needsCollision(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    btCollisionWorld::LocalShapeInfo info{-1, child_};
    if (!r.m_localShapeInfo) r.m_localShapeInfo = &info;
    const btScalar result = user_.addSingleResult(r, normalInWorldSpace);
    m_closestHitFraction = user_.m_closestHitFraction;
    return result;
  }

 private:
  int child_;
  btCollisionWorld::RayResultCallback& user_;
};

/// A ray from -> to, as btCollisionWorld::rayTestSingle takes it.
struct RaySegment {
  RaySegment(const btVector3& f, const btVector3& t)
      : from(f), to(t), fromPose(btQuaternion::getIdentity(), f), toPose(btQuaternion::getIdentity(), t) {}
  btVector3 from, to;
  btTransform fromPose, toPose;
};

/// One shape of `object` (`child`: its index in the object's compound, or -1 for the object's
/// own shape) at `pose`: an exact hit nearer than the callback's best is reported the way
/// Bullet reports it.
void TestPart(const RaySegment& ray, const btCollisionObject& object, const btCollisionShape& shape,
              const btTransform& pose, int child, btCollisionWorld::RayResultCallback& callback) {
  ShapeHit hit;
  switch (TestShape(shape, pose, ray.from, ray.to, hit)) {
    case ShapeTest::MISS: return;
    case ShapeTest::HIT: {
      if (!(hit.fraction < callback.m_closestHitFraction)) return;
      btCollisionWorld::LocalShapeInfo info{-1, child};
      btCollisionWorld::LocalRayResult result(&object, child >= 0 ? &info : nullptr, hit.normal, hit.fraction);
      callback.addSingleResult(result, true);
      return;
    }
    case ShapeTest::BULLET: break;
  }
  const btCollisionObjectWrapper wrap(nullptr, &shape, &object, pose, -1, child);
  if (child < 0) {
    btCollisionWorld::rayTestSingleInternal(ray.fromPose, ray.toPose, &wrap, callback);
    return;
  }
  ChildHits hits(child, callback);
  btCollisionWorld::rayTestSingleInternal(ray.fromPose, ray.toPose, &wrap, hits);
}

/// What btCollisionWorld::rayTestSingle does for one object, with the exact shape tests:
/// a compound's children in the order Bullet visits them (in turn, or along the compound's own
/// tree when it has one).
void TestObject(const RaySegment& ray, const btCollisionObject& object, btCollisionWorld::RayResultCallback& callback) {
  const btCollisionShape& shape = *object.getCollisionShape();
  const btTransform& pose = object.getWorldTransform();
  if (!shape.isCompound()) {
    TestPart(ray, object, shape, pose, -1, callback);
    return;
  }
  const auto& compound = static_cast<const btCompoundShape&>(shape);
  auto child = [&](int i) {
    TestPart(ray, object, *compound.getChildShape(i), pose * compound.getChildTransform(i), i, callback);
  };
  if (const btDbvt* tree = compound.getDynamicAabbTree()) {
    struct Leaves final : btDbvt::ICollide {
      explicit Leaves(decltype(child)& c) : test(c) {}
      void Process(const btDbvtNode* leaf) override { test(leaf->dataAsInt); }
      decltype(child)& test;
    } leaves(child);
    btDbvt::rayTest(tree->m_root, pose.inverseTimes(ray.fromPose).getOrigin(), pose.inverseTimes(ray.toPose).getOrigin(),
                    leaves);
    return;
  }
  for (int i = 0; i < compound.getNumChildShapes(); ++i) child(i);
}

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
  // the best hit so far, neither it nor anything after it can give a nearer hit. (A hit lies
  // on the shape, or within kRaySkin of it for a ray that only grazes it, and an object's box
  // holds its shape, padded by the contact threshold, 2 cm, from Bullet's first update of it
  // on.) The flat list finds exactly the objects Bullet's tree walk would.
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
  const RaySegment ray(from, to);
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
    TestObject(ray, *static_cast<const btCollisionObject*>(p.slot->proxy->m_clientObject), filter);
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
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
  const auto mask = static_cast<uint32_t>(layerMask);
  const bool withTriggers = triggers == QueryTriggers::COLLIDE;
  // Every object Bullet's tree walk would reach (see Raycast), each with its own shape tests.
  std::vector<RayCandidate> all;
  RayFilter filter(mask, withTriggers, &all);
  const RaySegment ray(from, to);
  const WalkTest walk(from, to);
  for (const RaySlot& slot : impl_->raySlots) {
    if (!(slot.layerBits & mask) || (slot.trigger && !withTriggers) || !walk.Reaches(slot.proxy)) continue;
    TestObject(ray, *static_cast<const btCollisionObject*>(slot.proxy->m_clientObject), filter);
  }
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
