// AudioController: a second sound façade that plays on its own audio sources and follows the
// sound switch by muting them. It lives across scene loads; a second one destroys itself.
//
//   AudioController::Instance()->PlaySound("UI");     // the next of its sources, in turn
//   AudioController::Instance()->PauseAll();           // and ResumeAll() (music only)
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Lumora {

class AudioController : public engine::Component {
 public:
  /// The instance that survives scene loads, or null.
  static AudioController* Instance() { return instance_.Get(); }

  /// Every audio source on its object and its children (collected when created).
  std::vector<engine::Ref<engine::AudioSource>> audios;
  /// The first audio source on its own object.
  engine::Ref<engine::AudioSource> music;
  /// The switches as last read.
  bool soundStatus = true;
  bool vibrateStatus = true;
  /// The next of `audios` PlaySound uses, cycling.
  int32_t index = 0;

  void Awake() override;

  /// Reads the sound switch; mutes every source of `audios` when off, unmutes them when on.
  void UpdateSoundStatus();
  /// Reads the vibration switch.
  void UpdateVibrateStatus();
  /// Both of the above.
  void SetUpAudioStartGame();
  /// With sound on, plays "Sounds/<soundName>" on the next source of `audios`.
  void PlaySound(std::string_view soundName);
  /// Plays "Sounds/<musicName>" on `music`.
  void PlayMusic(std::string_view musicName);
  /// Sound off until ResumeAll; pauses every source and the music.
  void PauseAll();
  /// Reads the sound switch again and resumes the music only.
  void ResumeAll();

 private:
  static inline engine::Ref<AudioController> instance_;
};

}  // namespace Lumora
