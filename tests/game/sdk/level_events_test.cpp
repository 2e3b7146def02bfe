// Level events: the names the analytics and attribution services receive for each level,
// one journal line per event, and analytics events logged before the service is ready
// waiting for it in order.
#include <functional>
#include <string>
#include <vector>

#include "tests/game/sdk/SdkWorld.h"

using namespace TessaroSDK;

namespace sdktest {
namespace {

using LevelEventsTest = SdkWorld;

// These tests send level events through SDKManager and FirebaseManager, step the simulated
// runtime, and read the result back three ways: the drained journal, the journal file and the log.
// StartServices comes first in every test, because events and the readiness check both go to the
// simulated services it sets up. Draining takes the events out of the in-memory journal, so each
// drain shows just what arrived since the one before, while the file lines and log lines pile up
// over the whole test. Analytics events wait for readiness; attribution events do not.
TEST_F(LevelEventsTest, EachLevelSendsTheEventsNamedForItAndNothingPastTheLimits) {
  services::Services& s = StartServices();
  FirebaseManager::Instance();
  runtime.RunFrames(1);  // started and ready
  ASSERT_TRUE(FirebaseManager::IsReady());

  // Every case lists the expected names for both services, so an event sent to the wrong one fails
  // as well as a missing one.
  struct Case {
    const char* what;
    std::function<void()> push;
    std::vector<std::string> analytics;
    std::vector<std::string> attribution;
  };
  // The limits are tested from both sides: 100 is sent and 101 is not, 20 is sent and 21 and 0 are
  // not. Analytics names pad the level to three digits, so 7 gives 007, while attribution names
  // leave it unpadded.
  const std::vector<Case> cases = {
      {"start 7", [] { SDKManager::PushStartLevelFirebase(7); }, {"start_level_007"}, {}},
      {"start 100", [] { SDKManager::Instance()->PushStartLevelFirebase(100); }, {"start_level_100"}, {}},
      {"start 101", [] { SDKManager::PushStartLevelFirebase(101); }, {}, {}},
      {"win 45", [] { SDKManager::PushWinLevelFirebase(45); }, {"win_level_045"}, {}},
      {"win 101", [] { SDKManager::PushWinLevelFirebase(101); }, {}, {}},
      {"completed 1", [] { SDKManager::PushCompletedLevelAF(1); }, {}, {"completed_level_1"}},
      {"completed 20", [] { SDKManager::PushCompletedLevelAF(20); }, {}, {"completed_level_20"}},
      {"completed 21", [] { SDKManager::PushCompletedLevelAF(21); }, {}, {}},
      {"completed 0", [] { SDKManager::PushCompletedLevelAF(0); }, {}, {}},
  };
  // No case fills both lists, so appending one after the other still keeps the order in which the
  // events were sent.
  std::vector<std::string> all;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.push();
    runtime.RunFrames(1);
    EXPECT_EQ(Names(s.journal().DrainAnalytics()), c.analytics);
    EXPECT_EQ(Names(s.journal().DrainAttribution()), c.attribution);
    all.insert(all.end(), c.analytics.begin(), c.analytics.end());
    all.insert(all.end(), c.attribution.begin(), c.attribution.end());
  }

  const std::vector<nlohmann::json> lines = FileLines();
  // Five of the nine cases send an event. The count is asserted because the checks below index
  // both vectors.
  ASSERT_EQ(lines.size(), all.size()) << "one line per event";
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i]["name"], all[i]);
  // The frame is 1 because a single frame ran before the first push.
  EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"service":"analytics","name":"start_level_007","params":{},"frame":1})"));
  // Index 3 is the first attribution event, after three analytics ones.
  EXPECT_EQ(lines[3]["service"], "attribution");
  EXPECT_EQ(lines[3]["values"], nlohmann::json::object());

  EXPECT_EQ(LogLines("Firebase log: "),
            (std::vector<std::string>{"Firebase log: start_level_007", "Firebase log: start_level_100",
                                      "Firebase log: win_level_045"}));
  EXPECT_EQ(LogLines("====> Tessaro SDK: af_sendEvent "),
            (std::vector<std::string>{"====> Tessaro SDK: af_sendEvent completed_level_1",
                                      "====> Tessaro SDK: af_sendEvent completed_level_20"}));
}

