/*
 * Simulates playback with time alone: Play() stores the moment a clip will end, and IsPlaying()
 * compares it with the clock when asked. Pausing turns that moment into the seconds left, and
 * resuming turns them back into a new end. A channel with a null clip is idle.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Component.h"  // Runtime.h needs GameObject complete
#include "engine/core/Runtime.h"

namespace engine {
namespace {
// Frame times are sums of doubles: a sound "ends at 0.5 s" must end on the frame that reaches 0.5.
constexpr double EPSILON = 1e-6;
}  // namespace

SilentAudioBackend::SilentAudioBackend(int channelCount, Clock clock)
    : channels_(static_cast<size_t>(std::max(channelCount, 0))), clock_(std::move(clock)) {}

// A clock given to the constructor wins. With neither clock nor runtime, time stands still at 0.
double SilentAudioBackend::Now() const {
  if (clock_) return clock_();
  Runtime* runtime = Runtime::TryCurrent();
  return runtime ? runtime->time().unscaledTime : 0.0;
}

SilentAudioBackend::Channel* SilentAudioBackend::At(int channel) {
  // Stops a debug build; where asserts are compiled out, callers get null and ignore the call.
  assert(channel >= 0 && channel < ChannelCount() && "no such audio channel");
  if (channel < 0 || channel >= ChannelCount()) return nullptr;
  return &channels_[static_cast<size_t>(channel)];
}

const SilentAudioBackend::Channel* SilentAudioBackend::At(int channel) const {
  return const_cast<SilentAudioBackend*>(this)->At(channel);
}

void SilentAudioBackend::Play(int channel, const SharedAudioClip& clip, bool loop, float volume) {
  Channel* c = At(channel);
  if (!c) return;
  *c = Channel{};
  // The channel was already reset, so a null clip ends the previous sound and leaves it idle.
  if (!clip) return;
  c->clip = clip;
  c->loop = loop;
  c->volume = volume;
  // A 0.5 s clip started at 2.0 ends at 2.5.
  c->endsAt = Now() + clip->length();
}

void SilentAudioBackend::Stop(int channel) {
  if (Channel* c = At(channel)) *c = Channel{};
}

bool SilentAudioBackend::IsPlaying(int channel) const {
  const Channel* c = At(channel);
  if (!c || !c->clip) return false;
  // Paused counts as playing, so AudioSystem does not take the channel back.
  if (c->paused || c->loop) return true;
  return Now() < c->endsAt - EPSILON;
}

void SilentAudioBackend::SetVolume(int channel, float volume) {
  if (Channel* c = At(channel)) c->volume = volume;
}

void SilentAudioBackend::Pause(int channel) {
  Channel* c = At(channel);
  if (!c || c->paused || !IsPlaying(channel)) return;
  // Paused at 2.2, a clip due to end at 2.5 has 0.3 s left; resumed at 5.0, it ends at 5.3.
  c->remaining = c->endsAt - Now();
  c->paused = true;
}

void SilentAudioBackend::Resume(int channel) {
  Channel* c = At(channel);
  if (!c || !c->paused) return;
  c->endsAt = Now() + c->remaining;
  c->paused = false;
}

void SilentAudioBackend::PauseAll() {
  for (int i = 0; i < ChannelCount(); ++i) Pause(i);
}

void SilentAudioBackend::ResumeAll() {
  // This also resumes channels that were paused one by one; AudioSystem::ResumeAll() pauses those
  // again.
  for (int i = 0; i < ChannelCount(); ++i) Resume(i);
}

SharedAudioClip SilentAudioBackend::ClipOn(int channel) const {
  const Channel* c = At(channel);
  return c && IsPlaying(channel) ? c->clip : nullptr;
}

float SilentAudioBackend::VolumeOf(int channel) const {
  const Channel* c = At(channel);
  return c ? c->volume : 0.0f;
}

bool SilentAudioBackend::IsPaused(int channel) const {
  const Channel* c = At(channel);
  return c && c->clip && c->paused;
}

}  // namespace engine
