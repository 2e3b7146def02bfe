// Actors: registering bodies and colliders, placing colliders into Bullet objects, and
// taking them out again.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine::physics_detail {
namespace {

// Keeps Bullet's objects in step with the colliders and bodies registered here. A collider waits
// in the pending list until PlacePending puts it into the nearest body at or above its transform,
// or gives it an actor of its own when it is a trigger or has no such body. Adding or removing a
// body only detaches and pends the colliders affected, so the next PlacePending settles who owns
// them. Colliders, actors and ray slots sit in arrays whose entries know their own index: removal
// moves the last entry into the gap and rewrites that index.
template <class T>
void EraseValue(std::vector<T*>& v, const T* value) {
  v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

}  // namespace

bool ActorsInteract(const Actor& a, const Actor& b) {
  // A body is its own owner, so this also keeps a trigger from meeting the body it rides on.
  // Statics have a null owner and go on to the tests below.
  if (a.owner && a.owner == b.owner) return false;
  if (!a.Detects() || !b.Detects()) return false;
  // With a trigger involved, one side must belong to a body, but that body need not be dynamic: a
  // kinematic one still sets off an ownerless trigger.
  if (a.kind == ActorKind::TRIGGER || b.kind == ActorKind::TRIGGER) {
    if (!a.owner && !b.owner) return false;
  } else if (!a.IsDynamic() && !b.IsDynamic()) {
    return false;
  }
  // Only a's layers are held against b's mask, so the answer is the same in either order only
  // while the layer masks are symmetric.
  return (a.layerBits & b.collideMask) != 0;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
  const Actor* a = ActorOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
  const Actor* b = ActorOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
  return a && b && ActorsInteract(*a, *b);
}

// ---- registration ------------------------------------------------------------------------

void WorldImpl::AddBody(Rigidbody& rb) {
  Actor& a = *NewActor(ActorKind::BODY);
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &emptyShape);
  auto body = std::make_unique<btRigidBody>(info);
  a.body = body.get();
  a.object = std::move(body);
  a.object->setUserPointer(&a);
  a.rigidbody = &rb;
  a.owner = &a;
  a.followed = rb.transform();
  a.dirtyShape = true;
  rb.actor_ = &a;
  rb.world_ = facade;
  ApplyBodySettings(a, BodySettings::Of(rb));
  TeleportBody(a);
  bodies.push_back(&a);
  // Must be in the map before the loop below, because OwnerOf finds bodies through it.
  bodyAt.emplace(rb.transform(), &a);

  // Colliders below it that were static or belonged to a body above now belong to it.
  ++busy;
  for (Collider* c : rb.gameObject()->GetComponentsInChildren<Collider>()) {
    ColliderState* cs = c->world_ == facade ? c->state_ : nullptr;
    if (!cs || cs->pending || !cs->actor) continue;
    // Compares the owner a collider should have with the one it was placed under. A static has
    // null there, so it moves to the new body; a collider under a deeper body still finds that one
    // and stays.
    if (OwnerOf(*c) != (cs->actor->kind == ActorKind::BODY ? cs->actor : cs->actor->owner)) {
      Detach(*cs);
      Pend(*cs);
    }
  }
  --busy;
}

void WorldImpl::RemoveBody(Rigidbody& rb) {
  Actor* a = rb.actor_;
  if (!a) return;
  ++busy;
  // Stops Detach from rebuilding the shape of a body that is about to go.
  a->removing = true;
  // A copy, since Detach erases from a->colliders during the walk.
  const std::vector<ColliderState*> members = a->colliders;
  for (ColliderState* cs : members) {
    Detach(*cs);
    Pend(*cs);
  }
  // Gathered first, because detaching a trigger destroys its actor and reorders the actors array.
  // A trigger actor holds exactly one collider, hence front().
  std::vector<ColliderState*> riders;
  for (auto& other : actors)
    if (other->kind == ActorKind::TRIGGER && other->owner == a) riders.push_back(other->colliders.front());
  for (ColliderState* cs : riders) {
    Detach(*cs);
    Pend(*cs);
  }
  if (auto it = bodyAt.find(rb.transform()); it != bodyAt.end() && it->second == a) bodyAt.erase(it);
  rb.actor_ = nullptr;
  rb.world_ = nullptr;
  DestroyActor(*a);
  --busy;
}

