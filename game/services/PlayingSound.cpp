/*
 * Plays one clip on one audio source and uses its object's active state as the busy mark. Starting
 * renames and activates the object; stopping it, or finding in an update that the clip has ended,
 * deactivates it.
 */
#include "game/services/PlayingSound.h"

#include <string>

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"

namespace Lumora {

engine::AudioSource* PlayingSound::Source() {
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
  return audioSource.Get();
}

bool PlayingSound::Init(std::string_view soundId, engine::SharedAudioClip audioClip, bool isLoop, float clipVolume,
                        float delayTime) {
  engine::AudioSource* source = Source();
  // Checked before anything on the object changes, so a player without a source keeps its name and
  // active state.
  if (!source) {
    engine::Log::Warning("PlayingSound \"" + name() + "\" has no audio source; \"" + std::string(soundId) +
                         "\" is not played");
    return false;
  }
  gameObject()->SetName(std::string(soundId));
  source->clip = std::move(audioClip);
  source->loop = isLoop;
  source->volume = clipVolume;
  gameObject()->SetActive(true);
  if (delayTime > 0.0f)
    source->PlayDelayed(delayTime);
  else
    source->Play();
  return true;
}

void PlayingSound::StopPlaying() {
  // Uses the reference as it stands, without looking for a source; when it is unset the object is
  // still deactivated.
  if (engine::AudioSource* source = audioSource.Get()) source->Stop();
  gameObject()->SetActive(false);
}

void PlayingSound::Update() {
  engine::AudioSource* source = audioSource.Get();
  if (source && source->clip && !source->isPlaying()) gameObject()->SetActive(false);
}

LUMORA_COMPONENT(Lumora::PlayingSound, PlayingSound) {
  t.Field("audioSource", &PlayingSound::audioSource);
  t.Handler("StopPlaying", &PlayingSound::StopPlaying);
}

}  // namespace Lumora
