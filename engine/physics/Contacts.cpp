// Contacts: after each step, the touching collider pairs are compared with the previous
// step's and reported; pairs whose collider leaves end at once.
#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine::physics_detail {
namespace {

// The lower serial goes in the upper half, so a pair has one key whichever way round Bullet lists
// it, and keys sort by lower serial first. Serials 3 and 7 give 3 * 2^32 + 7. Callers must pass
// them in that order.
uint64_t KeyOf(uint32_t low, uint32_t high) { return (static_cast<uint64_t>(low) << 32) | high; }

/// Whether a component of `go` has its own version of the callback `wanted`.
bool AnyWants(const GameObject* go, Component::PassBit wanted) {
  // Null is accepted because Side::bodyObject is often null.
  if (!go || !go->activeInHierarchy() || go->IsDestroying()) return false;
  const auto& components = go->components();
  // Counting from 1 leaves the first component out, here and in CallComponents; the two loops must
  // agree on whom they ask.
  for (size_t i = 1; i < components.size(); ++i)
    if (components[i]->Wants(wanted)) return true;
  return false;
}

/// Calls `call` on each active, enabled component of `go` that has its own version of the
/// callback `wanted` (the others' would do nothing), from a snapshot: a callback may add,
/// remove, disable or destroy anything.
template <class F>
void CallComponents(GameObject* go, Component::PassBit wanted, F&& call) {
  if (!AnyWants(go, wanted)) return;
  const Ref<GameObject> object = go;
  // The first 16 listeners are held without allocating; the one at index 16 becomes more[0].
  constexpr size_t kInline = 16;
  std::array<Ref<Component>, kInline> inline_;
  std::vector<Ref<Component>> more;
  size_t count = 0;
  const auto& components = go->components();
  for (size_t i = 1; i < components.size(); ++i) {
    if (!components[i]->Wants(wanted)) continue;
    if (count < kInline)
      inline_[count] = components[i].get();
    else
      more.emplace_back(components[i].get());
    ++count;
  }
  for (size_t i = 0; i < count; ++i) {
    GameObject* g = object.Get();
    // Checked before each call, since the previous callback may have destroyed or deactivated the
    // object. That ends the whole round, while a single component lost or disabled is only
    // skipped.
    if (!g || !g->activeInHierarchy() || g->IsDestroying()) return;
    Component* c = (i < kInline ? inline_[i] : more[i - kInline]).Get();
    if (!c || c->IsDestroying() || !c->IsActiveAndEnabled()) continue;
    call(*c);
  }
}

/// The objects a contact of `self` is reported to: its own and, for a child collider of a
/// body elsewhere, the body's object (first).
struct Side {
  GameObject* own;
  GameObject* bodyObject;  // null unless a body elsewhere
  bool Wants(Component::PassBit wanted) const { return AnyWants(bodyObject, wanted) || AnyWants(own, wanted); }
};

Side SideOf(Collider& self) {
  Rigidbody* body = self.attachedRigidbody();
  GameObject* own = self.gameObject();
  GameObject* bodyObject = body ? body->gameObject() : nullptr;
  // When the body sits on the collider's own object, bodyObject stays null, so those components
  // are not called twice.
  return {own, bodyObject != own ? bodyObject : nullptr};
}

template <class F>
void CallSide(Collider& self, const Side& side, Component::PassBit wanted, F&& call) {
  // Side holds raw pointers. The body's callbacks may destroy the collider or its object, so both
  // are watched through references and checked before side.own is used.
  const Ref<Collider> guard = &self;
  if (side.bodyObject) {
    const Ref<GameObject> ownRef = side.own;
    CallComponents(side.bodyObject, wanted, call);
    if (!guard || !ownRef) return;
  }
  CallComponents(side.own, wanted, call);
}

Component::PassBit CallOf(ContactEventType type, bool trigger) {
  switch (type) {
    case ContactEventType::ENTER: return trigger ? Component::kTriggerEnterCall : Component::kCollisionEnterCall;
    case ContactEventType::STAY: return trigger ? Component::kTriggerStayCall : Component::kCollisionStayCall;
    case ContactEventType::EXIT: break;
  }
  return trigger ? Component::kTriggerExitCall : Component::kCollisionExitCall;
}

}  // namespace

