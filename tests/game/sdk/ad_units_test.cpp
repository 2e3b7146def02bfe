// The started ad layer on the simulated mediation SDK: interstitial pacing and show, the
// pause while a full-screen ad is up, load retries, the displayed counts, the rewarded
// answers, the MREC on the result screens and the paid impressions.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "game/core/Data.h"
#include "game/core/StoreKeys.h"
#include "game/sdk/Banner.h"
#include "game/sdk/Interstitials.h"
#include "game/sdk/Mrec.h"
#include "game/sdk/Rewarded.h"
#include "game/sdk/ScreenHost.h"
#include "game/sdk/remote/TS_Data.h"
#include "tests/game/sdk/SdkWorld.h"

using namespace TessaroSDK;

namespace sdktest {
namespace {

// Runs the ad units against a simulated mediation SDK whose clock, fills and outcomes the tests
// control. StartAds installs the host and services, stores permissive pacing values, starts the
// manager and runs long enough for the first loads to finish. A test then changes stored settings
// or the simulation's config, makes a request, and either lets time pass or closes the ad itself.
// Results are read from the callbacks, the simulation, the event journal and the log. StartAds
// must come before sim() or Attribution(), which use the services it creates.
class AdUnitsTest : public SdkWorld {
 protected:
  void TearDown() override {
    ScreenHost::Remove(hostToken);
    // The showing state is reached through static calls and SdkWorld's SetUp has no step for it,
    // so it is cleared here in case a test ended with an ad up.
    MediationManager::ToggleIsShowingAds(false);
    SdkWorld::TearDown();
  }
  /// The ad layer started on the simulated SDK, its units loaded, a level played.
  void StartAds(services::SimulatedMediationConfig mediation = {}, services::SimulatedAnalyticsConfig analytics = {},
                bool collapsibleBanner = false) {
    // The callbacks read the screen member when they are called, so a test can move to another
    // screen after the start by assigning to it.
    hostToken = ScreenHost::Install({.showNotify = [this](std::string_view text) { notices.emplace_back(text); },
                                     .isResultScreen = [this] { return screen == "WIN" || screen == "LOSE"; },
                                     .currentScreenName = [this] { return screen; }});
    services::ServicesConfig config;
    config.dataDir = dataDir;
    config.analytics = analytics;
    config.mediation = mediation;
    // The server's values, stored by the fetch the analytics start-up makes.
    config.remoteConfig.serverValues = {
        {"hien_qc", true}, {"ads_interval", 0}, {"ads_local_show", 1}, {"show_collap_ad", false}};
    platform = std::make_unique<services::Services>(config);
    services::Services::SetCurrent(platform.get());
    // Stored directly so the values hold before any fetch. The switch, interval and level
    // threshold equal the server's, so a later fetch leaves them as they are; show_collap_ad
    // differs when the collapsible banner is asked for.
    engine::Store::SetInt("hien_qc", 1);
    Lumora::Keys::START_GAME.Set(1);
    // Level 2 lies above the ads_local_show of 1 and the interval is 0, so with START_GAME set an
    // interstitial for level 2 passes the pacing rules at once.
    Lumora::Data::SetLevel(2);
    engine::Store::SetInt("ads_interval", 0);
    engine::Store::SetInt("ads_local_show", 1);
    engine::Store::SetInt("show_collap_ad", collapsibleBanner ? 1 : 0);
    ads = MediationManager::Instance();
    ads->Init();
    // Covers the SDK start and one fill, with 0.1 s to spare for frame steps.
    runtime.RunFor(mediation.initSeconds + mediation.fillSeconds + 0.1);
  }
  // Reading drains the journal, so a second call returns just the events recorded since the first.
  std::vector<std::string> Attribution() { return Names(platform->journal().DrainAttribution()); }
  static bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  }
  services::SimulatedMediation& sim() { return *platform->simulatedMediation(); }

