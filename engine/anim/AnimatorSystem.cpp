/*
 * Steps the registered animators and keeps each one's system_ pointer in agreement with the list.
 * Add and Remove change both together, and the destructor clears the pointers so that no animator
 * refers to a dead system.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

AnimatorSystem::~AnimatorSystem() {
  for (Animator* a : animators_) a->system_ = nullptr;
}

void AnimatorSystem::Add(Animator& animator) {
  if (animator.system_ == this) return;
  // Leave the old system before setting the pointer, because Remove resets system_ to null.
  if (animator.system_) animator.system_->Remove(animator);
  animator.system_ = this;
  animators_.push_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
  auto it = std::find(animators_.begin(), animators_.end(), &animator);
  if (it != animators_.end()) animators_.erase(it);
  animator.system_ = nullptr;
}

void AnimatorSystem::Tick() {
  const TimeState& time = runtime_.time();
  // Real time is cut like scaled time, so a long stall (the app in the background) does not
  // fast-forward menus.
  const float unscaled = std::min(time.unscaledDeltaTime, time.maximumDeltaTime);
  const RenderRegistry* registry = runtime_.Find<RenderRegistry>();
  const bool drawn = !registry || registry->drawn();
  pass_.clear();
  for (Animator* a : animators_) pass_.emplace_back(a);
  for (const Ref<Animator>& ref : pass_) {
    Animator* a = ref.Get();
    // Tested just before each step, since an earlier Evaluate in this pass may have changed this
    // animator. One added during the pass waits for the next Tick.
    if (!a || a->system_ != this || !a->IsActiveAndEnabled() || a->IsDestroying()) continue;
    const float delta = a->updateMode == AnimatorUpdateMode::UNSCALED ? unscaled : time.deltaTime;
    a->Evaluate(delta * a->speed, drawn);
  }
}

}  // namespace engine
