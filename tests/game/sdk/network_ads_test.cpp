// The ad network's ads on the simulated network: the app-open ad at the end of the boot
// screen (first launch, late arrival, expiry, the master and app-open switches), the
// collapsible banner's reload wait, and native ads by slot and by view.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/LoadingScreen.h"
#include "game/sdk/AdmobNative.h"
#include "game/sdk/AppOpenAdManager.h"
#include "game/sdk/CheckQC.h"
#include "game/sdk/NativeAdView.h"
#include "game/sdk/UMPManager.h"
#include "tests/game/sdk/SdkWorld.h"

using namespace TessaroSDK;

namespace sdktest {
namespace {

// The tests here run the ad components against a simulated network and check its load and show
// counters, the log and the game state that ads touch, such as time scale, paused audio and the
// boot screen flag. Boot sets up the services and stored launch state first and then adds the
// components in chain order, so frames alone carry the start-up to its decision. The app-open
// tests share this fixture and its hand-driven clock for ad age, which running frames does not
// move. The banner and native tests build on SdkWorld directly and call their components
// themselves.
class NetworkAdsTest : public SdkWorld {
 protected:
  void SetUp() override {
    SdkWorld::SetUp();
    // The singleton outlives a test, so it is reset to keep an instance from an earlier test out
    // of this one.
    Lumora::TS_Singleton<AdmobNative>::Reset();
    clock = AppOpenAdManager::Clock::time_point{} + std::chrono::hours(1000);
    // The replacement reads the fixture's own clock through this, so ad age changes only when a
    // test adds hours to it.
    AppOpenAdManager::now = [this] { return clock; };
  }
  void TearDown() override {
    // The installed function points into this fixture and must be replaced before the fixture is
    // destroyed.
    AppOpenAdManager::now = [] { return AppOpenAdManager::Clock::now(); };
    Lumora::LoadingScreen::isLoading = false;
    MediationManager::ToggleIsShowingAds(false);
    FirebaseManager::OnRemoteConfigFetched.Clear();
    SdkWorld::TearDown();
  }
  /// The boot scene's SDK object with the whole chain, the boot screen up; `newUser` false is
  /// a second launch (the start-up decision was taken on an earlier one).
  void Boot(const nlohmann::json& simulation, bool newUser) {
    services::ServicesConfig config;
    config.dataDir = dataDir;
    // The analytics service answers its check a moment later, as on a phone.
    config.analytics.checkSeconds = 0.1;
    platform = std::make_unique<services::Services>(config);
    // Apply returns an empty string on success and an error text otherwise.
    ASSERT_EQ(platform->Apply(simulation), "");
    services::Services::SetCurrent(platform.get());
    // A first launch is the absence of the key, so it is written only for a later launch.
    if (!newUser) engine::Store::SetInt("IS_NEW_USER", 0);
    // The flag goes up before the components exist, so finding it down later means that something
    // released it.
    Lumora::LoadingScreen::isLoading = true;
    engine::GameObject* sdk = engine::GameObject::Create("SDK");
    sdk->AddComponent<FirebaseManager>();
    sdk->AddComponent<MediationManager>();
    sdk->AddComponent<UMPManager>();
    sdk->AddComponent<CheckQC>();
    aoa = sdk->AddComponent<AppOpenAdManager>();
    sdk->AddComponent<AdmobNative>();
  }
  // The whole line must match, which is why the expected app-open lines keep their leading space.
  bool LogHas(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
  services::SimulatedAdNetwork& network() { return *platform->simulatedAdNetwork(); }

  AppOpenAdManager* aoa = nullptr;
  AppOpenAdManager::Clock::time_point clock;
};

// One launch: whether it is the first, what the server changes from the base values, and whether
// an app-open ad must appear.
struct DecisionCase {
  const char* name;
  bool newUser;
  const char* remote;  // the server's values over {hien_qc, show_open_ads: on; first_open: off}
  bool adShown;
};

class AppOpenDecisionTest : public NetworkAdsTest, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(AppOpenDecisionTest, TheStartUpDecisionShowsAnAppOpenAdOnlyWhereTheSwitchesAllowIt) {
  const DecisionCase& c = GetParam();
  nlohmann::json server = {{"hien_qc", true}, {"show_open_ads", true}, {"show_open_ads_first_open", false}};
  // The update replaces only the keys a case names, so {"hien_qc": false} still leaves
  // show_open_ads on.
  server.update(nlohmann::json::parse(c.remote));
  // An ad stays up for 4 s. It is therefore still showing at the 2.5 s check, and the further 4 s
  // run is enough to see it close.
  Boot({{"remote_values", server}, {"app_open_seconds", 4.0}}, c.newUser);
  runtime.RunFor(2.5);
  EXPECT_EQ(network().AppOpenShownCount(), c.adShown ? 1 : 0);
  if (c.adShown) {
    EXPECT_TRUE(network().IsAppOpenShowing());
    EXPECT_EQ(runtime.time().timeScale, 0.0f) << "the game waits under the ad";
    EXPECT_TRUE(runtime.Get<engine::AudioSystem>().IsPausedAll());
    EXPECT_TRUE(MediationManager::IsSkipResumeAds) << "opening it suppresses the resume interstitial";
    runtime.RunFor(4.0);
    EXPECT_TRUE(LogHas(" AOA: App open ad full screen content closed."));
    EXPECT_EQ(runtime.time().timeScale, 1.0f);
    // The flag stays set after the ad has closed and time runs again.
    EXPECT_TRUE(MediationManager::IsSkipResumeAds);
  }
  EXPECT_FALSE(Lumora::LoadingScreen::isLoading) << "every path releases the boot screen";
  EXPECT_EQ(aoa->checkAOACompleted, c.adShown) << "the app-open step ran only where an ad was wanted";
  // The default of 1 stands for a missing key, so reading 0 proves that the start-up stored the
  // value, on a first launch too.
  EXPECT_EQ(engine::Store::GetInt("IS_NEW_USER", 1), 0);
}

// FirstLaunchFirstOpenOff and SecondLaunch have the same server values and differ only in the
// launch, which shows that show_open_ads_first_open holds back the ad on a first launch only. The
// last argument names each test after its case, so the names must be unique and valid in a test
// name.
INSTANTIATE_TEST_SUITE_P(Launches, AppOpenDecisionTest,
                         ::testing::Values(DecisionCase{"FirstLaunchFirstOpenOff", true, "{}", false},
                                           DecisionCase{"FirstLaunchFirstOpenOn", true,
                                                        R"({"show_open_ads_first_open": true})", true},
                                           DecisionCase{"SecondLaunch", false, "{}", true},
                                           DecisionCase{"AppOpenAdsOff", false, R"({"show_open_ads": false})", false},
                                           DecisionCase{"MasterSwitchOff", false, R"({"hien_qc": false})", false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(NetworkAdsTest, AnAppOpenAdThatArrivesAfterTheBootScreenWentIsNeverShown) {
  // The ad takes 5 s to arrive. It is requested within the first 1.5 s and so is there by 6.5 s,
  // after the boot screen has gone.
  Boot({{"app_open_fill_seconds", 5.0}}, false);
  runtime.RunFor(1.5);
  ASSERT_EQ(network().AppOpenLoadCount(), 1);
  // The boot screen's own bar runs out before the ad is there.
  Lumora::LoadingScreen::isLoading = false;
  runtime.RunFor(5.0);
  // Both lines are needed: the first shows that the ad did arrive and was about to be shown, the
  // second that the missing boot screen stopped it.
  EXPECT_TRUE(LogHas(" AOA: Showing app open ad."));
  EXPECT_TRUE(LogHas(" AOA: Loading done, cancel AOA"));
  EXPECT_EQ(network().AppOpenShownCount(), 0);
  EXPECT_FALSE(network().IsAppOpenShowing());
  EXPECT_TRUE(aoa->checkAOACompleted);
  EXPECT_EQ(runtime.time().timeScale, 1.0f);

  // Kept, it would still be offered within its 4 hours; after them a fresh one is loaded.
  clock += std::chrono::hours(3);
  EXPECT_TRUE(aoa->IsAdAvailable());
  // The ad is now 5 hours old, past its limit of 4, so the show request below loads a second ad in
  // place of showing the first.
  clock += std::chrono::hours(2);
  EXPECT_FALSE(aoa->IsAdTimeValid());
  aoa->ShowAppOpenAd();
  EXPECT_EQ(network().AppOpenLoadCount(), 2);
}

class AppOpenFailureTest : public NetworkAdsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AppOpenFailureTest, LoadAndDisplayFailuresReleaseTheBootScreen) {
  Boot(nlohmann::json::parse(GetParam()), false);
  runtime.RunFor(3.0);
  EXPECT_EQ(network().AppOpenShownCount(), 0);
  EXPECT_FALSE(Lumora::LoadingScreen::isLoading);
  EXPECT_EQ(runtime.time().timeScale, 1.0f);
}

// Three different ways to fail: the first load fails, the ad loads but cannot be displayed, and
// the device is offline. Each must leave the boot screen released and time running.
INSTANTIATE_TEST_SUITE_P(Failures, AppOpenFailureTest,
                         ::testing::Values(R"({"app_open_fail_loads": 1})", R"({"app_open_display_fails": true})",
                                           R"({"online": false})"));

class SecondNetworkTest : public NetworkAdsTest, public ::testing::WithParamInterface<int> {};

TEST_P(SecondNetworkTest, WithoutAnAppOpenAdTheNetworkStartsOnlyForTheSecondNetwork) {
  const int mrecAdmob = GetParam();
  StartServices();
  // The stored value is the only difference between the two runs, and is set before the components
  // are created.
  engine::Store::SetInt("is_mrec_admob", mrecAdmob);
  engine::GameObject* sdk = engine::GameObject::Create("SDK");
  aoa = sdk->AddComponent<AppOpenAdManager>();
  sdk->AddComponent<AdmobNative>();
  // Init(false) is called directly, without the boot chain, to take the path on which no app-open
  // ad is wanted.
  aoa->Init(false);
  runtime.RunFor(3.0);
  EXPECT_EQ(platform->simulatedAdNetwork()->IsInitialized(), mrecAdmob > 0);
  // Comparing two conditions covers both parameters: with 1 there must be native loads, with 0
  // there must be none.
  EXPECT_EQ(platform->simulatedAdNetwork()->NativeLoadCount() > 0, mrecAdmob > 0)
      << "native ads load only once the network is up";
  EXPECT_EQ(platform->simulatedAdNetwork()->AppOpenLoadCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(IsMrecAdmob, SecondNetworkTest, ::testing::Values(0, 1));

class CollapsibleBannerTest : public SdkWorld {
 protected:
  void SetUp() override {
    SdkWorld::SetUp();
    StartServices();
    // Reloads closer together than 30 s are to be ignored.
    engine::Store::SetInt("time_reload_collap_ad", 30);
    banner = AdMobBanner::Instance();
  }
  // Counts the loads of the newest banner view. Before the first load there may be no view at all,
  // and back() must not be called on an empty list, so that case counts as 0.
  int Loads() {
    const auto views = platform->simulatedAdNetwork()->Banners();
    return views.empty() ? 0 : views.back()->loads;
  }
  AdMobBanner* banner = nullptr;
};

TEST_F(CollapsibleBannerTest, ReloadsWaitTheirIntervalAndNothingLoadsBeforeSetLoad) {
  banner->ReloadBanner();
  runtime.RunFor(1.0);
  EXPECT_EQ(Loads(), 0) << "not allowed yet";
  banner->SetLoad();
  EXPECT_EQ(Loads(), 0) << "SetLoad only allows; the next reload loads";
  banner->ReloadBanner();
  runtime.RunFor(1.0);
  banner->ReloadBanner();
  EXPECT_EQ(Loads(), 1) << "a second reload 1 s later is ignored";
  // The first load was 1 s before the ignored reload, so this run brings the distance to 31 s,
  // over the 30 s interval.
  runtime.RunFor(30.0);
  banner->ReloadBanner();
  EXPECT_EQ(Loads(), 2) << "31 s after the first it loads again";
  runtime.RunFor(1.0);
  EXPECT_TRUE(banner->IsShowing());
  const auto* state = platform->simulatedAdNetwork()->VisibleBanner();
  ASSERT_NE(state, nullptr);
  // The lookup with at() throws when the key is missing, so a request without it fails here.
  EXPECT_EQ(state->lastRequest.extras.at("collapsible"), "bottom");
  EXPECT_FALSE(state->lastRequest.extras.contains("collapsible_request_id")) << "isAuto sends no request id";
  EXPECT_EQ(platform->simulatedAdNetwork()->Banners().size(), 1u) << "each load reuses the view";
}

TEST_F(CollapsibleBannerTest, APaidImpressionIsReportedInUnitsAndWaitsForTheAnalyticsService) {
  // The analytics service cannot start on this device: the impression waits 2 s, then 4 s ...
  StartServices({.dependencies = services::DependencyStatus::UNAVAILABLE_MISSING});
  engine::GameObject::Create("Firebase")->AddComponent<FirebaseManager>();
  // The instance is fetched again because the services from SetUp have just been replaced.
  banner = AdMobBanner::Instance();
  engine::Store::SetInt("hien_qc", 0);  // the master switch does not touch this banner
  banner->SetLoad();
  banner->ReloadBanner();
  runtime.RunFor(1.0);
  EXPECT_TRUE(std::find(log.begin(), log.end(), "Banner view paid 1500 USD.") != log.end());
  // The impression comes within the first second and finds analytics not ready once.
  EXPECT_EQ(LogLines("collapsible_banner: Firebase Not ready!").size(), 1u);
  const auto revenue = platform->journal().DrainAttribution();
  ASSERT_EQ(revenue.size(), 1u);
  // The paid value is in millionths of the currency unit: 1500 / 1,000,000 = 0.0015. It is
  // reported as text, and without waiting for analytics, unlike the analytics event for the same
  // impression.
  EXPECT_EQ(revenue[0].fields["values"]["value"], "0.0015");
  EXPECT_EQ(revenue[0].fields["values"]["ad_type"], "AdMob Banner Ads");
  // At 3.5 s in all, the retry after 2 s has happened, but the next one, 4 s after that, has not,
  // so exactly two lines are expected.
  runtime.RunFor(2.5);
  EXPECT_EQ(LogLines("collapsible_banner: Firebase Not ready!").size(), 2u) << "retried after 2 s, again in 4 s";
}

class NativeAdsTest : public SdkWorld {
 protected:
  void SetUp() override {
    SdkWorld::SetUp();
    Lumora::TS_Singleton<AdmobNative>::Reset();
    StartServices();
    // Both switches are on by default here, so a test that wants native ads off has to turn one
    // off itself.
    engine::Store::SetInt("hien_qc", 1);
    engine::Store::SetInt("show_native", 1);
    native = AdmobNative::Instance();
  }
  /// A view of `slot` with a headline and a call-to-action field.
  UINativeAdView* View(int slot, const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    engine::GameObject* root = engine::GameObject::Create("Root");
    root->transform()->SetParent(go->transform(), false);
    engine::GameObject* headline = engine::GameObject::Create("Headline");
    headline->transform()->SetParent(root->transform(), false);
    headline->AddComponent<engine::Text>();
    auto* field = headline->AddComponent<Advertiser_DisplayField>();
    auto* view = go->AddComponent<UINativeAdView>();
    view->root = root;
    view->displayFields = {field};
    view->indexNative = slot;
    // The root starts hidden, so finding it active later shows that the view turned it on when its
    // ad loaded.
    root->SetActive(false);
    return view;
  }
  AdmobNative* native = nullptr;
};

TEST_F(NativeAdsTest, ViewsOfOneSlotShareAnAdAndViewsOfTheirOwnGetSeparateLoaders) {
  // Slot 0 is listed before Init, while the views with index -1 belong to no listed slot and each
  // bring a loader of their own.
  native->lstIndex = {0};
  native->Init();
  UINativeAdView* a = View(0, "SlotA");
  UINativeAdView* b = View(0, "SlotB");
  UINativeAdView* c = View(-1, "OwnC");
  UINativeAdView* d = View(-1, "OwnD");
  runtime.RunFor(2.0);
  EXPECT_EQ(platform->simulatedAdNetwork()->NativeLoadCount(), 3) << "one for slot 0, one per view of its own";
  // Asserted, because the checks below read through the ad pointers.
  ASSERT_TRUE(a->nativeAdLoaded && b->nativeAdLoaded && c->nativeAdLoaded && d->nativeAdLoaded);
  EXPECT_EQ(a->nativeAd, b->nativeAd);
  EXPECT_NE(c->nativeAd, d->nativeAd);
  EXPECT_NE(a->nativeAd, c->nativeAd);
  EXPECT_TRUE(a->root->activeSelf());
  // The headline is the root's only child, so index 0 finds the text that the display field fills.
  const auto* text = a->root->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>();
  EXPECT_EQ(text->text, a->nativeAd->GetHeadlineText());
}

TEST_F(NativeAdsTest, TheMasterSwitchOffDeactivatesTheViewWhateverShowNativeSays) {
  native->Init();
  // The switch goes off before the view is created; show_native stays at 1 from SetUp, so only the
  // master switch can explain the result.
  engine::Store::SetInt("hien_qc", 0);
  UINativeAdView* view = View(0, "Slot");
  // No frame has run yet, so the view must deactivate itself while it is being created.
  EXPECT_FALSE(view->gameObject()->activeSelf());
  runtime.RunFor(2.0);
  EXPECT_FALSE(view->nativeAdLoaded);
}

TEST_F(NativeAdsTest, AnEmptyHeadlineShowsGoogleAdsAndAnImpressionBeforeAnalyticsIsLoggedLaterUnderItsOwnName) {
  // The ad comes with text; an empty one is what the field must cover.
  struct Empty final : services::NativeAd {
    std::string GetHeadlineText() const override { return ""; }
    std::string GetCallToActionText() const override { return ""; }
    std::string GetIconTexture() const override { return ""; }
    std::vector<std::string> GetImageTextures() const override { return {}; }
    Size GetImageSize(size_t) const override { return {}; }
    bool RegisterHeadlineTextView(engine::GameObject*) override { return true; }
    bool RegisterAdvertiserTextView(engine::GameObject*) override { return true; }
    bool RegisterCallToActionView(engine::GameObject*) override { return true; }
    bool RegisterIconImageView(engine::GameObject*) override { return true; }
    size_t RegisterImageViews(const std::vector<engine::GameObject*>&) override { return 0; }
    void PerformClick(engine::GameObject*) override {}
  } empty;
  engine::GameObject* go = engine::GameObject::Create("Cta");
  auto* text = go->AddComponent<engine::Text>();
  // The field is updated directly, which tests its fallback text apart from any loading.
  go->AddComponent<Button_DisplayFied>()->OnUpdate(empty);
  EXPECT_EQ(text->text, "Google Ads");

  // The check takes 1 s, so after a single frame the impression below is logged while analytics is
  // still unready.
  StartServices({.checkSeconds = 1.0});
  engine::GameObject::Create("Firebase")->AddComponent<FirebaseManager>();
  runtime.RunFrames(1);
  native->LogNativeAdImpression({1500, "USD"});
  EXPECT_TRUE(platform->journal().DrainAnalytics().empty()) << "the analytics service is not ready";
  // Long enough for the check to finish and the waiting impression to be sent.
  runtime.RunFor(2.5);
  std::vector<std::string> names = Names(platform->journal().DrainAnalytics());
  EXPECT_TRUE(std::find(names.begin(), names.end(), "native_ad_impression") != names.end());
  // The generic name must be absent, since the native impression goes out under its own.
  EXPECT_TRUE(std::find(names.begin(), names.end(), "ad_impression") == names.end());
}

}  // namespace
}  // namespace sdktest
