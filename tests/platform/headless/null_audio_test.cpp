// The headless sound device: channels stay busy for a clip's length on its clock, pauses
// hold that length, and every start is recorded until taken.
#include <memory>

#include <gtest/gtest.h>

#include "platform/headless/NullAudioBackend.h"

namespace {

using engine::AudioClip;
using engine::NullAudioBackend;

TEST(NullAudioBackendTest, ChannelsRunForTheClipLengthAndEveryStartIsRecordedUntilTaken) {
  // The device reads this variable through the lambda, so adding to it is how the test passes
  // time.
  double now = 10.0;  // real seconds
  NullAudioBackend device(2, [&now] { return now; });
  const auto swing = std::make_shared<AudioClip>("Sounds/WebSwing", "WebSwing.wav", 0.3f);
  const auto clock = std::make_shared<AudioClip>("Sounds/Clock", "Clock.wav", 1.0f);
  EXPECT_EQ(device.ChannelCount(), 2);

  device.Play(0, swing, false, 0.5f);
  device.Play(1, clock, true, 1.0f);
  now += 0.2;
  device.Pause(0);
  now += 5.0;
  EXPECT_TRUE(device.IsPlaying(0)) << "a paused sound keeps its channel";
  device.Resume(0);
  // Channel 0 has now played 0.2 + 0.09 = 0.29 s of its 0.3 s clip; the next 0.02 s makes 0.31 and
  // frees it. Counting the 5 s pause would have ended it long before.
  now += 0.09;
  EXPECT_TRUE(device.IsPlaying(0));
  now += 0.02;
  EXPECT_FALSE(device.IsPlaying(0)) << "0.3 s of playing, the pause not counted";
  EXPECT_TRUE(device.IsPlaying(1)) << "a loop plays until stopped";
  device.Stop(1);
  EXPECT_FALSE(device.IsPlaying(1));

  const auto played = device.TakePlayed();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].name, "WebSwing");
  EXPECT_FALSE(played[0].loop);
  EXPECT_EQ(played[0].volume, 0.5f);
  // The clock's value at the start of the sound, not at the taking, when it reads about 15.31.
  EXPECT_EQ(played[0].time, 10.0);
  EXPECT_EQ(played[1].name, "Clock");
  EXPECT_TRUE(played[1].loop);
  EXPECT_EQ(played[1].channel, 1);
  EXPECT_TRUE(device.TakePlayed().empty()) << "taken once";
}

TEST(NullAudioBackendTest, ARunThatNeverTakesKeepsOnlyTheLatestSounds) {
  // This clock stands still, so no clip runs out and each later Play lands on a busy channel, yet
  // is still recorded.
  NullAudioBackend device(1, [] { return 0.0; });
  const auto tick = std::make_shared<AudioClip>("Sounds/Tick", "Tick.wav", 0.01f);
  const int starts = 3 * static_cast<int>(NullAudioBackend::KEPT) + 7;
  // The volume serves as a serial number, so the entries kept can be told apart: the last one must
  // carry starts - 1.
  for (int i = 0; i < starts; ++i) device.Play(0, tick, false, static_cast<float>(i));
  const auto played = device.TakePlayed();
  // The device may drop old entries in batches, so the count is only held between half of KEPT and
  // KEPT.
  ASSERT_LE(played.size(), NullAudioBackend::KEPT);
  ASSERT_GE(played.size(), NullAudioBackend::KEPT / 2);
  for (size_t i = 0; i < played.size(); ++i)  // the newest, still in start order
    EXPECT_EQ(played[i].volume, static_cast<float>(starts - static_cast<int>(played.size() - i)));
}

}  // namespace
