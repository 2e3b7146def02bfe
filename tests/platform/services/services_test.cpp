// The simulated platform clients: what the game sends reaches events.jsonl one line per
// event and the in-memory drains, answers come back on the main thread on the frame clock,
// and a data dir that cannot be written loses nothing.
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/Services.h"

using namespace services;
using nlohmann::json;

namespace {

// Drives the analytics and attribution clients and the main-thread queue, then checks what they
// leave in the journal file, in the in-memory drains and in the log. A Services object is local to
// each test that needs one, while the runtime belongs to the fixture and outlives it. Analytics
// takes events only after CheckDependencies has answered and Initialize has succeeded, which
// StartAnalytics does in one frame; attribution needs no such start. Warnings and errors collect
// in `problems`, so a test can count them or require none.
class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("lumora-services-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // The folder is removed but not created again: writing the journal has to work from a data dir
    // that does not exist yet.
    std::filesystem::remove_all(dir);
    logToken = engine::Log::AddListener([this](engine::LogLevel level, std::string_view line) {
      if (level >= engine::LogLevel::WARNING) problems.emplace_back(line);
    });
  }
  void TearDown() override {
    engine::Log::RemoveListener(logToken);
    std::filesystem::remove_all(dir);
  }

  // Reads the whole file again on each call, while Services is still alive, so events must already
  // be written out and not wait for its destructor. A missing file gives an empty list; a line
  // that is not JSON throws and fails the test.
  std::vector<json> FileLines() const {
    std::vector<json> out;
    std::ifstream in(dir / "events.jsonl");
    for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
    return out;
  }
  // Dependency check, then initialise: what the SDK layer does at start-up.
  static void StartAnalytics(Services& s, engine::Runtime& runtime) {
    // The callback writes to this local by reference, so the answer has to come within the single
    // frame below, before the helper returns.
    bool answered = false;
    s.analytics().CheckDependencies([&](DependencyStatus) { answered = true; });
    runtime.RunFrames(1);
    ASSERT_TRUE(answered);
    ASSERT_TRUE(s.analytics().Initialize());
  }

  engine::Runtime runtime;
  std::filesystem::path dir;
  std::vector<std::string> problems;
  int logToken = 0;
};

TEST_F(ServicesTest, EveryEventIsOneLineOfTheJournalAndDrainsOncePerService) {
  ServicesConfig config;
  config.dataDir = dir;
  Services s(config);
  StartAnalytics(s, runtime);

  s.analytics().LogEvent("start_level_007");
  s.attribution().SendEvent("completed_level_7", {});
  // StartAnalytics ran frame 1, so the events above carry frame 1 and those below carry 1 + 2 = 3.
  runtime.RunFrames(2);
  s.analytics().LogEvent("ad_impression", {{"ad_platform", std::string("AppLovin")}, {"value", 0.0015}, {"count", int64_t{3}}});
  s.attribution().SendEvent("af_custom", {{"placement", "home"}});
  s.attribution().LogAdRevenue({"AppLovin", MediationNetwork::APPLOVIN_MAX, 0.0015, "USD", {{"ad_unit", "unit-1"}}});

  const std::vector<json> lines = FileLines();
  // Two analytics and three attribution events share one file, in the order of the calls.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], json::parse(R"({"service":"analytics","name":"start_level_007","params":{},"frame":1})"));
  EXPECT_EQ(lines[1], json::parse(R"({"service":"attribution","name":"completed_level_7","values":{},"frame":1})"));
  EXPECT_EQ(lines[2]["params"], json::parse(R"({"ad_platform":"AppLovin","value":0.0015,"count":3})"));
  EXPECT_EQ(lines[2]["frame"], 3);
  EXPECT_EQ(lines[3]["values"], json::parse(R"({"placement":"home"})"));
  EXPECT_EQ(lines[4]["name"], "ad_revenue");
  EXPECT_EQ(lines[4]["revenue"],
            json::parse(R"({"network":"AppLovin","mediation":"ApplovinMax","amount":0.0015,"currency":"USD"})"));

  std::vector<RecordedEvent> analytics = s.journal().DrainAnalytics();
  ASSERT_EQ(analytics.size(), 2u);
  EXPECT_EQ(analytics[0].ForDump(), json::parse(R"({"name":"start_level_007","params":{}})"));
  EXPECT_EQ(analytics[1].name, "ad_impression");
  EXPECT_TRUE(s.journal().DrainAnalytics().empty()) << "a drain returns what came since the last one";

  s.analytics().LogEvent("win_level_007");
  std::vector<RecordedEvent> attribution = s.journal().DrainAttribution();
  // The three are completed_level_7, af_custom and the ad revenue, which is journaled as an
  // attribution event.
  ASSERT_EQ(attribution.size(), 3u) << "draining analytics left the attribution events alone";
  EXPECT_EQ(attribution[0].ForDump(), json::parse(R"({"name":"completed_level_7","values":{}})"));
  // Only win_level_007 is left, since the earlier drain took the first two.
  ASSERT_EQ(s.journal().DrainAnalytics().size(), 1u);
  EXPECT_TRUE(problems.empty());
}

