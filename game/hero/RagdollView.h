// RagdollView: the limp body of a character. It sits on a model whose limbs carry their own
// bodies and shapes; while the character is alive they are switched off (kinematic, no
// contacts) and the animator drives the rig. ActiveRagdoll hands the limbs to physics and
// throws them.
//
//   ragdoll->ActiveRagdoll(force.x, 1.0f);   // a dead hero, thrown the way the blow pushed him
//   ragdoll->DeActiveDoll();                 // limbs still again (a defeated PvP rival)
//
// The Christmas ragdoll derives from it.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routine/Behaviour.h"

class RagdollView : public engine::Behaviour {
 public:
  /// The animator of this node (taken when absent).
  engine::Ref<engine::Animator> anim;
  /// The limbs' bodies and shapes (every one under this node when left empty).
  std::vector<engine::Ref<engine::Rigidbody>> rigidbodies;
  std::vector<engine::Ref<engine::Collider>> colliders;

  /// Takes the animator, bodies and shapes; freezes the bodies' depth, switches them off.
  void Awake() override;
  /// Limp: animator off, shapes on, bodies dynamic, each pushed by an impulse of
  /// (ForceEnemyWhenKill × factorDie, 30 × factorDie, 0) newton-seconds, x toward the sign of dir.
  virtual void ActiveRagdoll(float dir, float factorDie);
  /// Shapes off and bodies kinematic again.
  void DeActiveDoll();
  /// True between ActiveRagdoll and DeActiveDoll.
  bool IsActive() const { return active_; }
  void FixedUpdate() override;

 private:
  bool active_ = false;
  /// The push waits for the physics step that makes the limbs dynamic.
  glm::vec3 pendingImpulse_{0.0f};
  int stepsUntilImpulse_ = 0;
};
