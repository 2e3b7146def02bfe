// The SDL2_mixer backend under the engine's sound players, on SDL's dummy audio driver.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <SDL_timer.h>
#include <gtest/gtest.h>

#include "SdlTestSupport.h"
#include "engine/audio/Audio.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "platform/sdl/SdlAudio.h"

namespace {

using namespace engine;

/// A mono 16-bit tone of `seconds` at 22050 Hz.
void WriteWav(const std::filesystem::path& file, double seconds) {
  // A mono 16-bit frame is two bytes, so 3.0 seconds gives 66150 frames and 132300 bytes.
  const uint32_t rate = 22050, frames = static_cast<uint32_t>(seconds * rate), bytes = frames * 2;
  std::ofstream out(file, std::ios::binary);
  // Both helpers write a value's bytes in the machine's own order, which matches WAV's
  // little-endian fields on a little-endian machine.
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus the samples,
  // 132336 for the 3 second file.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  // A square wave: the sign flips every 25 frames, so a period is 50 frames and the pitch 22050 /
  // 50 = 441 Hz. The cast keeps the bit pattern of -6000.
  for (uint32_t i = 0; i < frames; ++i) u16(static_cast<uint16_t>((i / 25) % 2 ? 6000 : -6000));
}

// Each test gets its own runtime, backend and sound files. The tests compare what the device
// reports with what the AudioSystem believes, so both views of a channel have to agree.
class MixerTest : public ::testing::Test {
 protected:
  static constexpr int kChannels = 4;

  void SetUp() override {
    sdltest::UseHeadlessDrivers();
    // The process id keeps test processes running at the same time out of each other's folders.
    root_ = std::filesystem::temp_directory_path() / ("lumora-mixer-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "Sounds");
    WriteWav(root_ / "Sounds/Hum.wav", 3.0);
    WriteWav(root_ / "Sounds/Tick.wav", 0.1);
    Resources::SetContentRoot(root_);
    AudioClips::ClearCache();
    auto opened = platform::MixerAudioBackend::Open(kChannels);
    if (!opened) GTEST_SKIP() << "no sound device, not even SDL's dummy one: " << opened.error();
    // The raw pointer is taken before the move empties `opened`. The AudioSystem holds the backend
    // from then on, and the fixture only looks at it.
    backend = opened->get();
    runtime.Get<AudioSystem>().SetBackend(std::move(*opened));
  }
  // GoogleTest calls this after a skip in SetUp too, so the folder goes away even without a
  // device. The backend is detached while the runtime still exists.
  void TearDown() override {
    runtime.Get<AudioSystem>().SetBackend(nullptr);
    AudioClips::ClearCache();
    std::filesystem::remove_all(root_);
  }

  AudioSource* Source(const char* clip) {
    auto* s = GameObject::Create("Player")->AddComponent<AudioSource>();
    s->clip = AudioClips::Load(clip);
    return s;
  }
  // Asks the backend about each channel and leaves the AudioSystem's own count out of it.
  int PlayingOnDevice() const {
    int n = 0;
    for (int c = 0; c < backend->ChannelCount(); ++c) n += backend->IsPlaying(c) ? 1 : 0;
    return n;
  }

  Runtime runtime;
  platform::MixerAudioBackend* backend = nullptr;
  std::filesystem::path root_;
};

TEST_F(MixerTest, OneSoundMoreThanTheChannelsPlaysAsManyAsThereAreChannels) {
  std::vector<AudioSource*> sources;
  // Five sources for four channels, all started before the same frame. The last one finds no
  // channel: it counts as dropped and does not report itself as playing.
  for (int i = 0; i < kChannels + 1; ++i) sources.push_back(Source("Sounds/Hum"));
  for (AudioSource* s : sources) s->Play();
  runtime.Frame(1.0 / 60.0);
  EXPECT_EQ(PlayingOnDevice(), kChannels);
  EXPECT_EQ(runtime.Get<AudioSystem>().BusyChannelCount(), kChannels);
  EXPECT_EQ(runtime.Get<AudioSystem>().DroppedCount(), 1);
  EXPECT_FALSE(sources.back()->isPlaying());
}

TEST_F(MixerTest, AShortClipEndsByItselfAndGivesItsChannelBack) {
  AudioSource* tick = Source("Sounds/Tick");
  ASSERT_TRUE(tick->clip);
  tick->Play();
  runtime.Frame(1.0 / 60.0);
  EXPECT_EQ(PlayingOnDevice(), 1);
  // The dummy driver mixes on the real clock: give the 0.1 s clip time to run out.
  for (int i = 0; i < 100 && PlayingOnDevice() > 0; ++i) SDL_Delay(10);
  // The device has gone silent by now, but the source and the busy count are checked only after
  // another frame has let the engine catch up.
  runtime.Frame(1.0 / 60.0);
  EXPECT_EQ(PlayingOnDevice(), 0);
  EXPECT_FALSE(tick->isPlaying());
  EXPECT_EQ(runtime.Get<AudioSystem>().BusyChannelCount(), 0);
}

TEST_F(MixerTest, PauseAllHoldsEverySoundOnItsChannel) {
  AudioSource* hum = Source("Sounds/Hum");
  // Looping rules out the clip's own end as a reason for silence, so only Stop can free the
  // channel.
  hum->loop = true;
  hum->Play();
  runtime.Frame(1.0 / 60.0);
  runtime.Get<AudioSystem>().PauseAll();
  SDL_Delay(50);
  runtime.Frame(1.0 / 60.0);
  EXPECT_EQ(PlayingOnDevice(), 1) << "a paused sound keeps its channel";
  runtime.Get<AudioSystem>().ResumeAll();
  hum->Stop();
  runtime.Frame(1.0 / 60.0);
  EXPECT_EQ(PlayingOnDevice(), 0);
}

}  // namespace