// Turns Bullet's manifolds into touches, one per collider pair and manifold, and raw points joined
// to them by key. Both lists are left unsorted; DiffTouches sorts and merges them.
void WorldImpl::CollectTouches() {
  touches.clear();
  rawPoints.clear();
  uint32_t order = 0;
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    // Bullet keeps a manifold for a pair whose bounding boxes overlap even when the shapes do not
    // touch.
    if (n == 0) continue;
    const Actor* a0 = ActorOf(m->getBody0());
    const Actor* a1 = ActorOf(m->getBody1());
    if (!a0 || !a1 || !ActorsInteract(*a0, *a1)) continue;
    const bool trigger = a0->kind == ActorKind::TRIGGER || a1->kind == ActorKind::TRIGGER;
    const bool awake = a0->IsAwake() || a1->IsAwake();
    // Sleeping and trigger pairs are still recorded as touches, or DiffTouches would take them for
    // ended; they just carry no points.
    const bool wantPoints = awake && !trigger;
    const size_t firstTouch = touches.size();
    // Records the pair (once per manifold); the lower serial becomes side a.
    auto touch = [&](ColliderState* c0, ColliderState* c1, bool zeroIsA, uint64_t key) {
      // Only touches added by this manifold are searched. Repeats from other manifolds are merged
      // in DiffTouches.
      for (size_t k = firstTouch; k < touches.size(); ++k)
        if (touches[k].key == key) return;
      Touch t;
      t.key = key;
      t.order = order++;
      t.a = zeroIsA ? c0 : c1;
      t.b = zeroIsA ? c1 : c0;
      t.trigger = trigger;
      t.awake = awake;
      t.velocityA = (zeroIsA ? a0 : a1)->Velocity();
      t.velocityB = (zeroIsA ? a1 : a0)->Velocity();
      touches.push_back(t);
    };

    if (!a0->compound && !a1->compound && !wantPoints) {
      // One collider on each side and no points wanted: all it takes is one close point.
      for (int p = 0; p < n; ++p)
        if (m->getContactPoint(p).getDistance() <= kContactOffset) {
          ColliderState* c0 = a0->colliders.front();
          ColliderState* c1 = a1->colliders.front();
          const bool zeroIsA = c0->serial < c1->serial;
          touch(c0, c1, zeroIsA, zeroIsA ? KeyOf(c0->serial, c1->serial) : KeyOf(c1->serial, c0->serial));
          break;
        }
      continue;
    }
    for (int p = 0; p < n; ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      if (pt.getDistance() > kContactOffset) continue;
      // One manifold between compounds can mix points of several children, so the colliders are
      // looked up point by point.
      ColliderState* c0 = a0->ColliderAt(pt.m_index0);
      ColliderState* c1 = a1->ColliderAt(pt.m_index1);
      // Layers are tested again here because the children of one body may lie on different layers.
      if (!c0 || !c1 || !c0->hasGeometry || !c1->hasGeometry || !LayersCollide(c0->layer, c1->layer)) continue;
      const bool zeroIsA = c0->serial < c1->serial;
      const uint64_t key = zeroIsA ? KeyOf(c0->serial, c1->serial) : KeyOf(c1->serial, c0->serial);
      touch(c0, c1, zeroIsA, key);
      if (!wantPoints) continue;
      // Bullet's normal points from body 1 towards body 0.
      const btVector3 towardsZero = pt.m_normalWorldOnB;
      RawPoint raw;
      raw.key = key;
      // std::sort does not keep equal elements in order, so the index is stored to break ties
      // within a pair.
      raw.order = static_cast<uint32_t>(rawPoints.size());
      raw.point.point = ToGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      // Stored pointing towards side a; Deliver flips it when reporting to side b.
      raw.point.normal = ToGlm(zeroIsA ? towardsZero : -towardsZero);
      raw.point.separation = pt.getDistance();
      rawPoints.push_back(raw);
    }
  }
}