void WorldImpl::AddCollider(Collider& c) {
  auto owned = std::make_unique<ColliderState>();
  ColliderState& cs = *owned;
  cs.collider = &c;
  cs.object = c.gameObject();
  cs.transform = c.transform();
  cs.serial = nextSerial++;
  cs.index = colliders.size();
  colliders.push_back(std::move(owned));
  c.state_ = &cs;
  c.world_ = facade;
  Pend(cs);
}

// The state is freed at the end, so it first has to leave whichever place still points at it: the
// pending list or its actor.
void WorldImpl::RemoveCollider(Collider& c) {
  ColliderState* cs = c.state_;
  if (!cs) return;
  ++busy;
  if (cs->pending)
    EraseValue(pending, cs);
  else
    Detach(*cs);
  c.state_ = nullptr;
  c.world_ = nullptr;
  const size_t index = cs->index;
  if (index + 1 != colliders.size()) {
    colliders[index] = std::move(colliders.back());
    colliders[index]->index = index;
  }
  colliders.pop_back();
  --busy;
}

void WorldImpl::Pend(ColliderState& cs) {
  cs.pending = true;
  pending.push_back(&cs);
}

void WorldImpl::PlacePending() {
  // Placing never adds to the list, so it can be walked in order.
  for (ColliderState* cs : pending) Place(*cs);
  pending.clear();
}

void WorldImpl::Place(ColliderState& cs) {
  cs.pending = false;
  const Collider& c = *cs.collider;
  cs.isTrigger = c.isTrigger;
  cs.layer = c.gameObject()->layer();
  Actor* body = OwnerOf(c);
  if (body && !c.isTrigger) {
    cs.actor = body;
    // Inside a body the shape is only marked stale here; a collider with its own actor gets its
    // shape built at once, below.
    cs.shapeStale = true;
    body->colliders.push_back(&cs);
    body->dirtyShape = true;
    return;
  }
  Actor& a = *NewActor(c.isTrigger ? ActorKind::TRIGGER : ActorKind::STATIC);
  a.object = std::make_unique<btCollisionObject>();
  a.object->setUserPointer(&a);
  // Kinematic-flagged, so that when it moves Bullet wakes the bodies resting on it.
  int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
  if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  a.object->setCollisionFlags(flags);
  a.owner = c.isTrigger ? body : nullptr;
  a.rigidbody = a.owner ? a.owner->rigidbody : nullptr;
  a.followed = c.transform();
  a.colliders.push_back(&cs);
  cs.actor = &a;
  BuildColliderShape(cs);
  a.object->setCollisionShape(cs.shape.get());
  a.object->setWorldTransform(cs.frame);
  // Has to precede AddToWorld, which copies layerBits into the ray slot and lets Bullet start
  // asking the filter about pairs.
  UpdateFilter(a);
  AddToWorld(a);
}

// Leaves the collider neither placed nor pending, so the caller must pend it or drop it. For a
// static or trigger the actor itself is destroyed.
void WorldImpl::Detach(ColliderState& cs) {
  Actor* a = cs.actor;
  if (!a) return;
  EndPairsOf(cs);
  cs.actor = nullptr;
  if (a->kind == ActorKind::BODY) {
    EraseValue(a->colliders, &cs);
    // At once: the body's shape may still point at this collider's.
    if (!a->removing) RebuildBody(*a);
  } else {
    DestroyActor(*a);
  }
}

// Walks up from the collider's own transform, so the nearest body wins; null means that none lies
// on the way to the root.
Actor* WorldImpl::OwnerOf(const Collider& c) const {
  for (const Transform* t = c.transform(); t; t = t->parent())
    if (auto it = bodyAt.find(t); it != bodyAt.end()) return it->second;
  return nullptr;
}

