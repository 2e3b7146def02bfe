/*
 * Wires the ad units to one object, starts them in order and passes requests and results between
 * them and the game. Awake collects the units and identifiers, Init brings up the mediation SDK,
 * and its completion starts the units, so a request made earlier meets an unstarted unit. Paid
 * impressions come back through OnAdRevenuePaidEvent and go to analytics and attribution. The
 * flags and the list of waiting impressions are static, shared with the static handlers, and
 * therefore reset in Awake. A separate focus state decides whether a return to the app may ask for
 * an ad.
 */
#include "game/sdk/MediationManager.h"

#include <sstream>

#include "engine/audio/AudioSystem.h"
#include "engine/content/Reflect.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/Config.h"
#include "game/core/StoreKeys.h"
#include "game/sdk/AdMobBanner.h"
#include "game/sdk/Banner.h"
#include "game/sdk/FirebaseManager.h"
#include "game/sdk/Interstitials.h"
#include "game/sdk/Mrec.h"
#include "game/sdk/Rewarded.h"
#include "game/sdk/ScreenHost.h"
#include "game/sdk/remote/TS_Data.h"
#include "game/sdk/remote/TS_Utils.h"
#include "platform/services/Services.h"

namespace TessaroSDK {

// The quoted names are the keys under which the scene's values reach these fields, so renaming one
// cuts it off from existing scene data.
LUMORA_COMPONENT(TessaroSDK::MediationManager, MediationManager) {
  t.Field("SDK_KEY", &MediationManager::SDK_KEY);
  t.Field("_isDebug", &MediationManager::_isDebug);
  t.Field("INTERSTITIAL_ANDROID_ID", &MediationManager::INTERSTITIAL_ANDROID_ID);
  t.Field("INTERSTITIAL_IOS_ID", &MediationManager::INTERSTITIAL_IOS_ID);
  t.Field("REWARDED_ANDROID_ID", &MediationManager::REWARDED_ANDROID_ID);
  t.Field("REWARDED_IOS_ID", &MediationManager::REWARDED_IOS_ID);
  t.Field("BANNER_ANDROID_ID", &MediationManager::BANNER_ANDROID_ID);
  t.Field("BANNER_IOS_ID", &MediationManager::BANNER_IOS_ID);
  t.Field("MREC_ANDROID_ID", &MediationManager::MREC_ANDROID_ID);
  t.Field("MREC_IOS_ID", &MediationManager::MREC_IOS_ID);
  t.Field("_isAdaptiveBanner", &MediationManager::_isAdaptiveBanner);
  t.Field("_bannerPosition", &MediationManager::_bannerPosition);
  t.Field("_mrectPosition", &MediationManager::_mrectPosition);
}

namespace {
[[maybe_unused]] const bool kAdPosition = engine::RegisterEnum<services::AdPosition>(
    "AdPosition", {{"TOP_CENTER", services::AdPosition::TOP_CENTER},
                   {"CENTERED", services::AdPosition::CENTERED},
                   {"BOTTOM_CENTER", services::AdPosition::BOTTOM_CENTER}});
}  // namespace

namespace {
// Looks before adding, so a unit already placed on the object keeps its scene settings, such as
// the starting _timeInter of Interstitials, and is not doubled.
template <class T>
T* FindOrAdd(engine::GameObject& go) {
  if (T* unit = go.GetComponent<T>()) return unit;
  return go.AddComponent<T>();
}

/// A setting as logs may show it: its last four characters.
std::string Redacted(const std::string& secret) {
  // A text of four characters or fewer is masked whole, since its last four would reveal all of
  // it; "abcdef" gives "****cdef".
  return secret.size() <= 4 ? std::string("****") : "****" + secret.substr(secret.size() - 4);
}
}  // namespace

void MediationManager::Awake() {
  TS_Singleton::Awake();
  engine::GameObject& go = *gameObject();
  _interAd = FindOrAdd<Interstitials>(go);
  _rewardAd = FindOrAdd<Rewarded>(go);
  _bannerAd = FindOrAdd<Banner>(go);
  _mrecAd = FindOrAdd<Mrec>(go);
  if (!go.ParentObject()) engine::DontDestroyOnLoad(&go);
  // One ad layer per launch: a new one (a second runtime in one process) starts unstarted.
  isInit_ = isInitialize_ = isShowingAds_ = false;
  _listTempImpressionData.clear();
  LoadSettings();
}

void MediationManager::OnDestroy() {
  // The event is static and outlives this object, so the subscription made in Init is taken back
  // by its token.
  FirebaseManager::onFirebaseInitSuccess.Unsubscribe(firebaseToken_);
  TS_Singleton::OnDestroy();
}

void MediationManager::Update() {
  // Only state 1 counts time. At 60 frames a second about 30 frames without focus lead to state 2;
  // a return after 10 frames still finds state 1 and is handled like a trip to the background.
  if (stateCheckScreenShot != 1) return;
  countTimeCheckScreenShot += engine::Time::UnscaledDeltaTime();
  if (countTimeCheckScreenShot >= kShortOverlaySeconds) stateCheckScreenShot = 2;
}

void MediationManager::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus) {
    countTimeCheckScreenShot = 0.0f;
    stateCheckScreenShot = 1;
    return;
  }
  const int state = stateCheckScreenShot;
  countTimeCheckScreenShot = 0.0f;
  stateCheckScreenShot = 0;
  // A full-screen ad can itself take the focus, and without the second test closing it could ask
  // for another ad. Leaving here does not touch IsSkipResumeAds, so a set flag stays for a later
  // return. A focus gain with no loss before it (state 0) goes on to the delayed request.
  if (state == 2 || isShowingAds_) return;
  Invoke(0.5f, [] {
    // The flag and the remote switch are read after the delay, so a change made within that half
    // second still counts.
    if (!IsSkipResumeAds && TS_Data::GetBoolData("resume_ads")) ScreenHost::ShowLoadingInter(true, -1);
    IsSkipResumeAds = false;
  });
}

