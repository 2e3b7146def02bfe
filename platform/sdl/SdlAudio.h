// MixerAudioBackend: the engine's sound channels on SDL2_mixer.
//
//   auto backend = MixerAudioBackend::Open(16);          // 16 sounds at once
//   if (backend) runtime.Get<engine::AudioSystem>().SetBackend(std::move(*backend));
//   else Log::Warning(backend.error());                  // the silent backend stays
//
// Each clip's WAV is decoded once, on its first play, and kept for the backend's life. With
// SDL_AUDIODRIVER=dummy (CI, headless machines) the mixer runs on the clock without a sound
// card and clips still end after their length; the default ALSA driver fails without one.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Result.h"

struct Mix_Chunk;

namespace platform {

class MixerAudioBackend final : public engine::AudioBackend {
 public:
  static constexpr int kDefaultChannels = 16;

  static engine::Result<std::unique_ptr<MixerAudioBackend>> Open(int channels = kDefaultChannels);
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  int ChannelCount() const override { return channels_; }
  void Play(int channel, const engine::SharedAudioClip& clip, bool loop, float volume) override;
  void Stop(int channel) override;
  bool IsPlaying(int channel) const override;
  void SetVolume(int channel, float volume) override;
  void Pause(int channel) override;
  void Resume(int channel) override;
  void PauseAll() override;
  void ResumeAll() override;

  /// The SDL audio driver in use ("pulseaudio", "alsa", "dummy").
  const std::string& driver() const { return driver_; }

 private:
  MixerAudioBackend() = default;
  Mix_Chunk* ChunkFor(const engine::AudioClip& clip);
  bool Valid(int channel) const { return channel >= 0 && channel < channels_; }

  int channels_ = 0;
  std::string driver_;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;  // by file; null: failed to decode (reported once)
};

}  // namespace platform
