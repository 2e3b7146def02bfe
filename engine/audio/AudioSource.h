// AudioSource: the component a game object plays sounds through.
//
//   auto* src = go->AddComponent<AudioSource>();
//   src->clip = AudioClips::Load("Sounds/Clock");
//   src->loop = true;
//   src->Play();                 // on a free channel of the AudioSystem, or dropped (logged once)
//   src->PlayDelayed(0.5f);      // starts after 0.5 s of real time
//   if (!src->isPlaying()) ...   // a non-looping clip ends by itself after its length
//
// A source holds a backend channel only while its clip plays and gives it back when the clip
// ends or the source stops. Deactivating its object (or disabling or destroying it) stops it.
// In scene files: {"type": "AudioSource", "clip": "Sounds/Clock", "loop": true, "volume": 0.8}.
#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

class AudioSource final : public Component {
 public:
  SharedAudioClip clip;
  bool loop = false;
  /// 0..1; changes reach a playing sound at the end of the frame.
  float volume = 1.0f;
  /// Plays on, silently (keeps its channel and its timing).
  bool mute = false;

  /// Starts `clip` from its beginning now, restarting it when it already plays. Refused (with
  /// a warning) when the source is not active and enabled, or has no clip.
  void Play();
  /// Starts `clip` after `seconds` of real time, like Play() when `seconds` <= 0. Real time
  /// because sounds run on the device's clock: slow motion and a paused game (time scale 0)
  /// neither slow a clip nor stretch the wait. isPlaying() is true from this call on; the
  /// channel is taken when the clip starts (so a start that finds every channel busy is
  /// dropped then).
  void PlayDelayed(float seconds);
  /// Stops the clip (or the pending delayed start) and gives the channel back.
  void Stop();
  /// Holds the clip (or the remaining delay) where it is; isPlaying() turns false until
  /// UnPause(). The channel stays taken.
  void Pause();
  void UnPause();
  /// True from Play()/PlayDelayed() until the clip ends, Stop() or Pause(). A sound held by
  /// AudioSystem::PauseAll() still counts as playing.
  bool isPlaying() const;

  void OnDisable() override;

 private:
  friend class AudioSystem;
  bool CanPlay() const;
  void StartNow(AudioSystem& system);
  float EffectiveVolume() const;

  int channel_ = -1;            // the backend channel while a clip is on it
  bool scheduled_ = false;      // a delayed start is pending
  bool listed_ = false;         // in the AudioSystem's list of pending starts
  bool paused_ = false;
  double delayLeft_ = 0.0;      // real seconds until a pending start
  int64_t scheduledFrame_ = 0;  // the frame PlayDelayed was called in (its time is already past)
};

}  // namespace engine
