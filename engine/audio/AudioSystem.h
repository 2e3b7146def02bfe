// AudioSystem: the runtime's sound player — owns the backend, lends its channels to
// AudioSources, starts delayed plays and frees channels whose clips ended (LATE phase).
//
//   auto& audio = engine::Runtime::Current().Get<engine::AudioSystem>();
//   audio.SetBackend(std::make_unique<MixerBackend>());   // the platform, at start-up
//   audio.PauseAll();                                      // a full-screen ad opens
//
// Until a backend is set, a SilentAudioBackend of DEFAULT_CHANNELS channels stands in: it
// plays nothing but times every clip, so game code behaves the same with or without sound.
// (The engine cannot know the platform; the app installs the real or the recording backend.)
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace engine {

class AudioSource;

class AudioSystem final : public Subsystem {
 public:
  static constexpr int DEFAULT_CHANNELS = 16;

  explicit AudioSystem(Runtime& runtime);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  SubsystemOrder Order() const override { return SubsystemOrder::LATE; }
  void Tick() override;

  /// Replaces the backend (null: the silent default). Sounds on the old one stop; pending
  /// delayed starts carry over.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }

  int ChannelCount() const { return static_cast<int>(channels_.size()); }
  /// Channels lent to a source whose clip has not ended.
  int BusyChannelCount() const;
  /// Plays dropped because every channel was busy (only the first is logged).
  int DroppedCount() const { return dropped_; }

  /// Holds every sound (and every pending delayed start) until ResumeAll().
  void PauseAll();
  void ResumeAll();
  bool IsPausedAll() const { return pausedAll_; }

 private:
  friend class AudioSource;
  struct ChannelUse {
    Ref<AudioSource> owner;
    float sentVolume = 0.0f;
  };

  /// Puts the source's clip on its channel, or on a free one; false when none is free.
  bool Start(AudioSource& source);
  /// Stops the source's channel and lends it to nobody.
  void Release(AudioSource& source);
  void Schedule(AudioSource& source);
  int FreeChannel();
  void ResizeChannels();

  Runtime& runtime_;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<ChannelUse> channels_;
  std::vector<Ref<AudioSource>> scheduled_;
  std::vector<Ref<AudioSource>> due_;  // reused by Tick
  int dropped_ = 0;
  bool pausedAll_ = false;
};

}  // namespace engine