Actor* WorldImpl::NewActor(ActorKind kind) {
  actors.push_back(std::make_unique<Actor>());
  Actor* a = actors.back().get();
  a->kind = kind;
  a->index = actors.size() - 1;
  return a;
}

void WorldImpl::DestroyActor(Actor& a) {
  RemoveFromWorld(a);
  if (a.wokenForStep) EraseValue(wokenForStep, &a);
  if (a.kind == ActorKind::BODY) EraseValue(bodies, &a);
  const size_t index = a.index;
  // Holds the actor until the function returns, as its array slot is overwritten or popped first.
  // References to it are dead afterwards.
  std::unique_ptr<Actor> doomed = std::move(actors[index]);
  if (index + 1 != actors.size()) {
    actors[index] = std::move(actors.back());
    actors[index]->index = index;
  }
  actors.pop_back();
}

void WorldImpl::AddToWorld(Actor& a) {
  if (a.inWorld) return;
  // The filter callback decides every pair; the groups Bullet keeps are not used.
  if (a.body)
    world.addRigidBody(a.body, 1, -1);
  else
    world.addCollisionObject(a.object.get(), 1, -1);
  a.inWorld = true;
  a.raySlot = raySlots.size();
  // Read after the add above, since the broadphase handle exists only once Bullet has the object.
  raySlots.push_back({a.object->getBroadphaseHandle(), &a, a.layerBits, a.kind == ActorKind::TRIGGER});
  // Bullet skips pairs in which neither object is active, so a new static or trigger would
  // otherwise go unnoticed by sleeping bodies.
  if (!a.body) WakeForStep(a);
}

void WorldImpl::RemoveFromWorld(Actor& a) {
  if (!a.inWorld) return;
  // Comes before the removal, which discards the manifolds that tell who was touching; a body
  // asleep on this object would otherwise stay hanging.
  WakeTouching(*a.object);
  if (a.body)
    world.removeRigidBody(a.body);
  else
    world.removeCollisionObject(a.object.get());
  a.inWorld = false;
  if (a.raySlot + 1 != raySlots.size()) {
    raySlots[a.raySlot] = raySlots.back();
    raySlots[a.raySlot].actor->raySlot = a.raySlot;
  }
  raySlots.pop_back();
}

// Bullet consults the filter when a pair forms, so changed layers take effect only by taking the
// object out and adding it again.
void WorldImpl::Readd(Actor& a) {
  RemoveFromWorld(a);
  UpdateFilter(a);
  AddToWorld(a);
  if (a.body) a.body->activate(true);
  a.refilter = false;
}

void WorldImpl::WakeForStep(Actor& a) {
  a.object->setActivationState(ACTIVE_TAG);
  // The flag keeps an actor from being listed twice, and tells DestroyActor whether to take it off
  // the list.
  if (!a.wokenForStep) {
    a.wokenForStep = true;
    wokenForStep.push_back(&a);
  }
}

void WorldImpl::WakeTouching(const btCollisionObject& object) {
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* other = m->getBody0() == &object   ? m->getBody1()
                                     : m->getBody1() == &object ? m->getBody0()
                                                                : nullptr;
    if (other && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate();
  }
}

// Unites the layers and masks of the actor's colliders: layers 0 and 3 give layerBits 1 + 8 = 9.
// Without geometry both stay 0, and ActorsInteract refuses every pair.
void WorldImpl::UpdateFilter(Actor& a) {
  a.layerBits = 0;
  a.collideMask = 0;
  for (const ColliderState* cs : a.colliders) {
    if (!cs->hasGeometry) continue;
    a.layerBits |= 1u << cs->layer;
    a.collideMask |= CollisionMaskOf(cs->layer);
  }
  if (a.inWorld) raySlots[a.raySlot].layerBits = a.layerBits;
}

}  // namespace engine::physics_detail