// Reads the collider states through the pair's raw pointers, so it must run while both still
// exist. Velocities are those of this moment, and keep their defaults for a collider without an
// actor.
ContactEvent WorldImpl::ExitOf(const TrackedPair& pair) const {
  ContactEvent e;
  e.type = ContactEventType::EXIT;
  e.trigger = pair.trigger;
  e.a = pair.a->collider;
  e.b = pair.b->collider;
  e.serialA = pair.a->serial;
  e.serialB = pair.b->serial;
  if (pair.a->actor) e.velocityA = pair.a->actor->Velocity();
  if (pair.b->actor) e.velocityB = pair.b->actor->Velocity();
  return e;
}

// Walks this step's touches and the previous pairs together, both sorted by key. Previous keys {1,
// 2} against touches {2, 5} give an exit for 1, a stay for 2 and an enter for 5.
void WorldImpl::DiffTouches(ContactBatch& out) {
  std::sort(touches.begin(), touches.end(),
            [](const Touch& x, const Touch& y) { return x.key != y.key ? x.key < y.key : x.order < y.order; });
  // One touch per pair (a pair may show up in several manifolds).
  size_t unique = 0;
  for (size_t i = 0; i < touches.size(); ++i) {
    if (unique > 0 && touches[unique - 1].key == touches[i].key) {
      // The pair counts as awake if any of its manifolds is; its velocities come from the first
      // one collected.
      touches[unique - 1].awake = touches[unique - 1].awake || touches[i].awake;
      continue;
    }
    touches[unique++] = touches[i];
  }
  touches.resize(unique);
  std::sort(rawPoints.begin(), rawPoints.end(),
            [](const RawPoint& x, const RawPoint& y) { return x.key != y.key ? x.key < y.key : x.order < y.order; });

  size_t nextPoint = 0;
  // The point cursor only moves forward, so this must be called with rising keys, as the merge
  // below does. Points of a pair end up side by side in out.points, and the event holds their
  // start and count.
  auto report = [&](ContactEventType type, const Touch& t) {
    ContactEvent e;
    e.type = type;
    e.trigger = t.trigger;
    e.a = t.a->collider;
    e.b = t.b->collider;
    e.serialA = t.a->serial;
    e.serialB = t.b->serial;
    e.velocityA = t.velocityA;
    e.velocityB = t.velocityB;
    while (nextPoint < rawPoints.size() && rawPoints[nextPoint].key < t.key) ++nextPoint;
    e.firstPoint = static_cast<uint32_t>(out.points.size());
    for (; nextPoint < rawPoints.size() && rawPoints[nextPoint].key == t.key; ++nextPoint)
      out.points.push_back(rawPoints[nextPoint].point);
    e.pointCount = static_cast<uint32_t>(out.points.size()) - e.firstPoint;
    out.events.push_back(e);
  };

  std::vector<TrackedPair>& next = nextPairs;
  next.clear();
  size_t i = 0, j = 0;
  while (i < touches.size() || j < pairs.size()) {
    if (j < pairs.size() && (i == touches.size() || pairs[j].key < touches[i].key)) {
      out.events.push_back(ExitOf(pairs[j++]));
      continue;
    }
    const Touch& t = touches[i++];
    next.push_back({t.key, t.a, t.b, t.trigger});
    if (j < pairs.size() && pairs[j].key == t.key) {
      ++j;
      // A sleeping pair is carried into next without an event, so it gets neither a stay nor a
      // false exit.
      if (t.awake) report(ContactEventType::STAY, t);
    } else {
      report(ContactEventType::ENTER, t);
    }
  }
  // The new list is already in key order, which the next merge relies on. Swapping lets both
  // buffers keep their memory.
  pairs.swap(next);
}

void WorldImpl::EndPairsOf(const ColliderState& cs) {
  auto ends = [&cs](const TrackedPair& p) { return p.a == &cs || p.b == &cs; };
  for (const TrackedPair& p : pairs)
    if (ends(p)) exitQueue.push_back(ExitOf(p));
  // Dropping the pairs stops the next DiffTouches from reporting a second exit, and remove_if
  // keeps the remaining ones in key order.
  pairs.erase(std::remove_if(pairs.begin(), pairs.end(), ends), pairs.end());
}

void WorldImpl::Dispatch(ContactBatch& reports) {
  for (const ContactEvent& e : reports.events) {
    Deliver(e, reports.points);
    // Exits caused by a callback go out before the next event of the batch.
    DrainExits();
  }
}

