// The simulated mediation SDK and its settings file: ads fill after the set time, loads fail
// when told, a full-screen ad ends as configured, and services.json sets it all up (a bad
// file changes nothing and says why).
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "platform/services/Services.h"

using namespace services;

namespace {

// Runs the simulated mediation client on frame-clock time and checks its callbacks, its readiness
// and the config it takes from the settings file. Each test gets an empty temp folder named after
// it, and log lines of WARNING and above collect in `problems`. The settings are read while
// Services is built, so a test calls WriteSettings before Make. After that, callbacks arrive while
// RunFor or RunFrames steps the runtime.
class MediationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("lumora-mediation-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A settings file left by a run that was cut short would otherwise be read by this one.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    logToken = engine::Log::AddListener([this](engine::LogLevel level, std::string_view line) {
      if (level >= engine::LogLevel::WARNING) problems.emplace_back(line);
    });
  }
  void TearDown() override {
    engine::Log::RemoveListener(logToken);
    std::filesystem::remove_all(dir);
  }
  // The stream is a temporary that closes at the end of the statement, so the text is written out
  // before Make reads it. A second call replaces the first text.
  void WriteSettings(const std::string& text) { std::ofstream(dir / Services::kSettingsFileName) << text; }
  std::unique_ptr<Services> Make() {
    ServicesConfig config;
    config.dataDir = dir;
    return std::make_unique<Services>(config);
  }

  std::filesystem::path dir;
  std::vector<std::string> problems;
  int logToken = 0;
  engine::Runtime runtime;
};

TEST_F(MediationTest, AnAdFillsAfterTheSetTimeAndEndsAsConfigured) {
  auto platform = Make();
  MediationClient& client = platform->mediation();
  std::vector<std::string> events;
  client.SetUnitEvents("r", {.onLoaded = [&] { events.push_back("loaded"); },
                             .onLoadFailed = [&](int) { events.push_back("failed"); },
                             .onDisplayed = [&] { events.push_back("displayed"); },
                             .onDisplayFailed = [&] { events.push_back("display_failed"); },
                             .onHidden = [&] { events.push_back("hidden"); },
                             .onClicked = {},
                             .onRewardReceived = [&] { events.push_back("reward"); },
                             .onRevenuePaid = [&](const AdImpression& i) { events.push_back(i.placement); }});
  client.LoadAd(AdFormat::REWARDED, "r");
  // The default fill time is 1.0 s: after 0.9 s the ad is still out, after 1.1 s it is in.
  runtime.RunFor(0.9);
  EXPECT_FALSE(client.IsReady("r"));
  runtime.RunFor(0.2);
  EXPECT_TRUE(client.IsReady("r"));
  client.ShowAd("r", "revive");
  runtime.RunFor(6.0);
  // "revive" is pushed by onRevenuePaid, which shows that the placement given to ShowAd reaches
  // the impression.
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "displayed", "revive", "reward", "hidden"}));
  EXPECT_FALSE(client.IsReady("r")) << "a shown ad is used up";
  events.clear();
  client.ShowAd("r", "revive");
  runtime.RunFrames(1);
  EXPECT_EQ(events, std::vector<std::string>{"display_failed"}) << "nothing loaded";
}

TEST_F(MediationTest, TheSettingsFileSetsUpTheSimulation) {
  WriteSettings(R"({"fill_seconds": 3, "rewarded_outcome": "closed_early", "consent_required": true,
                    "remote_values": {"ads_interval": 12.9}})");
  auto platform = Make();
  EXPECT_EQ(platform->simulatedMediation()->config().fillSeconds, 3.0);
  EXPECT_EQ(platform->simulatedMediation()->config().rewardedOutcome, ShowOutcome::CLOSED_EARLY);
  EXPECT_TRUE(platform->simulatedConsent()->config().required);
  EXPECT_EQ(platform->simulatedRemoteConfig()->config().serverValues["ads_interval"], 12.9);
  EXPECT_TRUE(problems.empty());
}

TEST_F(MediationTest, ABadSettingsFileKeepsTheDefaultsAndSaysWhy) {
  // The second text is valid JSON with a good first key and a wrongly typed second one. A fill
  // time of 2 would mean that keys are applied one by one.
  for (const char* bad : {"{not json", R"({"fill_seconds": 2, "interstitial_outcome": 7})"}) {
    SCOPED_TRACE(bad);
    // Both rounds share the fixture, so the first round's warning would make the second count 2.
    problems.clear();
    WriteSettings(bad);
    auto platform = Make();
    EXPECT_EQ(platform->simulatedMediation()->config().fillSeconds, 1.0) << "nothing of a bad file is taken";
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(Services::kSettingsFileName), std::string::npos) << problems[0];
  }
}

}  // namespace