  MediationManager* ads = nullptr;
  std::string screen = "HOME";
  std::vector<std::string> notices;
  int hostToken = 0;
};

// The ad is still up after 1 s and gone 5 s later. RunFor keeps advancing although timeScale is 0,
// which is why the ad can finish while the game stands still.
TEST_F(AdUnitsTest, AnInterstitialPausesTheGameWhileItShowsAndAnswersWhenClosed) {
  StartAds();
  ASSERT_TRUE(MediationManager::IsInitialize());
  ASSERT_TRUE(Interstitials::Instance()->IsReady());
  auto& audio = runtime.Get<engine::AudioSystem>();
  std::vector<bool> calls;
  ads->ShowInterstitials(false, 2, [&calls](bool shown) { calls.push_back(shown); });
  runtime.RunFor(1.0);
  EXPECT_TRUE(MediationManager::IsShowingAds());
  EXPECT_EQ(runtime.time().timeScale, 0.0f);
  EXPECT_TRUE(audio.IsPausedAll());
  EXPECT_EQ(sim().ShowingUnit(), "sim-inter-android-0001");
  runtime.RunFor(5.0);
  EXPECT_EQ(calls, std::vector<bool>{true});
  EXPECT_FALSE(MediationManager::IsShowingAds());
  EXPECT_EQ(runtime.time().timeScale, 1.0f);
  EXPECT_FALSE(audio.IsPausedAll());
  const auto names = Attribution();
  for (const char* name : {"af_inters_api_called", "af_inters_ad_eligible", "af_inters_displayed",
                           "af_inters_displayed_1_times"})
    EXPECT_TRUE(Has(names, name)) << name;
  EXPECT_EQ(TS_Data::AFInterDisplayedTime(), 1);
  // Long enough for the 1 s fill of the next ad.
  runtime.RunFor(1.5);
  EXPECT_TRUE(Interstitials::Instance()->IsReady()) << "the unit reloads after every show";
}

// The rows share one clock, so their order matters. The first asks at 20 s of 30 with level 6,
// leaving the interval as the reason to refuse; the second waits 10 s more but asks with level 5,
// which is not above the threshold of 5. The third needs no further wait and passes both rules.
// The last comes about 3.5 s after that ad closed, with level 1, and is shown because it is a
// resume request.
TEST_F(AdUnitsTest, PacingRefusesByLevelAndByTheTimeSinceTheLastInterstitial) {
  StartAds();
  ads->ShowInterstitials(false, 2);
  runtime.RunFor(5.5);  // shown and closed: the clock restarts at 0
  ASSERT_FALSE(MediationManager::IsShowingAds());
  engine::Store::SetInt("ads_interval", 30);
  engine::Store::SetInt("ads_local_show", 5);
  runtime.RunFor(20.0);
  struct Case {
    const char* what;
    bool isResume;
    int targetLevel;
    double waitBefore;
    bool shows;
  };
  for (const Case& c : {Case{"20 s after the last: refused", false, 6, 0.0, false},
                        Case{"level 5 with ads_local_show 5: refused", false, 5, 10.0, false},
                        Case{"30 s after the last, level 6: shown", false, 6, 0.0, true},
                        Case{"resume ignores level and interval", true, 1, 2.0, true}}) {
    SCOPED_TRACE(c.what);
    runtime.RunFor(c.waitBefore);
    log.clear();
    std::vector<bool> calls;
    ads->ShowInterstitials(c.isResume, c.targetLevel, [&calls](bool shown) { calls.push_back(shown); });
    // Checked with no frame in between: the showing state is set, or the refusal given, within the
    // request itself.
    EXPECT_EQ(MediationManager::IsShowingAds(), c.shows);
    if (!c.shows) {
      EXPECT_EQ(calls, std::vector<bool>{false});
    } else {
      // Closing by hand delivers the answer during this call, so the test need not run the ad's
      // full length.
      sim().CloseShowingAd();
      EXPECT_EQ(calls, std::vector<bool>{true});
      runtime.RunFor(1.5);  // the next one loads
    }
  }
}

TEST_F(AdUnitsTest, TheThresholdLogSaysHowManySecondsAreLeft) {
  StartAds();
  ads->ShowInterstitials(false, 2);
  sim().CloseShowingAd();
  engine::Store::SetInt("ads_interval", 30);
  runtime.RunFor(20.0);
  // Drops the lines of the first request, so the one found below belongs to the refused one: 30 s
  // required less 20 s passed leaves 10.
  log.clear();
  ads->ShowInterstitials(false, 2);
  EXPECT_EQ(LogLines("====> Tessaro SDK: Interstitial threshold"),
            std::vector<std::string>{"====> Tessaro SDK: Interstitial threshold not reacherd 10 sec left"});
}

// The waits are 2, 4, 8, 16, 32, 64 and 64 s, so the delay doubles and then stays at 64. Adding
// the 1 s each failing fill takes gives the expected gaps of 3, 5, 9, 17, 33, 65 and 65.
TEST_F(AdUnitsTest, FailedLoadsRetryAfterDoublingDelaysUpToAMinuteAndASuccessStartsOver) {
  services::SimulatedMediationConfig mediation;
  mediation.failLoads = 1000;
  StartAds(mediation);
  runtime.RunFor(3 + 5 + 9 + 17 + 33 + 65 + 65 + 0.5);
  // Between two loads: the 1 s fill that failed, then the retry wait.
  const std::vector<double> expected = {3, 5, 9, 17, 33, 65, 65};
  for (const char* unit : {"sim-inter-android-0001", "sim-rewarded-android-0001"}) {
    SCOPED_TRACE(unit);
    const std::vector<double> times = sim().LoadRequestTimes(unit);
    // Seven gaps need eight requests: the first load made at the start and seven retries.
    ASSERT_EQ(times.size(), expected.size() + 1);
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(times[i + 1] - times[i], expected[i], 0.05) << i;
  }
  sim().config().failLoads = 0;
  // Outlasts the 64 s wait already running plus the 1 s fill, so the pending retry succeeds.
  runtime.RunFor(66.0);
  ASSERT_TRUE(Interstitials::Instance()->IsReady());
  const auto names = Attribution();
  // Eight failed loads came before, so a count of one shows that the event marks a successful load
  // and not an attempt.
  EXPECT_EQ(std::count(names.begin(), names.end(), "af_inters_api_called"), 1);
  // After a success the first failure waits 2 s again.
  sim().config().failLoads = 1;
  // Closing the ad starts the reload that is set to fail. It takes 1 s to fail and waits 2 s, so
  // the next request comes 3 s after it, inside the 4 s run.
  ads->ShowInterstitials(false, 2);
  sim().CloseShowingAd();
  runtime.RunFor(4.0);
  const std::vector<double> times = sim().LoadRequestTimes("sim-inter-android-0001");
  ASSERT_GE(times.size(), 2u);
  EXPECT_NEAR(times.back() - times[times.size() - 2], 3.0, 0.05);
}

// Starting from a stored count of 19, the show is the 20th and sends the numbered event; from 20
// it is the 21st and sends just the plain one. The stored count goes on rising either way.
TEST_F(AdUnitsTest, OnlyTheFirstTwentyInterstitialsOfADeviceSendANumberedEvent) {
  StartAds();
  for (int shown : {19, 20}) {
    SCOPED_TRACE(shown);
    TS_Data::SetAFInterDisplayedTime(shown);
    // Empties the journal so that events from the start or the previous row cannot satisfy the
    // checks.
    Attribution();
    ads->ShowInterstitials(false, 2);
    runtime.RunFrames(2);
    sim().CloseShowingAd();
    const auto names = Attribution();
    EXPECT_TRUE(Has(names, "af_inters_displayed"));
    EXPECT_EQ(Has(names, "af_inters_displayed_" + std::to_string(shown + 1) + "_times"), shown + 1 <= 20);
    EXPECT_EQ(TS_Data::AFInterDisplayedTime(), shown + 1);
    runtime.RunFor(1.5);
  }
}

// An early close never calls the callback, so a caller cannot rely on getting an answer, yet the
// pause is lifted in all three outcomes. A display failure answers false without the notice used
// when no ad is ready.
TEST_F(AdUnitsTest, ARewardedAdPaysOnlyWhenWatchedToTheEnd) {
  struct Case {
    const char* what;
    services::ShowOutcome outcome;
    std::vector<bool> calls;
  };
  for (const Case& c : {Case{"watched: earned", services::ShowOutcome::WATCHED, {true}},
                        Case{"closed early: no answer", services::ShowOutcome::CLOSED_EARLY, {}},
                        Case{"failed to display: false", services::ShowOutcome::DISPLAY_FAILED, {false}}}) {
    SCOPED_TRACE(c.what);
    // The rows share one started layer; starting again would install a second host and new
    // services under it.
    if (!ads) StartAds();
    sim().config().rewardedOutcome = c.outcome;
    std::vector<bool> calls;
    ads->ShowRewarded([&calls](bool earned) { calls.push_back(earned); });
    EXPECT_TRUE(MediationManager::IsShowingAds()) << "the game pauses from the request on";
    // Gives the ad time to end and the next one time to load, which the following row depends on.
    runtime.RunFor(7.0);
    EXPECT_EQ(calls, c.calls);
    EXPECT_FALSE(MediationManager::IsShowingAds());
    EXPECT_EQ(runtime.time().timeScale, 1.0f) << "play resumes";
  }
  EXPECT_TRUE(notices.empty());
}

TEST_F(AdUnitsTest, ARewardedRequestWithNoAdReadyTellsThePlayer) {
  services::SimulatedMediationConfig mediation;
  mediation.failLoads = 2;
  // StartAds returns about 0.1 s after the first fill failed, well inside the 2 s retry wait, so
  // no rewarded ad can be ready. The refusal and the notice both arrive within the request.
  StartAds(mediation);
  std::vector<bool> calls;
  ads->ShowRewarded([&calls](bool earned) { calls.push_back(earned); });
  EXPECT_EQ(calls, std::vector<bool>{false});
  EXPECT_EQ(notices, std::vector<std::string>{"No Ads Available!"});
  EXPECT_FALSE(MediationManager::IsShowingAds());
}

// IsShow reports the wish and IsVisible what is on screen. On HOME the wish is stored but nothing
// appears; after the move to WIN, ResumeMrec applies the stored wish.
TEST_F(AdUnitsTest, TheMrecWishMadeOnHomeShowsOnTheWinScreen) {
  StartAds();
  Mrec* mrec = ads->GetComponent<Mrec>();
  ads->ShowMrec(true);
  EXPECT_FALSE(mrec->IsVisible()) << "not on the home screen";
  EXPECT_TRUE(mrec->IsShow());
  screen = "WIN";
  ads->ResumeMrec();
  EXPECT_TRUE(mrec->IsVisible());
  ads->HideMrec(false);
  EXPECT_FALSE(mrec->IsVisible());
  ads->ResumeMrec();
  EXPECT_TRUE(mrec->IsVisible()) << "a hide that does not forget keeps the wish";
}

TEST_F(AdUnitsTest, TheMediationBannerStartsHiddenAndFollowsTheMasterSwitch) {
  StartAds();
  Banner* banner = ads->GetComponent<Banner>();
  ASSERT_TRUE(banner->IsStarted());
  EXPECT_FALSE(banner->IsVisible());
  EXPECT_EQ(sim().ExtraParameter("sim-banner-android-0001", "adaptive_banner"), "true");
  ads->ShowBanner(true);
  EXPECT_TRUE(banner->IsVisible());
  // Both directions of the switch are needed: ShowBanner(false) is ignored while it is off, and
  // the same call hides the banner once it is on again.
  engine::Store::SetInt("hien_qc", 0);
  ads->ShowBanner(false);
  EXPECT_TRUE(banner->IsVisible()) << "with the master switch off the banner is left alone";
  engine::Store::SetInt("hien_qc", 1);
  ads->ShowBanner(false);
  EXPECT_FALSE(banner->IsVisible());
}

TEST_F(AdUnitsTest, WithTheCollapsibleBannerChosenTheMediationBannerIsNotMade) {
  // The choice is stored before Init runs. The Banner component still exists on the layer's
  // object, but it is not started.
  StartAds({}, {}, true);
  EXPECT_FALSE(ads->GetComponent<Banner>()->IsStarted());
  EXPECT_EQ(LogLines("==> admob banner"), std::vector<std::string>{"==> admob banner set load"});
}

// The gate records each request as a pair of resume flag and level. The skip flag is cleared by
// the return it suppresses, so the row after it is asked again without any reset by the caller.
TEST_F(AdUnitsTest, AReturnFromTheBackgroundAsksForAResumeInterstitial) {
  StartAds();
  std::vector<std::pair<bool, int>> asked;
  ScreenHost::SetInterstitialGate(hostToken, [&asked](bool isResume, int level) { asked.emplace_back(isResume, level); });
  struct Case {
    const char* what;
    double secondsAway;  // frames running while the focus is away
    bool skip;
    bool resumeAds;
    size_t asks;
  };
  for (const Case& c : {Case{"background and back: asked", 0.0, false, true, 1},
                        Case{"a short overlay (frames keep running): not asked", 2.0, false, true, 0},
                        Case{"skip flag set: not asked", 0.0, true, true, 0},
                        Case{"the next return is eligible again", 0.0, false, true, 1},
                        Case{"resume_ads off: not asked", 0.0, false, false, 0}}) {
    SCOPED_TRACE(c.what);
    asked.clear();
    engine::Store::SetInt("resume_ads", c.resumeAds ? 1 : 0);
    MediationManager::IsSkipResumeAds = c.skip;
    runtime.SetApplicationFocus(false);
    // Zero seconds runs no frames while the focus is away, which counts as the background; 2 s of
    // running frames counts as an overlay.
    runtime.RunFor(c.secondsAway);
    runtime.SetApplicationFocus(true);
    // 0.4 s falls short of the 0.5 s wait and the further 0.2 s passes it, so the two checks lie
    // on either side of the moment of asking.
    runtime.RunFor(0.4);
    EXPECT_TRUE(asked.empty()) << "the rule waits 0.5 s";
    runtime.RunFor(0.2);
    ASSERT_EQ(asked.size(), c.asks);
    if (c.asks) {
      EXPECT_EQ(asked[0], std::make_pair(true, -1));
    }
    EXPECT_FALSE(MediationManager::IsSkipResumeAds);
  }
}

TEST_F(AdUnitsTest, ImpressionsPaidBeforeAnalyticsIsReadyAreLoggedOnceItIs) {
  services::SimulatedAnalyticsConfig analytics;
  // Long enough for both ads to be shown and paid before the analytics check answers; the last 15
  // s run goes past it.
  analytics.checkSeconds = 20.0;
  FirebaseManager::Instance();
  StartAds({}, analytics);
  ads->ShowInterstitials(false, 2);
  runtime.RunFrames(2);
  sim().CloseShowingAd();
  runtime.RunFor(1.5);
  sim().config().rewardedOutcome = services::ShowOutcome::WATCHED;
  ads->ShowRewarded({});
  runtime.RunFor(6.0);
  EXPECT_FALSE(Has(Names(platform->journal().DrainAnalytics()), "ad_impression"));
  runtime.RunFor(15.0);
  std::vector<std::string> formats;
  for (const auto& e : platform->journal().DrainAnalytics())
    if (e.name == "ad_impression") formats.push_back(e.fields["params"]["ad_format"].get<std::string>());
  // Order counts here: the held impressions are logged in the order in which they were paid.
  EXPECT_EQ(formats, (std::vector<std::string>{"INTER", "REWARDED"}));
  EXPECT_EQ(LogLines("==> Log ads revenue").size(), 2u);
  // The interstitial's unit id must not appear in any line of the log, whatever its prefix.
  for (const std::string& line : log) EXPECT_EQ(line.find("sim-inter-android-0001"), std::string::npos) << line;
}

}  // namespace
}  // namespace sdktest
