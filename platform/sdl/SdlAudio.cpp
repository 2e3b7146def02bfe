/*
 * Plays sound clips on SDL_mixer channels. Open starts SDL's audio subsystem and then the device,
 * and the destructor closes them in reverse. Play fetches the clip's decoded chunk from a cache
 * keyed by file and starts it on the channel the caller chose; calls with a channel out of range
 * do nothing.
 */
#include "platform/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/Log.h"

namespace platform {

engine::Result<std::unique_ptr<MixerAudioBackend>> MixerAudioBackend::Open(int channels) {
  using R = engine::Result<std::unique_ptr<MixerAudioBackend>>;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return R::Failure(std::string("cannot start SDL audio: ") + SDL_GetError());
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    std::string error = std::string("cannot open the sound device: ") + Mix_GetError();
    // No object exists yet whose destructor would release the subsystem. The error text is copied
    // first, as shutting down may replace it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return R::Failure(error + " (SDL_AUDIODRIVER=dummy runs without one)");
  }
  std::unique_ptr<MixerAudioBackend> b(new MixerAudioBackend());
  b->channels_ = Mix_AllocateChannels(std::max(channels, 1));
  const char* driver = SDL_GetCurrentAudioDriver();
  b->driver_ = driver ? driver : "";
  return b;
}

MixerAudioBackend::~MixerAudioBackend() {
  Mix_HaltChannel(-1);
  for (auto& [file, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const engine::AudioClip& clip) {
  const std::string file = clip.file().string();
  if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (!chunk) engine::Log::Error("sound \"" + clip.path() + "\": " + file + ": " + Mix_GetError());
  chunks_.emplace(file, chunk);
  return chunk;
}

void MixerAudioBackend::Play(int channel, const engine::SharedAudioClip& clip, bool loop, float volume) {
  if (!Valid(channel)) return;
  // Halting before the clip is checked means that a null clip silences the channel.
  Mix_HaltChannel(channel);
  if (!clip) return;
  Mix_Chunk* chunk = ChunkFor(*clip);
  if (!chunk) return;  // the channel stays idle, so the engine frees it at once
  // Set before playback starts, so the sound doesn't begin at the channel's previous volume.
  SetVolume(channel, volume);
  // The argument counts repeats: 0 plays once, -1 loops until halted.
  Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
}

void MixerAudioBackend::Stop(int channel) {
  if (Valid(channel)) Mix_HaltChannel(channel);
}

bool MixerAudioBackend::IsPlaying(int channel) const { return Valid(channel) && Mix_Playing(channel) != 0; }

void MixerAudioBackend::SetVolume(int channel, float volume) {
  if (!Valid(channel)) return;
  if (!(volume >= 0.0f)) volume = 0.0f;  // NaN too
  // MIX_MAX_VOLUME is 128, so 0.5 becomes 64.
  Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void MixerAudioBackend::Pause(int channel) {
  if (Valid(channel)) Mix_Pause(channel);
}

void MixerAudioBackend::Resume(int channel) {
  if (Valid(channel)) Mix_Resume(channel);
}

void MixerAudioBackend::PauseAll() { Mix_Pause(-1); }

void MixerAudioBackend::ResumeAll() { Mix_Resume(-1); }

}  // namespace platform
