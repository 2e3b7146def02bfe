// AudioBackend: the sound device as the engine sees it — a fixed number of channels, each
// playing one clip at a time. The platform provides it (SDL_mixer in a window, a recording
// null backend headless); AudioSystem owns it and is its only caller, on the main thread.
#pragma once

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  /// How many sounds can play at once; fixed for the backend's life.
  virtual int ChannelCount() const = 0;
  /// Starts `clip` on `channel` (0 .. ChannelCount()-1) from its beginning, replacing what
  /// the channel played. `volume` is 0..1. A non-looping clip ends by itself after its length.
  virtual void Play(int channel, const SharedAudioClip& clip, bool loop, float volume) = 0;
  virtual void Stop(int channel) = 0;
  /// Whether the channel holds a sound that has not ended; a paused sound counts.
  virtual bool IsPlaying(int channel) const = 0;
  virtual void SetVolume(int channel, float volume) = 0;
  /// A paused sound keeps its channel and its place; its remaining length waits too.
  virtual void Pause(int channel) = 0;
  virtual void Resume(int channel) = 0;
  /// Every channel at once (a full-screen ad, the app in the background). ResumeAll resumes
  /// every channel, individually paused ones too; AudioSystem pauses those again.
  virtual void PauseAll() = 0;
  virtual void ResumeAll() = 0;
  /// Once per frame, before the engine looks at the channels.
  virtual void Update() {}
};

}  // namespace engine
