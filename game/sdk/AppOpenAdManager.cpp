/*
 * Loads an app-open ad, shows it over the boot screen and sees that the game scene opens
 * afterwards. Control runs from Init through the network start and LoadAppOpenAd to OnAdLoaded,
 * which either shows the ad or releases the boot screen; once an ad is shown, the handlers set in
 * Subscribe take over. LoadingScreen::isLoading is the state shared with the boot screen: an ad is
 * shown only while it is true. Network callbacks reach the manager through a Ref and check it,
 * since the manager may be gone by then.
 */
#include "game/sdk/AppOpenAdManager.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/LoadingScreen.h"
#include "game/sdk/AdmobNative.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/NetworkImpression.h"
#include "game/sdk/SdkSettings.h"
#include "game/sdk/remote/TS_Data.h"
#include "game/sdk/remote/TS_Utils.h"
#include "platform/services/Services.h"

namespace TessaroSDK {

LUMORA_COMPONENT(TessaroSDK::AppOpenAdManager, AppOpenAdManager) {
  t.Field("_testUnitId", &AppOpenAdManager::_testUnitId);
  t.Field("AndroidUnitID", &AppOpenAdManager::AndroidUnitID);
  t.Field("IOSUnitID", &AppOpenAdManager::IOSUnitID);
}

namespace {
services::AdNetworkClient& Network() { return services::Services::Current().adNetwork(); }
}  // namespace

void AppOpenAdManager::Awake() {
  Singleton::Awake();
  // Set before any load is requested, because the ad callbacks change component state and open
  // scenes.
  Network().SetRaiseEventsOnMainThread(true);
  if (!gameObject()->ParentObject()) engine::DontDestroyOnLoad(gameObject());
  checkAOACompleted = false;
  SdkSettings::FillEmpty({{"APP_OPEN_TEST_ID", &_testUnitId},
                          {"APP_OPEN_ANDROID_ID", &AndroidUnitID},
                          {"APP_OPEN_IOS_ID", &IOSUnitID}});
}

// Read when a load finishes: an ad that arrives while the game is in the background is not shown,
// and the boot screen is released instead.
void AppOpenAdManager::OnApplicationFocus(bool hasFocus) { _isForeground = hasFocus; }

// _expireTime starts at the clock's epoch, so this is false until a first ad has loaded. The limit
// itself is excluded: an ad loaded at 10:00 is valid up to, but not at, 14:00.
bool AppOpenAdManager::IsAdTimeValid() const { return now() < _expireTime; }

bool AppOpenAdManager::IsAdAvailable() const { return _appOpenAd && _appOpenAd->CanShowAd() && IsAdTimeValid(); }

void AppOpenAdManager::Init(bool isLoadAOA) {
  // The game runs on Android, or on a desktop standing in for it.
  _isAndroid = true;
  TS_Utils::Log(" AOA: Initializing");
  // With no app-open ad wanted and "is_mrec_admob" at 0 or less, neither the network nor the
  // native ads start.
  if (TS_Data::GetIntData("is_mrec_admob") <= 0 && !isLoadAOA) return;
  // Set when the start is requested, not when the network reports that it is up.
  networkStarted_ = true;
  engine::Ref<AppOpenAdManager> self = this;
  Network().Initialize([self, isLoadAOA] {
    AppOpenAdManager* manager = self.Get();
    if (!manager) return;
    engine::Log::Line(" AOA: MobileAds SDK is initialized");
    if (isLoadAOA) manager->LoadAppOpenAd();
    // Runs with or without an app-open ad; AdmobNative::Init ignores repeated calls, so a second
    // network start does not load the slots again.
    if (AdmobNative* native = AdmobNative::Instance()) native->Init();
  });
}

void AppOpenAdManager::LoadAppOpenAd() {
  // The old ad is dropped before the new request, so IsAdAvailable is false for as long as the
  // load takes, and stays false if it fails.
  if (_appOpenAd) {
    _appOpenAd->Destroy();
    _appOpenAd.reset();
  }
  engine::Log::Line(" AOA: Loading the app open ad.");
  const std::string& platformUnit = _isAndroid ? AndroidUnitID : IOSUnitID;
  // An empty platform unit falls back to the test unit; there is no separate test switch here as
  // there is for native ads.
  const std::string& unit = platformUnit.empty() ? _testUnitId : platformUnit;
  engine::Ref<AppOpenAdManager> self = this;
  Network().LoadAppOpenAd(unit, {}, [self](std::shared_ptr<services::AppOpenAd> ad, std::string error) {
    if (AppOpenAdManager* manager = self.Get()) manager->OnAdLoaded(std::move(ad), error);
  });
}

void AppOpenAdManager::OnAdLoaded(std::shared_ptr<services::AppOpenAd> ad, const std::string& error) {
  // A missing ad or a non-empty error text counts as a failure. The boot screen is released here
  // because no ad event will follow to do it.
  if (!ad || !error.empty()) {
    engine::Log::Line("AOA: app open ad failed to load an ad with error : " + error);
    ReleaseBootScreen();
    return;
  }
  engine::Log::Warning("!===> AOA: App open ad loaded with response : " + ad->GetResponseInfo().ToString());
  // Must be set before the IsAdAvailable check below, which would otherwise compare against the
  // previous ad's expiry or the epoch.
  _expireTime = now() + kAdLifetime;
  _appOpenAd = std::move(ad);
  // The handlers are in place before the ad can be shown, so the opened and closed events are not
  // missed.
  Subscribe(*_appOpenAd);
  // _isDisplayed is never set back to false, so after one ad has opened, a later one is kept but
  // not shown from here.
  if (_isForeground && !_isDisplayed && IsAdAvailable()) ShowAppOpenAd();
  else ReleaseBootScreen();
}

void AppOpenAdManager::ShowAppOpenAd() {
  if (!TS_Data::GetBoolData("show_open_ads")) {
    ReleaseBootScreen();
    return;
  }
  if (IsAdAvailable() && IsAdTimeValid()) {
    engine::Log::Line(" AOA: Showing app open ad.");
    if (Lumora::LoadingScreen::isLoading) {
      _appOpenAd->Show();
    } else {
      // The boot screen is gone: an ad now would cover the game, so it is never shown.
      engine::Log::Line(" AOA: Loading done, cancel AOA");
      // isLoading is already false here, so there is no boot screen to release; only the step is
      // marked as over.
      checkAOACompleted = true;
    }
    return;
  }
  // Reached when no ad can be shown. Within the validity time this only warns; past it, or before
  // any ad has loaded, a new load starts, and OnAdLoaded decides whether to show the result.
  if (IsAdTimeValid()) engine::Log::Warning("!===> AOA: App open ad is not ready yet.");
  else LoadAppOpenAd();
}

// The handlers check the manager before touching its members, but the pause, the loading flag and
// the scene opening are global and are handled even when the manager is gone.
void AppOpenAdManager::Subscribe(services::AppOpenAd& ad) {
  engine::Ref<AppOpenAdManager> self = this;
  ad.events.onPaid = [self](const services::AdValue& value) {
    if (AppOpenAdManager* manager = self.Get()) manager->LogAdImpression(value);
    engine::Log::Warning("!===> AOA: App open ad paid " + std::to_string(value.valueMicros) + " " +
                         value.currencyCode + ".");
  };
  ad.events.onImpressionRecorded = [] { engine::Log::Line(" AOA: App open ad recorded an impression."); };
  ad.events.onClicked = [] { engine::Log::Line(" AOA: App open ad was clicked."); };
  ad.events.onOpened = [self] {
    engine::Log::Line(" AOA: App open ad full screen content opened.");
    if (AppOpenAdManager* manager = self.Get()) manager->_isDisplayed = true;
    MediationManager::IsSkipResumeAds = true;
    // With the flag cleared, ReleaseBootScreen no longer opens the scene, so the game scene waits
    // for onClosed.
    Lumora::LoadingScreen::isLoading = false;
    // Paused like under any full-screen ad: the boot bar's finish and the sounds wait.
    MediationManager::ToggleIsShowingAds(true);
  };
  ad.events.onClosed = [self] {
    engine::Log::Line(" AOA: App open ad full screen content closed.");
    if (AppOpenAdManager* manager = self.Get()) manager->checkAOACompleted = true;
    MediationManager::IsSkipResumeAds = true;
    Lumora::LoadingScreen::isLoading = false;
    MediationManager::ToggleIsShowingAds(false);
    // Called directly, since ReleaseBootScreen would return early: onOpened has already cleared
    // isLoading.
    OpenMainScene();
  };
  ad.events.onFailedToOpen = [self](const std::string& error) {
    engine::Log::Warning("!===> AOA: App open ad failed to open full screen content with error : " + error);
    AppOpenAdManager* manager = self.Get();
    if (manager) {
      // Drops the ad that failed and asks for another. One that arrives after isLoading is cleared
      // below is not displayed, because ShowAppOpenAd then cancels it.
      manager->LoadAppOpenAd();
      manager->checkAOACompleted = true;
    }
    Lumora::LoadingScreen::isLoading = false;
    MediationManager::ToggleIsShowingAds(false);
    OpenMainScene();
  };
}

void AppOpenAdManager::LogAdImpression(const services::AdValue& adValue) {
  const double value = static_cast<double>(adValue.valueMicros) / 1000000.0;
  // If the ad has been dropped by the time the payment is reported, the source name and identifier
  // come from a default response and the revenue is still sent.
  const services::AdResponseInfo response = _appOpenAd ? _appOpenAd->GetResponseInfo() : services::AdResponseInfo{};
  engine::Log::Line(" AOA: Impression Data Value {value.GetType()} {value}");
  SendImpression(*this,
                 {{"ad_platform", std::string("Admob")},
                  {"ad_source", response.adSourceName},
                  {"ad_unit_name", response.adSourceId},
                  {"ad_format", std::string("Open Ads")},
                  {"value", value},
                  {"currency", adValue.currencyCode}},
                 {.ready = " AOA: Firebase ready! SendAOA impression",
                  .notReady = " AOA: Firebase Not ready! resend AOA impression after {delay} seconds"});
  services::AdRevenue revenue{response.adSourceName, services::MediationNetwork::GOOGLE_ADMOB, value,
                              adValue.currencyCode,
                              {{"ad_platform", "Admob"},
                               {"ad_source", response.adSourceName},
                               {"ad_unit_name", response.adSourceId},
                               {"ad_format", "Open Ads"},
                               {"value", ValueText(value)},
                               {"currency", adValue.currencyCode},
                               {"ad_type", "Open Ads"}}};
  services::Services::Current().attribution().LogAdRevenue(revenue);
  engine::Log::Line(" AOA: Log adRevenue - adSourceName " + response.adSourceName + " - value " + ValueText(value) +
                    " - currencyCode " + adValue.currencyCode);
}

void AppOpenAdManager::ReleaseBootScreen() {
  // Set before the early return, so the step counts as over even when the boot screen has already
  // gone.
  checkAOACompleted = true;
  if (!Lumora::LoadingScreen::isLoading) return;
  // Cleared before the scene is opened, so a second release finds the flag false and does not open
  // it again.
  Lumora::LoadingScreen::isLoading = false;
  OpenMainScene();
}

void AppOpenAdManager::OpenMainScene() {
  // Only the boot scene's own screen may open the game scene; once it is gone there is
  // nothing left to release (a screen made now would only remove itself again).
  if (!Lumora::LoadingScreen::HasInstance()) return;
  Lumora::LoadingScreen::Instance()->LoadSceneImmediately();
}

}  // namespace TessaroSDK
