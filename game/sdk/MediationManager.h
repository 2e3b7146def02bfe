// MediationManager: the one place through which the game asks for advertisements. It sits
// on one object that survives scene loads, with the four unit wrappers (Interstitials,
// Rewarded, Banner, Mrec), and applies the remote master ad switch "hien_qc" to every
// request before handing it to a unit.
//
//   MediationManager::Instance()->ShowRewarded([](bool earned) { if (earned) Pay(); });
//   MediationManager::Instance()->ShowBanner(true);
//   MediationManager::Instance()->ShowMrec(true);        // shows only on WIN / LOSE
//   MediationManager::Instance()->HideMrec(true);        // hides and forgets the wish
//   MediationManager::IsSkipResumeAds = true;            // the next return shows no ad
//
// The layer starts with Init (after the consent step): the mediation SDK comes up, then the
// rewarded unit and (with "mediation_enable_ad") the interstitial and MREC units start and
// load. Until then every unit is unstarted and answers as such: an interstitial or rewarded
// request with the switch on gets no callback, the MREC stays off and its wish is kept.
// While a full-screen ad is up the game is paused: time scale 0 and every sound held.
// Interstitials are asked for through UIManager::ShowLoadingInter, which ends here. Unit
// identifiers and the SDK key come from the scene or, where it leaves them empty, from the
// settings file "Sdk/SdkSettings"; none is ever logged.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/core/Singleton.h"
#include "game/sdk/SdkEvent.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/MediationClient.h"

namespace TessaroSDK {

class Interstitials;
class Rewarded;
class Banner;
class Mrec;

class MediationManager : public Lumora::TS_Singleton<MediationManager> {
 public:
  /// The notice shown when a rewarded ad cannot be had.
  static constexpr const char* kNoAdsNotice = "No Ads Available!";

  /// The next return to the app must not show a resume interstitial.
  static inline bool IsSkipResumeAds = false;
  /// A full-screen ad is on screen.
  static bool IsShowingAds() { return isShowingAds_; }
  /// The interstitial and MREC units were started.
  static bool IsInitialize() { return isInitialize_; }
  /// Init has run.
  static bool IsInit() { return isInit_; }
  /// Invoked whenever IsShowingAds changes, with the new value.
  static inline SdkEvent<bool> onAdsStateChange;
  /// The mediated network told of the player's consent under its own calls.
  static constexpr const char* kConsentNetwork = "InMobi";
  /// The settings file read for identifiers the scene leaves empty.
  static constexpr const char* kSettingsPath = "Sdk/SdkSettings";

  // Settings of the scene. Keys are never logged.
  std::string SDK_KEY;
  bool _isDebug = false;
  std::string INTERSTITIAL_ANDROID_ID, INTERSTITIAL_IOS_ID;
  std::string REWARDED_ANDROID_ID, REWARDED_IOS_ID;
  std::string BANNER_ANDROID_ID, BANNER_IOS_ID;
  std::string MREC_ANDROID_ID, MREC_IOS_ID;
  bool _isAdaptiveBanner = true;
  services::AdPosition _bannerPosition = services::AdPosition::BOTTOM_CENTER;
  services::AdPosition _mrectPosition = services::AdPosition::CENTERED;

  /// The identifiers in use (the Android ones: the game runs on no iPhone).
  const std::string& INTERSTITIAL_ID() const { return INTERSTITIAL_ANDROID_ID; }
  const std::string& REWARDED_ID() const { return REWARDED_ANDROID_ID; }
  const std::string& BANNER_ID() const { return BANNER_ANDROID_ID; }
  const std::string& MREC_ID() const { return MREC_ANDROID_ID; }
  services::AdPosition MrectPosition() const { return _mrectPosition; }
  services::AdPosition BannerPosition() const { return _bannerPosition; }
  bool IsAdaptiveBanner() const { return _isAdaptiveBanner; }

  /// Collects the unit wrappers of its object (adding the missing ones), fills empty
  /// identifiers from the settings file and keeps the object across scene loads.
  void Awake() override;
  void OnDestroy() override;
  /// The resume rule's focus timer: 0.5 s of running frames without focus means a short
  /// overlay (a system dialog, a screenshot), not a trip to the background.
  void Update() override;
  /// Focus back after a real trip to the background: 0.5 s later (scaled time) the resume
  /// interstitial is asked for through the screen flow's gate, unless IsSkipResumeAds or the
  /// remote "resume_ads" is off; IsSkipResumeAds is cleared in any case.
  void OnApplicationFocus(bool hasFocus) override;
  /// Seconds of running frames that mark a focus loss as a short overlay.
  static constexpr float kShortOverlaySeconds = 0.5f;

  /// Starts the ad layer: consent flags, the mediation SDK with the key and the user, and,
  /// once the SDK is up, the units. Runs once per launch.
  void Init();
  /// Does nothing when unchanged; otherwise pauses (time scale 0, sounds held) or resumes
  /// the game and tells onAdsStateChange.
  static void ToggleIsShowingAds(bool isShowing);
  /// Time scale 0 and every sound held, or time scale 1 and the sounds resumed: what a
  /// full-screen ad or the consent form does to the game.
  static void SetGamePaused(bool paused);
  /// A paid impression of any unit: "ad_impression" to analytics (held until it is ready)
  /// and the revenue to the attribution service.
  static void OnAdRevenuePaidEvent(const services::AdImpression& paid);

  /// No interstitial before the player has ever started a level ("start_game" 0): the
  /// callback gets false. Otherwise the interstitial unit paces and shows.
  void ShowInterstitials(bool isResume, int targetLevel, std::function<void(bool)> callBack = {});
  /// While the debug no-ads switch is on, the reward is granted at once (true, no ad). With
  /// the master switch off: false and the notice "No Ads Available!". Otherwise the rewarded
  /// unit shows an ad; `callBack` gets true only when the reward is earned.
  void ShowRewarded(std::function<void(bool)> callBack);
  /// With the master switch on, shows or hides the banner; otherwise nothing.
  void ShowBanner(bool isEnable);
  /// With the master switch on, a remembered show (or hide) request for the MREC.
  void ShowMrec(bool isEnable);
  /// Hides the MREC whatever the switch; with isCache the wish to show it is forgotten.
  void HideMrec(bool isCache);
  /// With the master switch on, applies the remembered wish again.
  void ResumeMrec();
  /// Creates the mediation banner (hidden) at the banner position.
  void LoadISBanner();

 private:
  /// The remote master ad switch, read at the moment of use.
  static bool AdsEnabled();
  void LoadSettings();
  void OnSdkInitialized();
  static void LogAdImpression(std::vector<services::AnalyticsParameter> parameters);
  static void OnFirebaseInitSuccess();

  static inline std::vector<std::vector<services::AnalyticsParameter>> _listTempImpressionData;
  int firebaseToken_ = 0;
  float countTimeCheckScreenShot = 0.0f;  // seconds, real time, since focus was lost
  int stateCheckScreenShot = 0;           // 0 focused, 1 focus lost, 2 a short overlay

  static inline bool isShowingAds_ = false;
  static inline bool isInitialize_ = false;
  static inline bool isInit_ = false;

  engine::Ref<Interstitials> _interAd;
  engine::Ref<Rewarded> _rewardAd;
  engine::Ref<Banner> _bannerAd;
  engine::Ref<Mrec> _mrecAd;
};

}  // namespace TessaroSDK
