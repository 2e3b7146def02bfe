/*
 * Starts and stops sound effects on the players under one pool object. Starting checks the sound
 * switch, finds an inactive player, loads the clip and hands it over; the player then activates
 * its object, which takes it out of the free set. Stopping walks the same children and picks
 * active ones by object name.
 */
#include "game/services/SoundManager.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "game/core/Data.h"
#include "game/services/PlayingSound.h"

namespace Lumora {

PlayingSound* SoundManager::TakeFreePlayer() {
  engine::Transform* pool = poolTrans.Get();
  if (!pool) {
    if (!warnedNoPool_)
      engine::Log::Warning("SoundManager \"" + name() + "\" has no poolTrans: no sound can play");
    warnedNoPool_ = true;
    return nullptr;
  }
  for (engine::Transform* child : pool->children()) {
    engine::GameObject* go = child->gameObject();
    if (go->activeSelf() || go->IsDestroying()) continue;
    // Nothing is reserved here: the player stays free until its Init activates it, so a failed
    // clip load in Play needs no clean-up.
    if (auto* player = go->GetComponent<PlayingSound>()) return player;
  }
  return nullptr;
}

float SoundManager::Play(std::string_view soundName, bool isLoop, float clipVolume, float delayTime) {
  if (Data::GetSoundStatus() != 1) return 0.0f;
  PlayingSound* player = TakeFreePlayer();
  if (!player) return 0.0f;
  engine::SharedAudioClip clip = engine::AudioClips::Load("Sounds/" + std::string(soundName));
  if (!clip) return 0.0f;
  // Must be read before the clip is moved into Init. It leaves out delayTime: a 2-second clip
  // delayed by 1 second returns 2.
  const float length = clip->length();
  if (!player->Init(soundName, std::move(clip), isLoop, clipVolume, delayTime)) return 0.0f;
  return length;
}

void SoundManager::StopSound(std::string_view soundId) {
  engine::Transform* pool = poolTrans.Get();
  if (!pool) return;
  for (engine::Transform* child : pool->children()) {
    engine::GameObject* go = child->gameObject();
    // A stopped player keeps the name of its last sound, so inactive ones must be skipped.
    if (!go->activeSelf() || go->name() != soundId) continue;
    if (auto* player = go->GetComponent<PlayingSound>()) player->StopPlaying();
  }
}

void SoundManager::StopAllSound(std::string_view exceptionId) {
  engine::Transform* pool = poolTrans.Get();
  if (!pool) return;
  for (engine::Transform* child : pool->children()) {
    engine::GameObject* go = child->gameObject();
    if (!go->activeSelf() || go->name() == exceptionId) continue;
    if (auto* player = go->GetComponent<PlayingSound>()) player->StopPlaying();
  }
}

LUMORA_COMPONENT(Lumora::SoundManager, SoundManager) { t.Field("poolTrans", &SoundManager::poolTrans); }

}  // namespace Lumora
