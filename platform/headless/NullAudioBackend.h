// NullAudioBackend: the headless sound device. It plays nothing, keeps each channel busy for
// its clip's length in real time (the fixed frame clock) like a device would, and records
// every sound it starts, for the scenario runner's "sounds" dump and for tests. Nobody takes
// them in a long headless run (the autoplay bot), so only the latest KEPT are kept.
//
//   auto backend = std::make_unique<engine::NullAudioBackend>();   // 16 channels
//   auto* sounds = backend.get();
//   runtime.Get<engine::AudioSystem>().SetBackend(std::move(backend));
//   ...
//   for (const auto& s : sounds->TakePlayed()) dump.push_back(s.name);  // since the last take
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/SilentAudioBackend.h"

namespace engine {

struct PlayedSound {
  std::string name;    // the clip's name ("WebSwing")
  bool loop = false;
  float volume = 1.0f;
  double time = 0.0;   // real seconds (Runtime unscaled clock) when it started
  int channel = 0;
};

class NullAudioBackend final : public SilentAudioBackend {
 public:
  static constexpr int DEFAULT_CHANNELS = 16;
  static constexpr size_t KEPT = 4096;  // records kept between takes; older ones are dropped

  explicit NullAudioBackend(int channelCount = DEFAULT_CHANNELS, Clock clock = {});

  void Play(int channel, const SharedAudioClip& clip, bool loop, float volume) override;

  /// Every sound started since the last call (at most the latest KEPT), in start order; the
  /// list starts over empty.
  std::vector<PlayedSound> TakePlayed();
  /// The same without emptying it.
  const std::vector<PlayedSound>& played() const { return played_; }

 private:
  std::vector<PlayedSound> played_;
};

}  // namespace engine
