// What the screens get from the ad layer before it has started: the master switch decides,
// unstarted units answer nothing, the MREC wish is remembered, the debug no-ads switch grants
// rewards at once, and the layer's objects survive scene loads.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/Scene.h"
#include "game/core/StoreKeys.h"
#include "game/sdk/Mrec.h"
#include "game/sdk/ScreenHost.h"
#include "tests/game/sdk/SdkWorld.h"

using namespace TessaroSDK;

namespace sdktest {
namespace {

// Makes the ad layer without calling its Init, so the tests see how requests are answered while
// the units are unstarted. SetUp starts the services, installs a host that stands in for the
// screens, then fetches the MediationManager; the tests flip the stored ad switch and the debug
// flag, make requests and run frames so that a late answer is still counted. Answers are gathered
// in vectors, which tell no answer, one answer and repeated answers apart. The switch, the flag
// and the MREC wish persist between table rows, so row order matters where a row does not set them
// itself.
class AdRequestsTest : public SdkWorld {
 protected:
  // The base set-up has to run first: it installs the settings store and resets the singletons,
  // which would discard a manager fetched earlier.
  void SetUp() override {
    SdkWorld::SetUp();
    StartServices();
    // The notice callback captures this fixture, so the token is kept and TearDown removes the
    // host while the fixture still exists.
    hostToken = ScreenHost::Install({.showNotify = [this](std::string_view text) { notices.emplace_back(text); },
                                     .isResultScreen = [] { return true; },
                                     .currentScreenName = [] { return std::string("WIN"); }});
    ads = MediationManager::Instance();
  }
  void TearDown() override {
    ScreenHost::Remove(hostToken);
    SdkWorld::TearDown();
  }
  static void SetAdsSwitch(bool on) { engine::Store::SetInt("hien_qc", on ? 1 : 0); }

  /// What a rewarded request answered within a second of frames (nothing, true or false),
  /// and how often.
  struct Answer {
    std::vector<bool> calls;
  };
  Answer AskRewarded() {
    Answer a;
    ads->ShowRewarded([&a](bool earned) { a.calls.push_back(earned); });
    runtime.RunFor(1.0);
    return a;
  }

