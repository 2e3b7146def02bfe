// Sources on channels: a clip holds a channel for its length in real time, every channel in
// use drops the next play, delayed plays wait real seconds, and files can declare sources.
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/SceneLoader.h"
#include "engine/core/Time.h"
#include "tests/engine/audio/AudioTestWorld.h"

namespace audio_test {
namespace {

using engine::AudioSource;
using engine::SilentAudioBackend;

class SourceTest : public AudioWorld {
 protected:
  void UseChannels(int n) { Audio().SetBackend(std::make_unique<SilentAudioBackend>(n)); }
};

// Sources 0 to 2 fill the three channels in play order, so 3 and 4 are turned away: two drops, one
// log line.
TEST_F(SourceTest, WhenEveryChannelIsBusyTheNextPlayIsDroppedAndLoggedOnce) {
  UseChannels(3);
  const auto clip = Clip("Sounds/Hit", 1.0);
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 5; ++i) sources.push_back(Source("S" + std::to_string(i), clip));
  runtime.Frame(1.0 / 60);
  for (AudioSource* s : sources) s->Play();

  EXPECT_EQ(Audio().BusyChannelCount(), 3);
  EXPECT_TRUE(sources[2]->isPlaying());
  EXPECT_FALSE(sources[3]->isPlaying());
  EXPECT_FALSE(sources[4]->isPlaying());
  EXPECT_EQ(Audio().DroppedCount(), 2);
  EXPECT_EQ(problems.size(), 1u) << "the first drop is logged, later ones counted";

  // All channels are still taken, so this play can only succeed by reusing the channel source 0
  // already holds.
  sources[0]->Play();
  EXPECT_EQ(Audio().BusyChannelCount(), 3) << "a restart keeps its own channel";
  EXPECT_TRUE(sources[0]->isPlaying());

