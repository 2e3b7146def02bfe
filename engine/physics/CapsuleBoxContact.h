// Capsule-against-box contacts computed in closed form, for Bullet's narrow phase.
//
// Most pairs that touch in a level are a capsule (the hero, enemies, a fallen enemy's body)
// against a box (floors, walls, crates, shields). Bullet sends them through GJK (and EPA once
// they overlap), a general iteration that finds one point per step. Here the pair is solved
// directly: the capsule's core segment against the box's core, each rounded by its margin
// exactly as Bullet rounds them, so the distances and normals are the ones GJK converges to.
// A capsule lying along a face gets both ends of its line of contact at once and rests on
// them from the first step.
//
//   RegisterCapsuleBoxContacts(dispatcher);  // once, after the dispatcher is made
//
// Private to engine/physics (it includes Bullet).
#pragma once

#include <btBulletCollisionCommon.h>

namespace engine::physics_detail {

/// One contact between a capsule and a box, in world space.
struct CapsuleBoxPoint {
  btVector3 normal;      // unit, on the box's surface, pointing towards the capsule
  btVector3 pointOnBox;  // on the box's (margin-rounded) surface
  btScalar distance;     // metres between the surfaces; negative when they overlap
};

/// The contacts of a capsule and a box that are at most `maxDistance` apart (metres): none,
/// one (the closest points, or the deepest point along the least translation that separates
/// them), or two where the capsule lies along a face (the ends of the part above the face).
/// Returns how many were written to `out`.
int CapsuleBoxContacts(const btCapsuleShape& capsule, const btTransform& capsulePose, const btBoxShape& box,
                       const btTransform& boxPose, btScalar maxDistance, CapsuleBoxPoint out[2]);

/// Makes `dispatcher` use CapsuleBoxContacts for contact points of capsule-box pairs (either
/// order, compound children included). Closest-point queries keep Bullet's own algorithm.
void RegisterCapsuleBoxContacts(btCollisionDispatcher& dispatcher);

}  // namespace engine::physics_detail
