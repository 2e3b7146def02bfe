// AnimatorSystem: the subsystem that steps every active, enabled Animator once a frame
// (Runtime order ANIMATORS: after routines and tweens, before LateUpdate).
//
//   engine::Runtime::Current().Get<engine::AnimatorSystem>().Count();   // diagnostics
//
// Animators join it when enabled and leave when disabled or destroyed; game code never
// calls it.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace engine {

class Animator;

class AnimatorSystem final : public Subsystem {
 public:
  explicit AnimatorSystem(Runtime& runtime) : runtime_(runtime) {}
  ~AnimatorSystem() override;
  AnimatorSystem(const AnimatorSystem&) = delete;
  AnimatorSystem& operator=(const AnimatorSystem&) = delete;

  SubsystemOrder Order() const override { return SubsystemOrder::ANIMATORS; }
  void Tick() override;

  /// Animators being stepped (active and enabled).
  size_t Count() const { return animators_.size(); }

 private:
  friend class Animator;
  void Add(Animator& animator);
  void Remove(Animator& animator);

  Runtime& runtime_;
  std::vector<Animator*> animators_;  // in the order they were enabled
  // This frame's list: an event handler may enable, disable or destroy animators mid-pass.
  std::vector<Ref<Animator>> pass_;
};

}  // namespace engine