void WorldImpl::DrainExits() {
  // A callback that ends more pairs may come back here; it returns at once and the outer loop
  // picks up what was queued. While busy is above zero the exits simply wait.
  if (draining || busy > 0) return;
  draining = true;
  static const std::vector<ContactPoint> kNoPoints;
  while (!exitQueue.empty()) {
    std::vector<ContactEvent> now;
    // The queue is emptied into a local list first, because callbacks may append to it during the
    // loop.
    now.swap(exitQueue);
    for (const ContactEvent& e : now) Deliver(e, kNoPoints);
  }
  draining = false;
}

void WorldImpl::Deliver(const ContactEvent& e, const std::vector<ContactPoint>& points) {
  // Both colliders must still be here, and again for the second side once the first side's
  // callbacks ran (they may have ended the pair; nothing else can).
  auto placed = [](const Collider& c, uint32_t serial) { return c.state_ && c.state_->serial == serial; };
  Collider* a = nullptr;
  Collider* b = nullptr;
  auto bothHere = [&]() {
    a = e.a.Get();
    b = e.b.Get();
    if (!a || !b) return false;
    // An exit needs only the two collider objects, since leaving the world is itself a reason for
    // one. Enter and stay also require the same serials as when the event was made.
    return e.type == ContactEventType::EXIT || (placed(*a, e.serialA) && placed(*b, e.serialB));
  };
  if (!bothHere()) return;

  const Component::PassBit wanted = CallOf(e.type, e.trigger);
  // Each `send` says whether anyone on its side listens (and so may have been called).
  if (e.trigger) {
    auto send = [&e, wanted](Collider& self, Collider& other) {
      const Side side = SideOf(self);
      if (!side.Wants(wanted)) return false;
      CallSide(self, side, wanted, [&](Component& c) {
        switch (e.type) {
          case ContactEventType::ENTER: c.OnTriggerEnter(other); break;
          case ContactEventType::STAY: c.OnTriggerStay(other); break;
          case ContactEventType::EXIT: c.OnTriggerExit(other); break;
        }
      });
      return true;
    };
    // If nobody on the first side listened, no callback ran and nothing can have changed, so the
    // second check is skipped. Otherwise bothHere also reloads a and b.
    if (!send(*a, *b) || bothHere()) send(*b, *a);
    return;
  }

  // A callback may lead to another Deliver, so each nesting depth has its own Collision and the
  // outer report is not overwritten. Holding them by pointer keeps the outer reference valid when
  // the pool grows, and reuse spares allocating contacts anew.
  if (static_cast<size_t>(reportDepth) >= collisionPool.size()) collisionPool.push_back(std::make_unique<Collision>());
  Collision& collision = *collisionPool[static_cast<size_t>(reportDepth)];
  ++reportDepth;
  auto send = [&](Collider& self, Collider& other, bool selfIsA) {
    const Side side = SideOf(self);
    if (!side.Wants(wanted)) return false;  // nobody there listens: no report to build
    Rigidbody* otherBody = other.attachedRigidbody();
    collision.collider = &other;
    collision.rigidbody = otherBody;
    collision.gameObject = otherBody ? otherBody->gameObject() : other.gameObject();
    collision.transform = collision.gameObject->transform();
    // With a moving at 3 m/s along x and b at rest, a is told (-3, 0, 0) and b (3, 0, 0).
    collision.relativeVelocity = selfIsA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
    collision.contacts.clear();
    for (uint32_t k = 0; k < e.pointCount; ++k) {
      ContactPoint cp = points[e.firstPoint + k];
      if (!selfIsA) cp.normal = -cp.normal;
      collision.contacts.push_back(cp);
    }
    CallSide(self, side, wanted, [&](Component& c) {
      switch (e.type) {
        case ContactEventType::ENTER: c.OnCollisionEnter(collision); break;
        case ContactEventType::STAY: c.OnCollisionStay(collision); break;
        case ContactEventType::EXIT: c.OnCollisionExit(collision); break;
      }
    });
    return true;
  };
  if (!send(*a, *b, true) || bothHere()) send(*b, *a, false);
  --reportDepth;
}

}  // namespace engine::physics_detail
