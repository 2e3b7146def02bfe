#include "engine/physics/CapsuleBoxContact.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>

namespace engine::physics_detail {
namespace {

/// A core segment nearer than this (metres) to the core box counts as overlapping it: the
/// direction between two nearly equal points is noise, the separating axes are not.
constexpr btScalar kTouching = 1e-4f;
/// The sine of the largest angle between a capsule and a face at which it lies along the face.
constexpr btScalar kAlongFace = 0.05f;
/// A capsule lying along a face over less than this length (metres) touches it at one point.
constexpr btScalar kMinSpan = 1e-3f;
/// A component of a direction below this is taken as zero where it would be divided by.
constexpr btScalar kTiny = 1e-7f;

/// The capsule's core segment in the box's frame: c + t d for |t| <= h, d of unit length.
struct Segment {
  btVector3 c;
  btVector3 d;
  btScalar h;
  btVector3 At(btScalar t) const { return c + d * t; }
};

/// The box in its own frame, a core |x_i| <= e_i rounded by `margin`, and the capsule's radius.
struct Cores {
  btVector3 e;
  btScalar margin;
  btScalar radius;
  /// How far apart the cores are when the surfaces touch.
  btScalar Radii() const { return radius + margin; }
};

/// Writes contacts found in the box's frame out in world space.
struct Sink {
  const btTransform& boxPose;
  CapsuleBoxPoint* out;
  int count = 0;
  void Add(const btVector3& normal, const btVector3& pointOnBox, btScalar distance) {
    out[count++] = {boxPose.getBasis() * normal, boxPose * pointOnBox, distance};
  }
};

btScalar SignOf(btScalar v) { return v >= 0 ? btScalar(1) : btScalar(-1); }

/// The squared distance from `p` to the core box, and the box's point `q` nearest to it.
btScalar BoxDistance2(const btVector3& p, const btVector3& e, btVector3& q) {
  q.setValue(std::clamp(p.x(), -e.x(), e.x()), std::clamp(p.y(), -e.y(), e.y()), std::clamp(p.z(), -e.z(), e.z()));
  return (p - q).length2();
}

/// The parameter of the segment's point nearest the core box, and its squared distance. The
/// squared distance is convex in t and quadratic between the parameters where the segment
/// crosses a face plane, so the least of the pieces' own minima is the answer.
btScalar NearestParameter(const Segment& s, const btVector3& e, btScalar& best2) {
  btScalar cuts[8];
  int n = 0;
  cuts[n++] = -s.h;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(s.d[i]) < kTiny) continue;
    for (const btScalar side : {-e[i], e[i]}) {
      const btScalar t = (side - s.c[i]) / s.d[i];
      if (t > -s.h && t < s.h) cuts[n++] = t;
    }
  }
  cuts[n++] = s.h;
  for (int j = 2; j + 1 < n; ++j) {  // insertion sort of the few crossings between the ends
    const btScalar t = cuts[j];
    int i = j;
    for (; cuts[i - 1] > t; --i) cuts[i] = cuts[i - 1];
    cuts[i] = t;
  }

  best2 = std::numeric_limits<btScalar>::max();
  btScalar bestT = 0;
  for (int j = 0; j + 1 < n; ++j) {
    const btScalar t0 = cuts[j];
    const btScalar t1 = cuts[j + 1];
    const btScalar mid = 0.5f * (t0 + t1);
    // On this piece each axis is below, inside or above its slab throughout.
    btScalar num = 0;
    btScalar den = 0;
    for (int i = 0; i < 3; ++i) {
      const btScalar p = s.c[i] + mid * s.d[i];
      if (p > e[i]) {
        num += s.d[i] * (s.c[i] - e[i]);
      } else if (p < -e[i]) {
        num += s.d[i] * (s.c[i] + e[i]);
      } else {
        continue;
      }
      den += s.d[i] * s.d[i];
    }
    const btScalar t = den > 0 ? std::clamp(-num / den, t0, t1) : mid;
    btVector3 q;
    const btScalar d2 = BoxDistance2(s.At(t), e, q);
    // The pieces' minima fall and then rise along t (the function is convex): past the
    // least one, none is smaller.
    if (d2 > best2) break;
    best2 = d2;
    bestT = t;
    if (d2 == 0) break;
  }
  return bestT;
}

/// The range of t over which the segment is above face `k`'s rectangle (within the slabs of
/// the other two axes); false when it is never.
bool ClipToFace(const Segment& s, const btVector3& e, int k, btScalar& t0, btScalar& t1) {
  t0 = -s.h;
  t1 = s.h;
  for (int i = 0; i < 3; ++i) {
    if (i == k) continue;
    if (std::abs(s.d[i]) < kTiny) {
      if (std::abs(s.c[i]) > e[i]) return false;
      continue;
    }
    btScalar a = (-e[i] - s.c[i]) / s.d[i];
    btScalar b = (e[i] - s.c[i]) / s.d[i];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
  }
  return t0 <= t1;
}

