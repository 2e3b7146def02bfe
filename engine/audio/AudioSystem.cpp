/*
 * Lends backend channels to sources and keeps both sides of each loan in step: the table entry
 * names the owner, and the owner holds the channel's index. Start() and Release() make and end
 * loans, Schedule() queues delayed plays, and Tick() frees ended channels, forwards volume changes
 * and starts the plays that are due. The pause-all flag is kept here as well as passed to the
 * backend, so it survives a change of backend and also holds sounds started meanwhile.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr double DELAY_EPSILON = 1e-6;  // real seconds; frame times are sums of floats
}  // namespace

AudioSystem::AudioSystem(Runtime& runtime)
    : runtime_(runtime), backend_(std::make_unique<SilentAudioBackend>(DEFAULT_CHANNELS)) {
  ResizeChannels();
}

AudioSystem::~AudioSystem() {
  // Sources normally go first (scenes are cleared before subsystems); any left forget us.
  for (ChannelUse& use : channels_)
    if (AudioSource* owner = use.owner.Get()) owner->channel_ = -1;
  // Without this a waiting source would go on reporting isPlaying() for a start that nobody will
  // perform.
  for (const Ref<AudioSource>& ref : scheduled_)
    if (AudioSource* s = ref.Get()) {
      s->listed_ = false;
      s->scheduled_ = false;
    }
}

// The same index addresses this table and the backend, so their sizes must match. All loans are
// wiped, so owners need their channel_ reset beforehand; a negative count gives an empty table.
void AudioSystem::ResizeChannels() { channels_.assign(static_cast<size_t>(std::max(backend_->ChannelCount(), 0)), {}); }

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  // Runs before the swap, because the sounds have to be stopped on the backend that plays them.
  for (size_t i = 0; i < channels_.size(); ++i)
    if (AudioSource* owner = channels_[i].owner.Get()) {
      backend_->Stop(static_cast<int>(i));
      owner->channel_ = -1;
    }
  backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>(DEFAULT_CHANNELS);
  ResizeChannels();
  if (pausedAll_) backend_->PauseAll();
}

int AudioSystem::BusyChannelCount() const {
  int busy = 0;
  for (size_t i = 0; i < channels_.size(); ++i)
    if (channels_[i].owner && backend_->IsPlaying(static_cast<int>(i))) ++busy;
  return busy;
}

int AudioSystem::FreeChannel() {
  for (size_t i = 0; i < channels_.size(); ++i) {
    ChannelUse& use = channels_[i];
    AudioSource* owner = use.owner.Get();
    if (owner && backend_->IsPlaying(static_cast<int>(i))) continue;
    // Unlent, or its clip ended since the last Tick: take it back now.
    if (owner) owner->channel_ = -1;
    use.owner.Reset();
    return static_cast<int>(i);
  }
  return -1;
}

bool AudioSystem::Start(AudioSource& source) {
  int channel = source.channel_;
  // A source that still owns its channel restarts on it, even when all the others are busy;
  // otherwise it needs a free one.
  if (channel < 0 || channel >= ChannelCount() || channels_[static_cast<size_t>(channel)].owner.Get() != &source)
    channel = FreeChannel();
  if (channel < 0) {
    if (dropped_++ == 0)
      Log::Warning("audio: all " + std::to_string(ChannelCount()) + " channels are busy, \"" + source.clip->name() +
                   "\" on \"" + source.name() + "\" is not played (later drops are only counted)");
    source.channel_ = -1;
    return false;
  }
  ChannelUse& use = channels_[static_cast<size_t>(channel)];
  use.owner = &source;
  use.sentVolume = source.EffectiveVolume();
  source.channel_ = channel;
  backend_->Play(channel, source.clip, source.loop, use.sentVolume);
  // A sound started during PauseAll() takes its channel but waits there for ResumeAll().
  if (pausedAll_) backend_->Pause(channel);
  return true;
}

void AudioSystem::Release(AudioSource& source) {
  const int channel = source.channel_;
  source.channel_ = -1;
  if (channel < 0 || channel >= ChannelCount()) return;
  ChannelUse& use = channels_[static_cast<size_t>(channel)];
  // If the entry names another owner, that owner's sound must not be stopped.
  if (use.owner.Get() != &source) return;
  backend_->Stop(channel);
  use.owner.Reset();
}

void AudioSystem::Schedule(AudioSource& source) {
  // A delay restarted before the next Tick() finds the source still listed; a second entry would
  // count its delay down twice a frame.
  if (source.listed_) return;
  source.listed_ = true;
  scheduled_.push_back(&source);
}

void AudioSystem::PauseAll() {
  if (pausedAll_) return;
  pausedAll_ = true;
  backend_->PauseAll();
}

void AudioSystem::ResumeAll() {
  if (!pausedAll_) return;
  pausedAll_ = false;
  backend_->ResumeAll();
  // The backend may have resumed sources that were paused on their own, so those are held again.
  for (size_t i = 0; i < channels_.size(); ++i)
    if (AudioSource* owner = channels_[i].owner.Get(); owner && owner->paused_) backend_->Pause(static_cast<int>(i));
}

void AudioSystem::Tick() {
  backend_->Update();

  for (size_t i = 0; i < channels_.size(); ++i) {
    ChannelUse& use = channels_[i];
    const int channel = static_cast<int>(i);
    AudioSource* owner = use.owner.Get();
    if (!owner) {
      // A source that vanished without stopping (it always stops on the way out; this is a guard).
      if (use.owner.Id()) backend_->Stop(channel);
      use.owner.Reset();
      continue;
    }
    // A backend must report paused sounds as playing, or they would lose their channel here.
    if (!backend_->IsPlaying(channel)) {
      owner->channel_ = -1;
      use.owner.Reset();
      continue;
    }
    if (const float v = owner->EffectiveVolume(); v != use.sentVolume) {
      backend_->SetVolume(channel, v);
      use.sentVolume = v;
    }
  }

  if (scheduled_.empty()) return;
  const TimeState& time = runtime_.time();
  // Collected first, started after: the list is settled before any source takes a channel.
  due_.clear();
  size_t kept = 0;
  for (size_t i = 0; i < scheduled_.size(); ++i) {
    AudioSource* s = scheduled_[i].Get();
    if (!s) continue;
    if (!s->scheduled_) {
      s->listed_ = false;
      continue;
    }
    // With 0.25 s frames, PlayDelayed(0.5f) called in frame 10 counts nothing in frame 10, has
    // 0.25 left after frame 11 and starts in frame 12.
    if (!pausedAll_ && !s->paused_ && time.frameCount > s->scheduledFrame_) s->delayLeft_ -= time.unscaledDeltaTime;
    if (s->delayLeft_ <= DELAY_EPSILON) {
      s->listed_ = false;
      due_.push_back(scheduled_[i]);
      continue;
    }
    // Compacts the list in place and keeps its order; `kept` never passes `i`, so no unread entry
    // is overwritten.
    scheduled_[kept++] = scheduled_[i];
  }
  scheduled_.resize(kept);
  for (const Ref<AudioSource>& ref : due_)
    if (AudioSource* s = ref.Get(); s && s->scheduled_) s->StartNow(*this);
}

}  // namespace engine
