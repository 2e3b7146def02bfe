// Sound assets: how long a clip plays comes from its WAV header; a missing or damaged file
// is no clip at all, and damage is reported once.
#include <string>

#include "tests/engine/audio/AudioTestWorld.h"

namespace audio_test {
namespace {

using engine::AudioClips;

using ClipTest = AudioWorld;

// The expected length is the fourth layout number over the first: 11025 / 22050 gives 0.5 s, and
// stereo 2000 / 8000 gives 0.25 s, whatever the channel count.
struct LengthCase {
  const char* label;
  WavLayout layout;
  float seconds;
};

TEST_F(ClipTest, LengthNameAndFileComeFromTheWav) {
  const LengthCase cases[] = {
      {"mono 16-bit", {22050, 1, 16, 11025, 1, false}, 0.5f},
      {"stereo 8-bit", {8000, 2, 8, 2000, 1, false}, 0.25f},
      {"float", {48000, 1, 32, 72000, 3, false}, 1.5f},
      {"extensible 24-bit", {44100, 2, 24, 4410, 0xFFFE, false}, 0.1f},
      {"odd chunk before fmt", {22050, 1, 16, 2205, 1, true}, 0.1f},
  };
  for (const LengthCase& c : cases) {
    // The label serves as file name and as the expected clip name, so it must be unique and hold
    // no slash.
    const std::string asset = std::string("Sounds/") + c.label;
    WriteFile(asset, WavBytes(c.layout));
    const engine::SharedAudioClip clip = AudioClips::Load(asset);
    ASSERT_NE(clip, nullptr) << c.label;
    EXPECT_NEAR(clip->length(), c.seconds, 1e-6) << c.label;
    EXPECT_EQ(clip->name(), c.label);
    EXPECT_EQ(clip->path(), asset);
    EXPECT_EQ(clip->frequency(), c.layout.sampleRate) << c.label;
    EXPECT_TRUE(std::filesystem::equivalent(clip->file(), root / (asset + ".wav")));
    EXPECT_EQ(AudioClips::Load(asset), clip) << "one shared clip per path";
  }
  EXPECT_TRUE(problems.empty());
}

TEST_F(ClipTest, AMissingSoundIsNoClipAndIsNotLogged) {
  EXPECT_EQ(AudioClips::Load("Sounds/Nothing"), nullptr);
  auto tried = AudioClips::TryLoad("Sounds/Nothing");
  ASSERT_FALSE(tried);
  EXPECT_NE(tried.error().find("Sounds/Nothing"), std::string::npos) << tried.error();
  EXPECT_TRUE(problems.empty());
}

// Keeping more bytes than there are returns the text unchanged; `good.size() - 100` would wrap
// round to that if the default WAV were under 100 bytes.
std::string Cut(std::string bytes, size_t keep) { return bytes.substr(0, keep); }

TEST_F(ClipTest, ADamagedSoundIsLoggedOnceAndPlaysAsMissing) {
  const std::string good = WavBytes({});
  std::string adpcm = WavBytes({});
  // Byte 20 follows the 12-byte RIFF header and an 8-byte chunk header, so this offset holds only
  // while fmt is the first chunk.
  adpcm[20] = 2;  // the format code
  std::string badBlock = WavBytes({});
  badBlock[32] = 7;  // block size that does not match 1 channel x 16 bits
  // The cuts follow the same layout: the 16-byte fmt body runs from byte 20 to 36, so 30 ends
  // inside it and 36 ends right before the data chunk.
  const std::pair<const char*, std::string> cases[] = {
      {"text", "this is not a sound"},
      {"empty", ""},
      {"cut in the samples", Cut(good, good.size() - 100)},
      {"cut in the header", Cut(good, 30)},
      {"no data", Cut(good, 36)},
      {"adpcm", adpcm},
      {"bad block", badBlock},
  };
  for (const auto& [label, bytes] : cases) {
    // Cleared per case, so the count of one below covers both loads: the second must return null
    // without logging again.
    problems.clear();
    const std::string asset = std::string("Sounds/") + label;
    WriteFile(asset, bytes);
    EXPECT_EQ(AudioClips::Load(asset), nullptr) << label;
    EXPECT_EQ(AudioClips::Load(asset), nullptr) << label;
    ASSERT_EQ(problems.size(), 1u) << label;
    EXPECT_NE(problems[0].find(std::string(label) + ".wav"), std::string::npos) << problems[0];
  }
}

// Unlike a missing sound, a refused path is logged, hence two problems for two loads.
TEST_F(ClipTest, AnUnsafePathNeverReachesOutsideTheContent) {
  EXPECT_EQ(AudioClips::Load("../Sounds/Escape"), nullptr);
  EXPECT_EQ(AudioClips::Load("/etc/passwd"), nullptr);
  EXPECT_EQ(problems.size(), 2u);
}

}  // namespace
}  // namespace audio_test