/// The end sphere of the capsule's part at `t` (the capsule less what lies beyond t) against the
/// plane of face `k` on side `sign`. Where the capsule is tilted and t is not its lower end, the
/// capsule itself reaches deeper there by r (1 - cos tilt): under 0.2% of r along a face.
void AddFacePoint(const Segment& s, const Cores& b, int k, btScalar sign, btScalar t, btScalar maxDistance,
                  Sink& sink) {
  const btVector3 p = s.At(t);
  const btScalar distance = sign * p[k] - b.e[k] - b.Radii();
  if (distance > maxDistance) return;
  btVector3 normal(0, 0, 0);
  normal[k] = sign;
  btVector3 onBox = p;
  onBox[k] = sign * (b.e[k] + b.margin);
  sink.Add(normal, onBox, distance);
}

/// A capsule lying along face `k`: both ends of the part above the face, each at its own
/// distance. False when that part is too short to give two points.
bool AddAlongFace(const Segment& s, const Cores& b, int k, btScalar sign, btScalar maxDistance, Sink& sink) {
  btScalar t0;
  btScalar t1;
  if (!ClipToFace(s, b.e, k, t0, t1) || t1 - t0 < kMinSpan) return false;
  AddFacePoint(s, b, k, sign, t0, maxDistance, sink);
  AddFacePoint(s, b, k, sign, t1, maxDistance, sink);
  return true;
}

/// Overlapping cores: the least of the overlaps along the separating axes of a box and a
/// segment (the three face normals and the segment crossed with the three edge directions)
/// is the depth, and the segment's deepest point along it the contact.
void AddOverlap(const Segment& s, const Cores& b, btScalar maxDistance, Sink& sink) {
  btScalar best = std::numeric_limits<btScalar>::max();
  btVector3 normal(0, 0, 0);
  int face = -1;
  int edge = -1;
  for (int k = 0; k < 3; ++k) {
    const btScalar overlap = b.e[k] + s.h * std::abs(s.d[k]) - std::abs(s.c[k]);
    if (overlap < best) {
      best = overlap;
      face = k;
    }
  }
  normal[face] = SignOf(s.c[face]);
  for (int k = 0; k < 3; ++k) {
    btVector3 axis(0, 0, 0);
    axis[k] = 1;
    btVector3 n = s.d.cross(axis);
    const btScalar length2 = n.length2();
    if (length2 < 1e-10f) continue;  // along that edge: the face normals cover it
    n /= std::sqrt(length2);
    const btScalar reach = b.e.dot(n.absolute());
    const btScalar separation = n.dot(s.c);
    const btScalar overlap = reach - std::abs(separation);
    // A face wins a tie: its contact is the better defined one.
    if (overlap < best - kTouching * 0.1f) {
      best = overlap;
      normal = n * SignOf(separation);
      edge = k;
    }
  }
  const btScalar depthDistance = -best - b.Radii();

  if (edge < 0) {
    const int k = face;
    const btScalar sign = normal[k];
    if (std::abs(s.d[k]) < kAlongFace && AddAlongFace(s, b, k, sign, maxDistance, sink)) return;
    btScalar t0;
    btScalar t1;
    if (ClipToFace(s, b.e, k, t0, t1)) {
      AddFacePoint(s, b, k, sign, sign * s.d[k] > 0 ? t0 : t1, maxDistance, sink);
      return;
    }
    // Deepest point outside the face's rectangle (the cores barely overlap): the segment's
    // end that reaches farthest in.
    const btVector3 p = s.At(sign * s.d[k] > 0 ? -s.h : s.h);
    if (depthDistance <= maxDistance) sink.Add(normal, p + normal * (best + b.margin), depthDistance);
    return;
  }

  // Against the box's edge along axis `edge` on the side the normal faces: the segment's point
  // nearest that edge's line.
  btVector3 corner;
  for (int i = 0; i < 3; ++i) corner[i] = i == edge ? btScalar(0) : SignOf(normal[i]) * b.e[i];
  const btVector3 w = s.c - corner;
  const btScalar along = s.d[edge];
  const btScalar den = 1 - along * along;
  const btScalar t = den > kTiny ? std::clamp((along * w[edge] - s.d.dot(w)) / den, -s.h, s.h) : btScalar(0);
  if (depthDistance <= maxDistance) sink.Add(normal, s.At(t) + normal * (best + b.margin), depthDistance);
}

