// SilentAudioBackend: plays nothing, but keeps each channel busy for as long as its clip
// would play (in real time, paused time not counted), so game code sees sounds start and
// end exactly as on a device. AudioSystem uses it until the platform installs its own
// backend; the headless platform's NullAudioBackend builds on it to record what played.
#pragma once

#include <functional>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend : public AudioBackend {
 public:
  /// Real seconds, any origin. The default reads the running Runtime's unscaled clock
  /// (the fixed headless frame clock, or the device clock in a window).
  using Clock = std::function<double()>;

  explicit SilentAudioBackend(int channelCount = 16, Clock clock = {});

  int ChannelCount() const override { return static_cast<int>(channels_.size()); }
  void Play(int channel, const SharedAudioClip& clip, bool loop, float volume) override;
  void Stop(int channel) override;
  bool IsPlaying(int channel) const override;
  void SetVolume(int channel, float volume) override;
  void Pause(int channel) override;
  void Resume(int channel) override;
  void PauseAll() override;
  void ResumeAll() override;

  /// The clip a channel holds while it plays (null when idle), and its volume.
  SharedAudioClip ClipOn(int channel) const;
  float VolumeOf(int channel) const;
  bool IsPaused(int channel) const;

 protected:
  double Now() const;

 private:
  struct Channel {
    SharedAudioClip clip;  // null: idle
    bool loop = false;
    float volume = 1.0f;
    bool paused = false;
    double endsAt = 0.0;    // real seconds; meaningless while paused or looping
    double remaining = 0.0; // real seconds left, while paused
  };
  Channel* At(int channel);
  const Channel* At(int channel) const;

  std::vector<Channel> channels_;
  Clock clock_;
};

}  // namespace engine