void MediationManager::LoadSettings() {
  auto file = engine::Resources::LoadJson(kSettingsPath);
  if (!file) {
    engine::Log::Warning("ads: no settings file " + std::string(kSettingsPath) + " (" + file.error() +
                         "); only the scene's identifiers are used");
    return;
  }
  const nlohmann::json& settings = **file;
  const std::pair<const char*, std::string*> fields[] = {
      {"SDK_KEY", &SDK_KEY},
      {"INTERSTITIAL_ANDROID_ID", &INTERSTITIAL_ANDROID_ID}, {"INTERSTITIAL_IOS_ID", &INTERSTITIAL_IOS_ID},
      {"REWARDED_ANDROID_ID", &REWARDED_ANDROID_ID},         {"REWARDED_IOS_ID", &REWARDED_IOS_ID},
      {"BANNER_ANDROID_ID", &BANNER_ANDROID_ID},             {"BANNER_IOS_ID", &BANNER_IOS_ID},
      {"MREC_ANDROID_ID", &MREC_ANDROID_ID},                 {"MREC_IOS_ID", &MREC_IOS_ID}};
  for (const auto& [key, field] : fields) {
    // The scene's value wins; the file only fills gaps. A missing key or a value of the wrong type
    // leaves the field empty, and an empty identifier later makes the interstitial and MREC units
    // refuse to start.
    if (!field->empty()) continue;
    auto it = settings.is_object() ? settings.find(key) : settings.end();
    if (it == settings.end()) continue;
    if (it->is_string()) *field = it->get<std::string>();
    else engine::Log::Error(std::string(kSettingsPath) + ": " + key + ": expected a text");
  }
}

void MediationManager::Init() {
  if (isInit_) return;
  // Set before any client call, so a repeated Init cannot start the SDK or subscribe twice. The
  // consent flags come next because they have to be in place when Initialize runs.
  isInit_ = true;
  services::MediationClient& client = services::Services::Current().mediation();
  client.SetHasUserConsent(true);
  client.SetDoNotSell(false);
  TS_Utils::Log("InitializeMediation");
  engine::Ref<MediationManager> self = this;
  client.Initialize(SDK_KEY, "USER_ID", [self] {
    if (self) self->OnSdkInitialized();
  });
  client.SetMediatedNetworkConsent(kConsentNetwork, true, "v1.0.0", true);
  firebaseToken_ = FirebaseManager::onFirebaseInitSuccess.Subscribe([] { OnFirebaseInitSuccess(); });
  if (FirebaseManager* firebase = FirebaseManager::Instance(); firebase && !firebase->isCheckAOA)
    firebase->CheckAOARemoteConfig(0);
}

void MediationManager::OnSdkInitialized() {
  // The rewarded unit starts whatever "mediation_enable_ad" says, so isInitialize_ can stay false
  // while rewarded ads work.
  if (Rewarded* unit = _rewardAd.Get()) unit->InitializeRewardedAds();
  if (TS_Data::MediationEnableAd()) {
    if (Interstitials* unit = _interAd.Get()) unit->InitializeInterstitialAds();
    if (Mrec* unit = _mrecAd.Get()) unit->InitializeMRecAds(_mrectPosition);
    isInitialize_ = true;
  }
  // One banner source is chosen per launch: the AdMobBanner object or the mediation banner. If the
  // first is chosen and has no instance, no banner is loaded here.
  if (TS_Data::GetBoolData("show_collap_ad")) {
    if (AdMobBanner* banner = AdMobBanner::Instance()) banner->SetLoad();
  } else {
    LoadISBanner();
  }
  if (_isDebug) {
    IsSkipResumeAds = true;
    services::Services::Current().mediation().ShowMediationDebugger();
  }
}

void MediationManager::ToggleIsShowingAds(bool isShowing) {
  if (isShowing == isShowingAds_) return;
  // Stored before the listeners run, so one that reads IsShowingAds sees the new value.
  isShowingAds_ = isShowing;
  SetGamePaused(isShowing);
  onAdsStateChange.Invoke(isShowing);
}