TEST_F(ServicesTest, TheDependencyCheckAnswersOnTheMainThreadAfterItsDelay) {
  struct Case {
    DependencyStatus status;
    bool starts;
  };
  for (const Case c : {Case{DependencyStatus::AVAILABLE, true}, Case{DependencyStatus::UNAVAILABLE_MISSING, false}}) {
    ServicesConfig config;
    config.analytics = {c.status, 0.5};
    Services s(config);
    std::vector<DependencyStatus> answers;
    // A default id matches no running thread, so the comparison below can pass only if the
    // callback has set it.
    std::thread::id answeredOn;
    s.analytics().CheckDependencies([&](DependencyStatus status) {
      answers.push_back(status);
      answeredOn = std::this_thread::get_id();
    });
    // Trying too early does no lasting harm: the same call succeeds below once an AVAILABLE answer
    // is in.
    EXPECT_FALSE(s.analytics().Initialize()) << "not before the check answered";
    runtime.RunFor(0.45);
    EXPECT_TRUE(answers.empty()) << "0.5 s of real time have not passed";
    // 0.45 + 0.1 = 0.55 s, just past the 0.5 s delay. Comparing the whole list also proves that
    // the answer came once.
    runtime.RunFor(0.1);
    ASSERT_EQ(answers, std::vector<DependencyStatus>{c.status});
    EXPECT_EQ(answeredOn, std::this_thread::get_id());
    EXPECT_EQ(s.analytics().Initialize(), c.starts);
    EXPECT_EQ(s.analytics().IsReady(), c.starts);
  }
}

TEST_F(ServicesTest, EventsTheServiceCannotTakeAreDroppedWithAWarning) {
  Services s;
  s.analytics().LogEvent("early_event");
  StartAnalytics(s, runtime);
  // One name each is empty, starts with a digit, holds a space, or is too long at 45 characters.
  for (const char* bad : {"", "7_levels", "has space", "a_name_that_is_far_too_long_for_the_service_x"})
    s.analytics().LogEvent(bad);
  // A bad parameter name costs only that parameter; the event still goes out with the good one.
  s.analytics().LogEvent("ok_event", {{"bad name", std::string("x")}, {"good", int64_t{1}}});
  std::vector<RecordedEvent> events = s.journal().DrainAnalytics();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].ForDump(), json::parse(R"({"name":"ok_event","params":{"good":1}})"));
  // One early event, four bad names and one bad parameter make 6.
  EXPECT_EQ(problems.size(), 6u) << "one warning per dropped event or parameter";
}

TEST_F(ServicesTest, AJournalThatCannotBeWrittenKeepsTheEventsInMemory) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "not-a-dir") << "x";
  ServicesConfig config;
  // The path names a regular file, so no journal can be created beneath it.
  config.dataDir = dir / "not-a-dir";
  Services s(config);
  for (int i = 0; i < 3; ++i) s.attribution().SendEvent("completed_level_" + std::to_string(i + 1), {});
  EXPECT_EQ(problems.size(), 1u) << "reported once";
  EXPECT_EQ(s.journal().DrainAttribution().size(), 3u);
}

TEST_F(ServicesTest, TasksPostedFromAnotherThreadRunOnTheMainThreadInPostOrder) {
  std::vector<int> ran;
  std::vector<std::thread::id> threads;
  MainThreadQueue& queue = runtime.Get<MainThreadQueue>();
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i)
      queue.Post([&, i] {
        // Runs on the main thread, so both vectors are touched by one thread and need no lock. `i`
        // is captured by value because the loop has moved on by then.
        ran.push_back(i);
        threads.push_back(std::this_thread::get_id());
      });
  });
  // Joining first makes sure all three tasks are queued before the frame runs.
  worker.join();
  PostToMainThread([&] { ran.push_back(10); }, 1.0);
  EXPECT_TRUE(ran.empty()) << "nothing runs outside a frame";
  runtime.RunFrames(1);
  // The exact match also shows that the task with the 1.0 s delay is still waiting.
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  for (std::thread::id t : threads) EXPECT_EQ(t, std::this_thread::get_id());
  runtime.RunFor(1.0);
  EXPECT_EQ(ran.back(), 10);
  EXPECT_EQ(queue.PendingCount(), 0u);
}

}  // namespace
