// FxComboView: the kill-streak announcer. Every kill of the level counts; from the second on
// a celebration effect shows for 3 s and a voice names the streak ("DoubleKill" .. "Godlike").
//
//   FxComboView::Instance()->OnCombo();   // an enemy or boss died (not in the tutorial)
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Singleton.h"

namespace Lumora::Controller {

class FxComboView : public Singleton<FxComboView> {
 public:
  /// The celebration effects in streak order; the first belongs to the second kill.
  std::vector<engine::Ref<engine::ParticleSystem>> particles;
  /// Kills counted in this level.
  int32_t combo = 0;

  void OnCombo();

  /// The voice of a streak of `kills` ("" for a single kill).
  static std::string_view VoiceOf(int32_t kills);
  /// The effect shown last, or null.
  engine::ParticleSystem* LastParticle() const { return lastParticle.Get(); }

 private:
  engine::Ref<engine::ParticleSystem> lastParticle;
};

}  // namespace Lumora::Controller
