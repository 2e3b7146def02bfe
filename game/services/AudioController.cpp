/*
 * Plays sounds by name on a rotating set of audio sources, and music on one chosen source. On
 * waking it claims the single instance, collects its sources and applies the stored sound and
 * vibration switches. The sound switch acts in two ways: a flag stops new sounds from starting,
 * and muting silences the sources themselves. Pausing clears the flag without touching the mutes;
 * resuming reads it back from the store.
 */
#include "game/services/AudioController.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "game/core/Data.h"

namespace Lumora {

void AudioController::Awake() {
  if (AudioController* other = instance_.Get(); other && other != this) {
    // The newcomer leaves before it registers or collects anything, so the first controller stays
    // in charge.
    engine::Destroy(gameObject());
    return;
  }
  instance_ = this;
  engine::DontDestroyOnLoad(gameObject());
  audios.clear();
  // Inactive children too: while this Awake runs, the children of a freshly loaded object may
  // not be active yet, and a source muted now is muted whenever it is later switched on.
  for (engine::AudioSource* source : gameObject()->GetComponentsInChildren<engine::AudioSource>(true))
    audios.emplace_back(source);
  music = GetComponent<engine::AudioSource>();
  index = 0;
  SetUpAudioStartGame();
}

void AudioController::UpdateSoundStatus() {
  soundStatus = Data::GetSoundStatus() == 1;
  for (const auto& ref : audios)
    if (engine::AudioSource* source = ref.Get()) source->mute = !soundStatus;
}

void AudioController::UpdateVibrateStatus() { vibrateStatus = Data::GetVibrateStatus() == 1; }

void AudioController::SetUpAudioStartGame() {
  UpdateSoundStatus();
  UpdateVibrateStatus();
}

void AudioController::PlaySound(std::string_view soundName) {
  if (!soundStatus || audios.empty()) return;
  engine::SharedAudioClip clip = engine::AudioClips::Load("Sounds/" + std::string(soundName));
  if (!clip) return;
  // index is a public field and the list can be rebuilt, so it is brought back into range before
  // use.
  if (index < 0 || static_cast<size_t>(index) >= audios.size()) index = 0;
  if (engine::AudioSource* source = audios[static_cast<size_t>(index)].Get()) {
    source->clip = std::move(clip);
    source->Play();
  }
  // Advances even when the source at this place is gone, so the next call moves past a dead
  // reference. With three sources the index runs 0, 1, 2, 0.
  index = static_cast<size_t>(index) + 1 >= audios.size() ? 0 : index + 1;
}

void AudioController::PlayMusic(std::string_view musicName) {
  engine::AudioSource* source = music.Get();
  if (!source) return;
  engine::SharedAudioClip clip = engine::AudioClips::Load("Sounds/" + std::string(musicName));
  if (!clip) return;
  source->clip = std::move(clip);
  source->Play();
}

void AudioController::PauseAll() {
  soundStatus = false;
  for (const auto& ref : audios)
    if (engine::AudioSource* source = ref.Get()) source->Pause();
  if (engine::AudioSource* source = music.Get()) source->Pause();
}

void AudioController::ResumeAll() {
  // Read from the store, not simply set to true, so resuming does not turn sound on for a player
  // who had switched it off.
  soundStatus = Data::GetSoundStatus() == 1;
  if (engine::AudioSource* source = music.Get()) source->UnPause();
}

LUMORA_COMPONENT(Lumora::AudioController, AudioController) {
  t.Handler("SetUpAudioStartGame", &AudioController::SetUpAudioStartGame);
  t.Handler("UpdateSoundStatus", &AudioController::UpdateSoundStatus);
  t.Handler("UpdateVibrateStatus", &AudioController::UpdateVibrateStatus);
  t.Handler("PauseAll", &AudioController::PauseAll);
  t.Handler("ResumeAll", &AudioController::ResumeAll);
}

}  // namespace Lumora
