/*
 * Drives one source's sound through state shared with AudioSystem: a channel number, a
 * pending-start flag and a paused flag. Play() asks the system for a channel at once, while
 * PlayDelayed() joins the system's list and Tick() later calls StartNow(). Pausing, resuming and
 * the check for a clip's end go to the backend through the channel number.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioFields.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

AudioSystem* FindSystem() {
  Runtime* runtime = Runtime::TryCurrent();
  return runtime ? runtime->Find<AudioSystem>() : nullptr;
}

}  // namespace

bool AudioSource::CanPlay() const {
  if (!IsActiveAndEnabled() || IsDestroying()) {
    Log::Warning("AudioSource on \"" + name() + "\": cannot play while its object is inactive or the source is disabled");
    return false;
  }
  if (!clip) {
    Log::Warning("AudioSource on \"" + name() + "\": nothing to play (no clip)");
    return false;
  }
  return true;
}

void AudioSource::Play() {
  if (!CanPlay()) return;
  AudioSystem& system = Runtime::Current().Get<AudioSystem>();
  // Cancels a pending delayed start; the source can stay in the system's list until the next
  // Tick() drops it.
  scheduled_ = false;
  paused_ = false;
  system.Start(*this);
}

void AudioSource::PlayDelayed(float seconds) {
  if (seconds <= 0.0f) return Play();
  if (!CanPlay()) return;
  Runtime& runtime = Runtime::Current();
  AudioSystem& system = runtime.Get<AudioSystem>();
  if (channel_ >= 0) system.Release(*this);  // a restart: what played stops now
  paused_ = false;
  scheduled_ = true;
  delayLeft_ = seconds;
  // Tick() counts nothing down in this frame, because its delta covers time before the call.
  scheduledFrame_ = runtime.time().frameCount;
  system.Schedule(*this);
}

void AudioSource::StartNow(AudioSystem& system) {
  scheduled_ = false;
  // `clip` is public and may have been cleared during the wait, so it is checked again before
  // Start(), which relies on it.
  if (!clip || !IsActiveAndEnabled()) return;
  system.Start(*this);
}

void AudioSource::Stop() {
  scheduled_ = false;
  paused_ = false;
  if (channel_ < 0) return;
  if (AudioSystem* system = FindSystem()) system->Release(*this);
  // Release() resets this too; the line matters when no runtime or system is left.
  channel_ = -1;
}

void AudioSource::Pause() {
  if (paused_) return;
  if (scheduled_) {
    paused_ = true;
    return;
  }
  AudioSystem* system = FindSystem();
  if (channel_ < 0 || !system || !system->backend().IsPlaying(channel_)) return;
  paused_ = true;
  system->backend().Pause(channel_);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  AudioSystem* system = FindSystem();
  // During PauseAll() only the flag changes; ResumeAll() then lets the channel run because paused_
  // is false.
  if (channel_ >= 0 && system && !system->IsPausedAll()) system->backend().Resume(channel_);
}

bool AudioSource::isPlaying() const {
  if (paused_) return false;
  if (scheduled_) return true;
  if (channel_ < 0) return false;
  AudioSystem* system = FindSystem();
  return system && system->backend().IsPlaying(channel_);
}

void AudioSource::OnDisable() { Stop(); }

float AudioSource::EffectiveVolume() const { return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

LUMORA_COMPONENT(engine::AudioSource, AudioSource) {
  t.Field("clip", &AudioSource::clip);
  t.Field("loop", &AudioSource::loop);
  t.Field("volume", &AudioSource::volume);
  t.Field("mute", &AudioSource::mute);
  t.Handler("Play", &AudioSource::Play);
  t.Handler("Stop", &AudioSource::Stop);
  t.Handler("Pause", &AudioSource::Pause);
  t.Handler("UnPause", &AudioSource::UnPause);
}

}  // namespace engine