/// Bullet's algorithm object for one capsule-box pair, modelled on its sphere-box one: it owns
/// the pair's manifold unless a compound shares one, and keeps the points in it fresh.
class CapsuleBoxAlgorithm final : public btActivatingCollisionAlgorithm {
 public:
  CapsuleBoxAlgorithm(btPersistentManifold* shared, const btCollisionAlgorithmConstructionInfo& ci,
                      const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1, bool swapped)
      : btActivatingCollisionAlgorithm(ci, body0, body1), manifold_(shared), swapped_(swapped) {
    const btCollisionObject* capsule = (swapped ? body1 : body0)->getCollisionObject();
    const btCollisionObject* box = (swapped ? body0 : body1)->getCollisionObject();
    if (!manifold_ && m_dispatcher->needsCollision(capsule, box)) {
      manifold_ = m_dispatcher->getNewManifold(capsule, box);
      ownManifold_ = true;
    }
  }

  ~CapsuleBoxAlgorithm() override {
    if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
  }

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo&, btManifoldResult* resultOut) override {
    if (!manifold_) return;
    const btCollisionObjectWrapper* capsuleWrap = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* boxWrap = swapped_ ? body0 : body1;
    resultOut->setPersistentManifold(manifold_);

    CapsuleBoxPoint points[2];
    const btScalar maxDistance = manifold_->getContactBreakingThreshold() + resultOut->m_closestPointDistanceThreshold;
    const int count = CapsuleBoxContacts(*static_cast<const btCapsuleShape*>(capsuleWrap->getCollisionShape()),
                                         capsuleWrap->getWorldTransform(),
                                         *static_cast<const btBoxShape*>(boxWrap->getCollisionShape()),
                                         boxWrap->getWorldTransform(), maxDistance, points);
    // The manifold takes normals on its second body: the box, unless a shared manifold was
    // made the other way round.
    const bool boxSecond = manifold_->getBody0() == capsuleWrap->getCollisionObject();
    for (int i = 0; i < count; ++i) {
      const CapsuleBoxPoint& p = points[i];
      if (boxSecond) {
        resultOut->addContactPoint(p.normal, p.pointOnBox, p.distance);
      } else {
        resultOut->addContactPoint(-p.normal, p.pointOnBox + p.normal * p.distance, p.distance);
      }
    }
    if (ownManifold_ && manifold_->getNumContacts()) resultOut->refreshContactPoints();
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;  // no continuous collision for this pair
  }

  void getAllContactManifolds(btManifoldArray& manifoldArray) override {
    if (manifold_ && ownManifold_) manifoldArray.push_back(manifold_);
  }

  struct CreateFunc : btCollisionAlgorithmCreateFunc {
    explicit CreateFunc(bool swapped) { m_swapped = swapped; }
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override {
      void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
      return new (memory) CapsuleBoxAlgorithm(ci.m_manifold, ci, body0, body1, m_swapped);
    }
  };

 private:
  btPersistentManifold* manifold_;
  bool ownManifold_ = false;
  bool swapped_;  // the box is body 0
};

// The dispatcher's pool hands out blocks sized for its largest default algorithm.
static_assert(sizeof(CapsuleBoxAlgorithm) <= sizeof(btConvexConvexAlgorithm));

}  // namespace

int CapsuleBoxContacts(const btCapsuleShape& capsule, const btTransform& capsulePose, const btBoxShape& box,
                       const btTransform& boxPose, btScalar maxDistance, CapsuleBoxPoint out[2]) {
  const Segment s{boxPose.invXform(capsulePose.getOrigin()),
                  capsulePose.getBasis().getColumn(capsule.getUpAxis()) * boxPose.getBasis(),
                  capsule.getHalfHeight()};
  const Cores b{box.getHalfExtentsWithoutMargin(), box.getMargin(), capsule.getRadius()};
  Sink sink{boxPose, out};

  btScalar nearest2;
  const btScalar t = NearestParameter(s, b.e, nearest2);
  if (nearest2 <= kTouching * kTouching) {
    AddOverlap(s, b, maxDistance, sink);
    return sink.count;
  }

  const btVector3 p = s.At(t);
  btVector3 q;
  BoxDistance2(p, b.e, q);
  const btScalar gap = std::sqrt(nearest2);
  const btScalar distance = gap - b.Radii();
  if (distance > maxDistance) return 0;
  const btVector3 normal = (p - q) / gap;

  // Nearest to a face (outside one slab only) and lying along it: two points.
  int outside = -1;
  int outsideCount = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(p[i]) > b.e[i]) {
      outside = i;
      ++outsideCount;
    }
  }
  if (outsideCount == 1 && std::abs(s.d[outside]) < kAlongFace &&
      AddAlongFace(s, b, outside, SignOf(p[outside]), maxDistance, sink))
    return sink.count;
  sink.Add(normal, q + normal * b.margin, distance);
  return sink.count;
}

void RegisterCapsuleBoxContacts(btCollisionDispatcher& dispatcher) {
  // Stateless, so every world shares the two.
  static CapsuleBoxAlgorithm::CreateFunc capsuleFirst(false);
  static CapsuleBoxAlgorithm::CreateFunc boxFirst(true);
  dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &capsuleFirst);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &boxFirst);
}

}  // namespace engine::physics_detail
