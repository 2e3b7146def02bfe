// The hero test room (tests/fixtures/hero) with the game's real skin models: the room and its
// tuning come from the fixtures, the hero's model, state machine and materials from content/.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/anim/Animator.h"
#include "engine/content/Resources.h"
#include "game/hero/PlayerAnimationConrtoller.h"
#include "tests/game/hero/HeroWorld.h"

namespace animtest {

using Lumora::Controller::PlayerAnimationConrtoller;
using Lumora::Controller::PlayerController;

class AnimWorld : public herotest::HeroWorld {
 protected:
  void SetUp() override {
    HeroWorld::SetUp();
    if (HasFatalFailure()) return;
    anim = hero->AnimController();
    ASSERT_NE(anim, nullptr);
    animator = anim->anim.Get();
    ASSERT_NE(animator, nullptr);
    ASSERT_TRUE(errors.empty()) << errors.front();
  }
  // The hero takes his model when he starts: from the game's content.
  void RoomLoaded() override {
    engine::Resources::SetContentRoot(LUMORA_CONTENT_DIR);
    engine::Resources::ClearCache();
  }

  /// Runs frames for `seconds` of real time.
  void Run(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }
  void SetFacing(float facing) { hero->transform()->SetLocalScale({1.0f, 1.0f, facing}); }
  std::string State() const { return animator->GetCurrentAnimatorStateInfo(0).name; }
  float StateTime() const { return animator->GetCurrentAnimatorStateInfo(0).normalizedTime; }
  engine::Transform* Bone(const std::string& path) const { return anim->transform()->Find(path); }

  PlayerAnimationConrtoller* anim = nullptr;
  engine::Animator* animator = nullptr;
};

}  // namespace animtest