TEST_F(LevelEventsTest, EventsLoggedBeforeTheServiceIsReadyAreLoggedInOrderTheMomentItIs) {
  // The dependency check takes 1.0 s, which leaves time to log events on either side of the
  // component's start.
  services::Services& s = StartServices({services::DependencyStatus::AVAILABLE, 1.0});
  FirebaseManager* firebase = FirebaseManager::Instance();
  firebase->LogEvent("before_start");
  SDKManager::PushStartLevelFirebase(1);  // before the component started
  std::vector<std::string> seenWhenReady;
  int readyCalls = 0;
  FirebaseManager::onFirebaseInitSuccess.Subscribe([&] {
    ++readyCalls;
    // Draining inside the callback records what had reached the service by that moment, and leaves
    // the journal empty for the later drain.
    seenWhenReady = Names(s.journal().DrainAnalytics());
  });

  // The waits add up to 0.9 s, just short of the 1.0 s check; the 0.2 s further down carries the
  // clock past it.
  runtime.RunFor(0.5);
  SDKManager::PushWinLevelFirebase(1);
  runtime.RunFor(0.4);
  EXPECT_FALSE(FirebaseManager::IsReady());
  EXPECT_TRUE(s.journal().DrainAnalytics().empty()) << "nothing reaches the service before it is ready";
  EXPECT_TRUE(LogLines("Firebase log: ").empty());

  runtime.RunFor(0.2);
  ASSERT_TRUE(FirebaseManager::IsReady());
  EXPECT_EQ(readyCalls, 1);
  const std::vector<std::string> waited = {"before_start", "start_level_001", "win_level_001"};
  EXPECT_EQ(seenWhenReady, waited) << "logged in arrival order, before the ready callback";
  EXPECT_EQ(LogLines("Firebase log: "),
            (std::vector<std::string>{"Firebase log: before_start", "Firebase log: start_level_001",
                                      "Firebase log: win_level_001"}));

  SDKManager::PushStartLevelFirebase(2);
  // The long run would expose a second sending of the waiting events.
  runtime.RunFor(5.0);
  EXPECT_EQ(Names(s.journal().DrainAnalytics()), std::vector<std::string>{"start_level_002"})
      << "logged at once, and the waiting events only once";
  // Three events that waited plus start_level_002.
  EXPECT_EQ(FileLines().size(), 4u);
}

TEST_F(LevelEventsTest, WithoutItsDependenciesTheServiceNeverStartsAndEventsKeepWaiting) {
  services::Services& s = StartServices({services::DependencyStatus::UNAVAILABLE_MISSING, 0.0});
  int readyCalls = 0;
  FirebaseManager::onFirebaseInitSuccess.Subscribe([&] { ++readyCalls; });
  FirebaseManager::Instance();
  SDKManager::PushStartLevelFirebase(3);
  runtime.RunFor(1.0);
  // One event is pushed before the failed check is known and one after it; both must stay unsent.
  SDKManager::PushWinLevelFirebase(3);
  runtime.RunFrames(1);
  EXPECT_FALSE(FirebaseManager::IsReady());
  EXPECT_EQ(readyCalls, 0);
  EXPECT_TRUE(s.journal().DrainAnalytics().empty());
  EXPECT_EQ(LogLines("====> Tessaro SDK: Could not resolve all Firebase dependencies: "),
            std::vector<std::string>{"====> Tessaro SDK: Could not resolve all Firebase dependencies: UnavailableMissing"});
  SDKManager::PushCompletedLevelAF(3);
  EXPECT_EQ(Names(s.journal().DrainAttribution()), std::vector<std::string>{"completed_level_3"})
      << "attribution does not wait for analytics";
}

TEST_F(LevelEventsTest, SessionEventsFollowTheReadyServiceOnScaledTime) {
  services::Services& s = StartServices();
  FirebaseManager::Instance();
  runtime.RunFrames(1);
  runtime.time().timeScale = 0.5f;  // slow motion stretches the session timers
  // 239 s at half speed are 119.5 s of scaled time, just under two minutes. The next 2 s add one
  // scaled second and cross the mark.
  runtime.RunFor(2 * 60 * 2 - 1.0, 0.25);
  EXPECT_TRUE(s.journal().DrainAnalytics().empty());
  runtime.RunFor(2.0, 0.25);
  EXPECT_EQ(Names(s.journal().DrainAnalytics()), std::vector<std::string>{"session_2m"});
  runtime.time().timeScale = 1.0f;
  // Back at full speed, 28 minutes on top of about 120.5 s end just past the 30 minute mark, so
  // the remaining five events fall due in this one run.
  runtime.RunFor(28 * 60, 0.25);
  EXPECT_EQ(Names(s.journal().DrainAnalytics()),
            (std::vector<std::string>{"session_5m", "session_10m", "session_15m", "session_20m", "session_30m"}));
}

}  // namespace
}  // namespace sdktest
