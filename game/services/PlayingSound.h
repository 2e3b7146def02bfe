// PlayingSound: one sound player under SoundManager's pool. It is free while its object is
// inactive and busy while active; its object carries the name of the sound it plays, which
// is how SoundManager finds it again to stop it. It frees itself when a clip ends.
#pragma once

#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Lumora {

class PlayingSound : public engine::Component {
 public:
  /// The source that plays the clip (set in the scene; the object's own source when unset).
  engine::Ref<engine::AudioSource> audioSource;

  /// Names the object `soundId`, puts the clip on the source, activates the object and plays:
  /// after `delayTime` seconds of real time when it is > 0, at once otherwise. False (and the
  /// player stays free) when the player has no source.
  bool Init(std::string_view soundId, engine::SharedAudioClip audioClip, bool isLoop, float clipVolume,
            float delayTime);
  /// Stops the source and frees the player.
  void StopPlaying();

  void Update() override;

 private:
  engine::AudioSource* Source();
};

}  // namespace Lumora