void MediationManager::SetGamePaused(bool paused) {
  // Resuming sets the scale to 1, not to what it was before the pause.
  engine::Time::SetTimeScale(paused ? 0.0f : 1.0f);
  if (engine::Runtime* runtime = engine::Runtime::TryCurrent()) {
    auto& audio = runtime->Get<engine::AudioSystem>();
    if (paused) audio.PauseAll();
    else audio.ResumeAll();
  }
}

void MediationManager::OnAdRevenuePaidEvent(const services::AdImpression& paid) {
  const std::string format(services::AdFormatName(paid.format));
  LogAdImpression({{"ad_platform", std::string("AppLovin")},
                   {"ad_source", paid.networkName},
                   {"ad_unit_name", paid.adUnitId},
                   {"ad_format", format},
                   {"value", paid.revenue},
                   {"currency", std::string("USD")}});
  services::AdRevenue revenue{paid.networkName, services::MediationNetwork::APPLOVIN_MAX, paid.revenue, "USD",
                              {{"ad_unit", paid.adUnitId}, {"ad_type", format}, {"placement", paid.placement}}};
  services::Services::Current().attribution().LogAdRevenue(revenue);
  std::ostringstream dictionary;
  // The unit identifier is a setting: the log carries only its redacted form.
  for (const auto& [key, value] : revenue.additionalParameters)
    dictionary << "[" << key << ", " << (key == "ad_unit" ? Redacted(value) : value) << "]";
  std::ostringstream amount;
  // The stream keeps six significant digits, so 0.0123456789 is logged as 0.0123457; the services
  // above receive the full value.
  amount << revenue.revenue;
  engine::Log::Info("==> Log ads revenue: NetworkName: " + revenue.monetizationNetwork +
                    " - NetworkType: " + std::string(services::MediationNetworkName(revenue.mediationNetwork)) +
                    " - Revenue: " + amount.str() + " - Currency: " + revenue.currency + " - Dictionary: " +
                    dictionary.str());
}

void MediationManager::LogAdImpression(std::vector<services::AnalyticsParameter> parameters) {
  if (FirebaseManager::IsReady()) services::Services::Current().analytics().LogEvent("ad_impression", parameters);
  else _listTempImpressionData.push_back(std::move(parameters));
}

void MediationManager::OnFirebaseInitSuccess() {
  // Moving the list out first means a second call finds nothing to send again. Impressions go out
  // in the order they came.
  auto waiting = std::move(_listTempImpressionData);
  _listTempImpressionData.clear();
  for (const auto& parameters : waiting) services::Services::Current().analytics().LogEvent("ad_impression", parameters);
}

bool MediationManager::AdsEnabled() { return TS_Data::GetBoolData("hien_qc"); }

void MediationManager::ShowInterstitials(bool isResume, int targetLevel, std::function<void(bool)> callBack) {
  if (Lumora::Keys::START_GAME.Get() == 0) {
    if (callBack) callBack(false);
    return;
  }
  if (Interstitials* unit = _interAd.Get()) unit->ShowInterstitial(isResume, targetLevel, std::move(callBack));
}

void MediationManager::ShowRewarded(std::function<void(bool)> callBack) {
  // Tested before the master switch, so the debug grant works even with ads turned off remotely.
  if (Lumora::CONFIG::IS_HACK_ADS) {
    if (callBack) callBack(true);
    return;
  }
  if (!AdsEnabled()) {
    if (callBack) callBack(false);
    ScreenHost::ShowNotify(kNoAdsNotice);
    return;
  }
  if (Rewarded* unit = _rewardAd.Get()) unit->ShowRewarded(std::move(callBack));
}

void MediationManager::ShowBanner(bool isEnable) {
  if (!AdsEnabled()) return;
  if (Banner* unit = _bannerAd.Get()) unit->ShowBanner(isEnable);
}

void MediationManager::ShowMrec(bool isEnable) {
  if (!AdsEnabled()) return;
  if (Mrec* unit = _mrecAd.Get()) unit->ShowMrec(isEnable, true);
}

void MediationManager::HideMrec(bool isCache) {
  // No switch test, so an MREC already up can be taken down after ads are turned off. After
  // ShowMrec(true), HideMrec(false) keeps the wish and ResumeMrec restores it; HideMrec(true)
  // clears it, and ResumeMrec then leaves the MREC hidden.
  if (Mrec* unit = _mrecAd.Get()) unit->ShowMrec(false, isCache);
}

void MediationManager::LoadISBanner() {
  if (Banner* unit = _bannerAd.Get()) unit->InitializeBannerAds(_isAdaptiveBanner, _bannerPosition);
}

void MediationManager::ResumeMrec() {
  if (!AdsEnabled()) return;
  if (Mrec* unit = _mrecAd.Get()) unit->ShowMrec(unit->cacheShow, false);
}

}  // namespace TessaroSDK
