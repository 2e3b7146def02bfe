/*
 * Switches a rig between animated and physics-driven limbs. Awake fills in references left empty
 * and ends in the switched-off state; ActiveRagdoll frees the limbs and stores a push, which
 * FixedUpdate hands to every body once, on its second call afterwards. DeActiveDoll stills the
 * limbs and drops a push that is still waiting.
 */
#include "game/hero/RagdollView.h"

#include "engine/content/Reflect.h"
#include "game/core/GameData.h"

LUMORA_COMPONENT(RagdollView, RagdollView) {
  t.Field("anim", &RagdollView::anim);
  t.Field("rigidbodies", &RagdollView::rigidbodies);
  t.Field("colliders", &RagdollView::colliders);
}

namespace {
/// Newton-seconds upward a limb gets at factorDie 1.
constexpr float kLiftImpulse = 30.0f;
}  // namespace

void RagdollView::Awake() {
  if (!anim) anim = gameObject()->GetComponent<engine::Animator>();
  if (rigidbodies.empty()) {
    for (engine::Rigidbody* body : gameObject()->GetComponentsInChildren<engine::Rigidbody>(true))
      rigidbodies.emplace_back(body);
  }
  if (colliders.empty()) {
    for (engine::Collider* shape : gameObject()->GetComponentsInChildren<engine::Collider>(true))
      colliders.emplace_back(shape);
  }
  // The flag is OR-ed in, so constraints a body already has stay in force.
  for (const auto& ref : rigidbodies) {
    if (engine::Rigidbody* body = ref.Get())
      body->constraints = body->constraints | engine::RigidbodyConstraints::FREEZE_POSITION_Z;
  }
  DeActiveDoll();
}

void RagdollView::ActiveRagdoll(float dir, float factorDie) {
  active_ = true;
  if (engine::Animator* a = anim.Get()) a->SetEnabled(false);
  for (const auto& ref : colliders) {
    if (engine::Collider* shape = ref.Get()) shape->SetEnabled(true);
  }
  // With dir -2 and factorDie 0.5 the push is minus half the force and the lift 15; dir's size is
  // ignored and zero counts as positive.
  float push = static_cast<float>(Lumora::GameData::ForceEnemyWhenKill()) * factorDie;
  if (dir < 0.0f) push = -push;
  pendingImpulse_ = {push, kLiftImpulse * factorDie, 0.0f};
  // Body settings reach the physics world at its next step; the push follows that step.
  stepsUntilImpulse_ = 2;
  for (const auto& ref : rigidbodies) {
    if (engine::Rigidbody* body = ref.Get()) body->isKinematic = false;
  }
}

void RagdollView::FixedUpdate() {
  // From 2, the first call leaves 1 and returns, the second reaches 0 and pushes; after that the
  // zero test stops it repeating.
  if (stepsUntilImpulse_ == 0 || --stepsUntilImpulse_ > 0) return;
  for (const auto& ref : rigidbodies) {
    if (engine::Rigidbody* body = ref.Get()) body->AddForce(pendingImpulse_, engine::ForceMode::IMPULSE);
  }
}

void RagdollView::DeActiveDoll() {
  active_ = false;
  stepsUntilImpulse_ = 0;
  for (const auto& ref : colliders) {
    if (engine::Collider* shape = ref.Get()) shape->SetEnabled(false);
  }
  for (const auto& ref : rigidbodies) {
    if (engine::Rigidbody* body = ref.Get()) body->isKinematic = true;
  }
}
