#include "platform/headless/NullAudioBackend.h"

#include <utility>

namespace engine {

NullAudioBackend::NullAudioBackend(int channelCount, Clock clock)
    : SilentAudioBackend(channelCount, std::move(clock)) {}

void NullAudioBackend::Play(int channel, const SharedAudioClip& clip, bool loop, float volume) {
  SilentAudioBackend::Play(channel, clip, loop, volume);
  if (!clip) return;
  // Dropping the older half at once keeps the cost of a record constant.
  if (played_.size() >= KEPT) played_.erase(played_.begin(), played_.begin() + KEPT / 2);
  played_.push_back({clip->name(), loop, volume, Now(), channel});
}

std::vector<PlayedSound> NullAudioBackend::TakePlayed() { return std::exchange(played_, {}); }

}  // namespace engine
