/*
 * Counts kills and, from the second on, swaps the visible effect, restarts its hide timer and
 * plays the matching voice.
 */
#include "game/hero/FxComboView.h"

#include <array>

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "game/services/SoundManager.h"

LUMORA_COMPONENT(Lumora::Controller::FxComboView, FxComboView) {
  t.Field("particles", &Lumora::Controller::FxComboView::particles);
}

namespace Lumora::Controller {

namespace {
/// Seconds of game time a celebration effect stays.
constexpr float kEffectSeconds = 3.0f;
constexpr std::array<std::string_view, 8> kVoices = {"DoubleKill",  "TripleKill", "UltraKill",   "Rampage",
                                                     "Unstoppable", "WickedSick", "MonsterKill", "Godlike"};
}  // namespace

std::string_view FxComboView::VoiceOf(int32_t kills) {
  // Two kills give index 0 and nine give 7, the last voice, which every longer streak repeats.
  if (kills < 2) return {};
  const size_t index = static_cast<size_t>(kills - 2);
  return kVoices[index < kVoices.size() ? index : kVoices.size() - 1];
}

void FxComboView::OnCombo() {
  ++combo;
  const int count = static_cast<int>(particles.size());
  // With 3 effects, combos 2, 3 and 4 give 0, 1 and 2, and later ones stay at 2. A first kill or
  // an empty list gives -1 and shows nothing.
  const int index = combo <= count ? combo - 2 : count - 1;
  if (index >= 0) {
    if (engine::ParticleSystem* last = lastParticle.Get()) last->gameObject()->SetActive(false);
    if (engine::ParticleSystem* effect = particles[static_cast<size_t>(index)].Get()) {
      effect->gameObject()->SetActive(true);
      effect->Play();
      lastParticle = effect;
    }
    StopAllRoutines();
    // A timer left from the previous kill would switch the new effect off before its 3 seconds are
    // up.
    CancelInvoke();
    Invoke(kEffectSeconds, [this] {
      if (engine::ParticleSystem* last = lastParticle.Get()) last->gameObject()->SetActive(false);
    });
  }
  if (const std::string_view voice = VoiceOf(combo); !voice.empty())
    SoundManager::Instance()->Play(voice, false, 1.0f, -1.0f);
}

}  // namespace Lumora::Controller
