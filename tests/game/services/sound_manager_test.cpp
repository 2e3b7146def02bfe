// Sounds by name: a fixed set of players, the sound switch, stopping by name, delays, and
// the shipped clip behind every name the game plays.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/core/Data.h"
#include "tests/game/services/ServicesWorld.h"

namespace services_test {
namespace {

using Lumora::SoundManager;
using Names = std::vector<std::string>;

using SoundManagerTest = ServicesWorld;

// The tests play sounds by name through a SoundManager with a fixed number of players and check
// which players are busy and what the recording device started. Play returns the clip's length
// when a player takes the request and 0 when it is dropped, so the return value alone tells the
// two apart. Reading the started sounds also clears the record, so each check covers only what
// began since the last one. Time moves only when a test runs frames, which makes delays and clip
// ends exact to a frame.
TEST_F(SoundManagerTest, EverySoundTheGameNamesIsShippedAndShort) {
  const char* names[] = {"UI",     "Clock",   "Collect_money", "Win",        "Lose",       "Lose_screen",
                         "Attack", "Hit",     "Bomb",          "Slash",      "Spike",      "Shield",
                         "DeathGrunt", "WebSwing", "Crate",    "Clay",       "Weight",     "WoodBlock",
                         "Electric", "Gate",  "Random",        "Skin_unlock", "DoubleKill", "TripleKill",
                         "UltraKill", "Rampage", "Unstoppable", "WickedSick", "MonsterKill", "Godlike"};
  for (const char* name : names) {
    const engine::SharedAudioClip clip = engine::AudioClips::Load(std::string("Sounds/") + name);
    // Asserted, since the length is read through the pointer next.
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_GT(clip->length(), 0.05f) << name;
    EXPECT_LE(clip->length(), 1.5f) << name;
  }
  // The fixture collects log lines of warning level and above, so loading every clip must produce
  // none.
  EXPECT_TRUE(problems.empty());
}

TEST_F(SoundManagerTest, NPlayersPlayNSoundsAndTheNextRequestIsDropped) {
  SoundManager* sounds = PlaceSoundManager(3);
  const float length = engine::AudioClips::Load("Sounds/Hit")->length();
  EXPECT_EQ(sounds->Play("Hit"), length);
  EXPECT_EQ(sounds->Play("Slash"), engine::AudioClips::Load("Sounds/Slash")->length());
  EXPECT_GT(sounds->Play("Hit"), 0.0f) << "the same name again takes a second player";
  // Three players hold three sounds, so the fourth request finds none free and does not cut off a
  // playing one.
  EXPECT_EQ(sounds->Play("Bomb"), 0.0f) << "every player is busy";

  EXPECT_EQ(Busy(*sounds), (Names{"Hit", "Slash", "Hit"}));
  EXPECT_EQ(Started(), (Names{"Hit", "Slash", "Hit"}));
  EXPECT_EQ(sounds->Play("NoSuchSound"), 0.0f);
  EXPECT_TRUE(problems.empty()) << "dropped requests are not logged";
}

TEST_F(SoundManagerTest, StopSoundStopsEveryPlayerOfThatNameAndStopAllSoundSparesTheException) {
  // Five players for five sounds, two of them with the same name, so that stopping by name has
  // more than one player to find.
  SoundManager* sounds = PlaceSoundManager(5);
  sounds->Play("Clock", true);
  sounds->Play("Attack");
  sounds->Play("Electric", true);
  sounds->Play("Attack");
  sounds->Play("UI");

  sounds->StopSound("Attack");
  EXPECT_EQ(Busy(*sounds), (Names{"Clock", "Electric", "UI"}));
  sounds->StopAllSound("Clock");
  EXPECT_EQ(Busy(*sounds), (Names{"Clock"}));
  // Only the looping Clock is left, so one channel is in use.
  EXPECT_EQ(runtime.Get<engine::AudioSystem>().BusyChannelCount(), 1) << "stopped players gave their channels back";
  sounds->StopAllSound("");
  EXPECT_TRUE(Busy(*sounds).empty());
  EXPECT_EQ(sounds->Play("Attack"), engine::AudioClips::Load("Sounds/Attack")->length()) << "freed players play again";
}

TEST_F(SoundManagerTest, TheStoredSoundSwitchIsReadOnEveryPlay) {
  struct Case {
    const char* label;
    int stored;  // -1: not in the store
    bool plays;
  };
  // Only a missing value or exactly 1 plays; 2 counts as off.
  const Case cases[] = {{"missing", -1, true}, {"on", 1, true}, {"off", 0, false}, {"not 1", 2, false}};
  SoundManager* sounds = PlaceSoundManager(2);
  for (const Case& c : cases) {
    // A new store per case lets the missing case be truly unset. The assignment frees the store
    // that is still current, so SetCurrent must follow before anything reads it.
    store = engine::SettingsStore::InMemory();
    engine::Store::SetCurrent(store.get());
    if (c.stored >= 0) Lumora::Data::SetSoundStatus(c.stored);
    sounds->StopAllSound("");
    // Discards what the previous case started, so the count below belongs to this one.
    Started();
    const float length = sounds->Play("WebSwing");
    EXPECT_EQ(length > 0.0f, c.plays) << c.label;
    EXPECT_EQ(Busy(*sounds).size(), c.plays ? 1u : 0u) << c.label;
    EXPECT_EQ(Started().size(), c.plays ? 1u : 0u) << c.label;
  }
}

TEST_F(SoundManagerTest, ADelayedSoundStartsThatLaterAndABusyPlayerFreesItselfWhenItsClipEnds) {
  SoundManager* sounds = PlaceSoundManager(3);
  const double start = runtime.time().unscaledTime;
  const float hit = sounds->Play("Hit", false, 1.0f, 0.5f);
  EXPECT_GT(hit, 0.0f) << "the length is returned at once";
  // A negative delay starts the sound at once, as the started list shows.
  sounds->Play("UI", false, 1.0f, -1.0f);
  sounds->Play("Clock", true);
  EXPECT_EQ(Busy(*sounds), (Names{"Hit", "UI", "Clock"})) << "a waiting player is busy";
  EXPECT_EQ(Started(), (Names{"UI", "Clock"}));

  // 0.45 s is short of the 0.5 s delay; the next 0.1 s passes it.
  runtime.RunFor(0.45);
  EXPECT_TRUE(Started().empty());
  runtime.RunFor(0.1);
  const auto played = device->TakePlayed();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].name, "Hit");
  // A delay can only end on a frame, so the start may be off by one frame of 1/60 s, plus a little
  // for rounding.
  EXPECT_NEAR(played[0].time - start, 0.5, 1.0 / 60 + 1e-6);
  EXPECT_EQ(Busy(*sounds), (Names{"Hit", "Clock"})) << "UI ended by itself";

  // Hit began about 0.05 s before this run, so running its full length takes it past its end.
  runtime.RunFor(hit);
  EXPECT_EQ(Busy(*sounds), (Names{"Clock"})) << "Hit ended; the loop plays on";
  // Shipped clips last at most 1.5 s, so after 3 s more only a loop can still be playing.
  runtime.RunFor(3.0);
  EXPECT_EQ(Busy(*sounds), (Names{"Clock"}));
}

}  // namespace
}  // namespace services_test