  MediationManager* ads = nullptr;
  std::vector<std::string> notices;
  int hostToken = 0;
};

// Each row sets both switches because the values of the row before persist. With the master switch
// off and the debug switch on the answer is {true} and no notice appears, so the debug switch is
// decided first.
TEST_F(AdRequestsTest, ARewardedRequestIsAnsweredByTheSwitchesUntilTheUnitStarts) {
  struct Case {
    const char* what;
    bool adsSwitch;
    bool hackAds;
    std::vector<bool> calls;
    size_t notices;
  };
  for (const Case& c : {Case{"switch on, unit not started: no answer", true, false, {}, 0},
                        Case{"switch off: false and the notice", false, false, {false}, 1},
                        Case{"no-ads debug switch: granted at once", true, true, {true}, 0},
                        Case{"no-ads debug switch wins over the master switch", false, true, {true}, 0}}) {
    SCOPED_TRACE(c.what);
    notices.clear();
    SetAdsSwitch(c.adsSwitch);
    Lumora::CONFIG::IS_HACK_ADS = c.hackAds;
    EXPECT_EQ(AskRewarded().calls, c.calls);
    // An assertion rather than an expectation, since notices[0] below must not be read from an
    // empty vector.
    ASSERT_EQ(notices.size(), c.notices);
    if (c.notices) {
      EXPECT_EQ(notices[0], "No Ads Available!");
    }
  }
  EXPECT_TRUE(platform->journal().DrainAttribution().empty()) << "an unstarted unit reports nothing";
}

// START_GAME at 0 answers false even with the debug switch on, so the never-played rule comes
// before that switch. Once it is 1, the unstarted unit leaves the callback uncalled with the debug
// switch off or on.
TEST_F(AdRequestsTest, NoInterstitialBeforeTheFirstLevelAndNoneFromAnUnstartedUnit) {
  struct Case {
    const char* what;
    int startGame;
    bool hackAds;
    bool isResume;
    std::vector<bool> calls;
  };
  for (const Case& c : {Case{"never played: false", 0, false, false, {false}},
                        Case{"never played, resume: false", 0, false, true, {false}},
                        Case{"never played, no-ads debug switch: still false", 0, true, false, {false}},
                        Case{"played, unit not started: no answer", 1, false, false, {}},
                        Case{"played, no-ads debug switch: no answer", 1, true, true, {}}}) {
    SCOPED_TRACE(c.what);
    Lumora::Keys::START_GAME.Set(c.startGame);
    Lumora::CONFIG::IS_HACK_ADS = c.hackAds;
    std::vector<bool> calls;
    ads->ShowInterstitials(c.isResume, 5, [&calls](bool shown) { calls.push_back(shown); });
    runtime.RunFor(1.0);
    EXPECT_EQ(calls, c.calls);
  }
  // Back at 0 the request takes the path that answers false, as in the first rows, so this call
  // reaches the point where a missing callback matters.
  Lumora::Keys::START_GAME.Set(0);
  ads->ShowInterstitials(false, -1);  // no callback given: nothing to call
  EXPECT_FALSE(MediationManager::IsShowingAds());
  EXPECT_EQ(runtime.time().timeScale, 1.0f) << "no ad paused the game";
}

// The steps form one sequence on the same manager, each starting from the wish the step before
// left. After the first show the wish is true, HideMrec(false) and ResumeMrec leave it true, and
// HideMrec(true) clears it; reordering the rows changes the expected values.
TEST_F(AdRequestsTest, TheMrecWishIsKeptByShowAndForgottenOnlyByACachedHide) {
  Mrec* mrec = ads->GetComponent<Mrec>();
  ASSERT_NE(mrec, nullptr) << "the units live on the ad layer's object";
  struct Step {
    const char* what;
    bool adsSwitch;
    // A plain function pointer is enough because the lambdas capture nothing and receive the
    // manager as an argument.
    void (*act)(MediationManager&);
    bool wish;
  };
  const Step steps[] = {
      {"show", true, [](MediationManager& m) { m.ShowMrec(true); }, true},
      {"hide without forgetting", true, [](MediationManager& m) { m.HideMrec(false); }, true},
      {"resume", true, [](MediationManager& m) { m.ResumeMrec(); }, true},
      {"hide and forget", true, [](MediationManager& m) { m.HideMrec(true); }, false},
      {"show with the switch off does nothing", false, [](MediationManager& m) { m.ShowMrec(true); }, false},
      {"show again", true, [](MediationManager& m) { m.ShowMrec(true); }, true},
      {"a cached hide works with the switch off", false, [](MediationManager& m) { m.HideMrec(true); }, false},
      {"resume with the switch off keeps the wish", false, [](MediationManager& m) { m.ResumeMrec(); }, false},
      {"a show request to hide is a wish too", true, [](MediationManager& m) { m.ShowMrec(false); }, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    SetAdsSwitch(s.adsSwitch);
    s.act(*ads);
    runtime.RunFrames(1);
    EXPECT_EQ(mrec->IsShow(), s.wish);
  }
  ads->ShowBanner(true);
  ads->ShowBanner(false);
  EXPECT_TRUE(notices.empty());
}

TEST_F(AdRequestsTest, TheCollapsibleBannerLoadsNothingBeforeItIsAllowed) {
  AdMobBanner* banner = AdMobBanner::Instance();
  for (int i = 0; i < 3; ++i) {
    banner->ReloadBanner();
    runtime.RunFor(1.0);
  }
  // The whole list is compared, so three reloads must give exactly three such lines and no other
  // line with this prefix.
  EXPECT_EQ(LogLines("==> admob banner"), std::vector<std::string>(3, "==> admob banner reload"));
  EXPECT_TRUE(LogLines("collapsible banner").empty()) << "no load was attempted";
}

TEST_F(AdRequestsTest, TheAdLayerSurvivesSceneLoadsWithItsWishes) {
  runtime.scenes().SetDefaultBuilder([](engine::Scene&, std::string&) { return true; });
  SetAdsSwitch(true);
  ads->ShowMrec(true);
  MediationManager::IsSkipResumeAds = true;
  // The reference can be tested after the load to see whether the object still exists, which the
  // raw pointer in the fixture cannot show.
  engine::Ref<MediationManager> before = ads;
  engine::SceneManager::LoadScene("GamePlay");
  runtime.RunFrames(2);
  ASSERT_TRUE(before);
  EXPECT_EQ(MediationManager::Instance(), before.Get());
  EXPECT_TRUE(before->GetComponent<Mrec>()->IsShow());
  EXPECT_TRUE(MediationManager::IsSkipResumeAds);
  EXPECT_EQ(engine::FindObjectsOfType<MediationManager>(true).size(), 1u);
}

}  // namespace
}  // namespace sdktest