  // No frame has run since the plays, so 1.1 s outlasts the 1.0 s clip on all three channels, the
  // restarted one included. A dropped play is not queued: the busy count falls to 0 and source 4
  // needs a new Play.
  Seconds(1.1);
  EXPECT_EQ(Audio().BusyChannelCount(), 0);
  sources[4]->Play();
  EXPECT_TRUE(sources[4]->isPlaying()) << "ended clips gave their channels back";
}

TEST_F(SourceTest, AClipHoldsItsChannelForItsLengthInRealTime) {
  auto backend = std::make_unique<SilentAudioBackend>(4);
  // Taken before the move empties the unique_ptr; it may be used only while this backend stays
  // installed.
  SilentAudioBackend* device = backend.get();
  Audio().SetBackend(std::move(backend));
  auto* once = Source("Once", Clip("Sounds/Half", 0.5));
  auto* looped = Source("Loop", Clip("Sounds/Buzz", 0.2), true);
  engine::Time::SetTimeScale(0.25f);  // slow motion does not stretch a sound
  runtime.Frame(1.0 / 60);
  once->Play();
  looped->volume = 0.5f;
  looped->Play();
  // The looped source played second, so it holds channel 1; swapping the two Play calls would
  // break these volume checks.
  EXPECT_EQ(device->VolumeOf(1), 0.5f);
  looped->mute = true;
  runtime.Frame(1.0 / 60);
  EXPECT_EQ(device->VolumeOf(1), 0.0f) << "muting a playing source reaches the device by the end of the frame";

  // One frame has passed since Play, so this wait brings the clip to 0.45 s of its 0.5 s and the
  // next 0.05 s ends it. Measured in game time at scale 0.25, it would have needed 2 s.
  Seconds(0.45 - 1.0 / 60);
  EXPECT_TRUE(once->isPlaying());
  EXPECT_EQ(Audio().BusyChannelCount(), 2);
  Seconds(0.05);
  EXPECT_FALSE(once->isPlaying()) << "ends on the frame that reaches its length";
  EXPECT_EQ(Audio().BusyChannelCount(), 1);
  Seconds(2.0);
  EXPECT_TRUE(looped->isPlaying()) << "a loop plays until stopped";
  looped->Stop();
  EXPECT_FALSE(looped->isPlaying());
  EXPECT_EQ(Audio().BusyChannelCount(), 0);
}

// Asks for its sound in its first Update, as game code does.
class DelayedCue : public engine::Component {
 public:
  // Has to be set before the first Update: `asked` turns true there even while this is null, and
  // no later frame tries again.
  AudioSource* source = nullptr;
  float delay = 0.5f;
  void Update() override {
    if (source && !asked) source->PlayDelayed(delay);
    asked = true;
  }
  bool asked = false;
};

TEST_F(SourceTest, PlayDelayedWaitsRealSecondsAndTakesAChannelOnlyWhenItStarts) {
  auto* late = Source("Late", Clip("Sounds/Tick", 0.2));
  auto* cancelled = Source("Cancelled", late->clip);
  engine::Time::SetTimeScale(0.0f);  // a paused game: real time still runs
  late->gameObject()->AddComponent<DelayedCue>()->source = late;
  runtime.Frame(1.0 / 60);  // the cue asks during this frame
  cancelled->PlayDelayed(0.5f);
  EXPECT_TRUE(late->isPlaying()) << "a pending start counts as playing";
  cancelled->Stop();

  // The delay counts from the frame after the call: 29 frames of 1/60 s come to 0.483 s, and the
  // 30th reaches 0.5 s. A busy count of 1 then also shows that Stop cleared the other pending
  // start, due at the same time.
  runtime.RunFrames(29);
  EXPECT_EQ(Audio().BusyChannelCount(), 0);
  runtime.RunFrames(1);
  EXPECT_EQ(Audio().BusyChannelCount(), 1) << "started 0.5 s after the call";
  Seconds(0.2);
  EXPECT_FALSE(late->isPlaying());
  EXPECT_FALSE(cancelled->isPlaying());
  EXPECT_EQ(Audio().BusyChannelCount(), 0);
}

TEST_F(SourceTest, PausesHoldTheClipAndDeactivationStopsIt) {
  auto* music = Source("Music", Clip("Sounds/Music", 0.5));
  auto* fx = Source("Fx", Clip("Sounds/Fx", 0.5));
  runtime.Frame(1.0 / 60);
  music->Play();
  fx->Play();

  // Both clips are halfway, with 0.25 s left, when everything is held; the 2 s hold must use up
  // none of it.
  Seconds(0.25);
  Audio().PauseAll();  // a full-screen ad
  Seconds(2.0);
  EXPECT_TRUE(music->isPlaying()) << "held, not ended";
  // Music gets its own pause while the global one is on, and ResumeAll lifts only the global one.
  music->Pause();
  Audio().ResumeAll();
  EXPECT_FALSE(music->isPlaying()) << "paused by itself: stays paused after ResumeAll";
  Seconds(0.3);
  EXPECT_FALSE(fx->isPlaying()) << "the second half played after the ad";
  EXPECT_EQ(Audio().BusyChannelCount(), 1) << "a paused source keeps its channel";
  music->UnPause();
  // Music resumes with 0.25 s left, so 0.05 s remain after this.
  Seconds(0.2);
  EXPECT_TRUE(music->isPlaying());

  music->gameObject()->SetActive(false);
  EXPECT_FALSE(music->isPlaying());
  EXPECT_EQ(Audio().BusyChannelCount(), 0);
  // The refused play is logged, which is the one problem counted below.
  music->Play();
  EXPECT_EQ(Audio().BusyChannelCount(), 0) << "an inactive source cannot play";
  EXPECT_EQ(problems.size(), 1u);
}

TEST_F(SourceTest, AScenePlacesSourcesWithTheirClipsAndRejectsUnknownSounds) {
  // Puts the sound in place before the scene names it. Sounds/Tock below is never made, so that
  // load has to fail with an error naming both the field and the path.
  Clip("Sounds/Clock", 0.5);
  const auto good = nlohmann::json::parse(R"({ "objects": [ { "name": "Timer", "components": [
      { "type": "AudioSource", "clip": "Sounds/Clock", "loop": true, "volume": 0.5, "mute": true } ] } ] })");
  auto roots = engine::SceneLoader::LoadDocumentInto(*runtime.scenes().active(), good, "Timer.json");
  ASSERT_TRUE(roots) << roots.error();
  engine::GameObject* timerObject = engine::GameObject::Find("Timer");
  ASSERT_NE(timerObject, nullptr);
  auto* timer = timerObject->GetComponent<AudioSource>();
  ASSERT_NE(timer, nullptr);
  ASSERT_NE(timer->clip, nullptr);
  EXPECT_EQ(timer->clip->name(), "Clock");
  EXPECT_TRUE(timer->loop);
  EXPECT_TRUE(timer->mute);
  EXPECT_EQ(timer->volume, 0.5f);

  const auto bad = nlohmann::json::parse(R"({ "objects": [ { "name": "Bad", "components": [
      { "type": "AudioSource", "clip": "Sounds/Tock" } ] } ] })");
  auto failed = engine::SceneLoader::LoadDocumentInto(*runtime.scenes().active(), bad, "Bad.json");
  ASSERT_FALSE(failed);
  EXPECT_NE(failed.error().find("clip"), std::string::npos) << failed.error();
  EXPECT_NE(failed.error().find("Sounds/Tock"), std::string::npos) << failed.error();
}

}  // namespace
}  // namespace audio_test
