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
// The layer starts (Init, after the consent step) with the ads work; until then every unit
// is unstarted and answers as such: an interstitial or rewarded request with the switch on
// gets no callback, the banner and the MREC stay off, and the MREC wish is still kept.
// Interstitials are asked for through UIManager::ShowLoadingInter, which ends here.
#pragma once

#include <functional>
#include <string>

#include "game/core/Singleton.h"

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

  // Settings of the scene. Keys are never logged.
  std::string SDK_KEY;
  bool _isDebug = false;
  std::string INTERSTITIAL_ANDROID_ID, INTERSTITIAL_IOS_ID;
  std::string REWARDED_ANDROID_ID, REWARDED_IOS_ID;
  std::string BANNER_ANDROID_ID, BANNER_IOS_ID;
  std::string MREC_ANDROID_ID, MREC_IOS_ID;
  bool _isAdaptiveBanner = true;

  /// Collects the unit wrappers of its object (adding the missing ones) and keeps the
  /// object across scene loads.
  void Awake() override;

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

 private:
  /// The remote master ad switch, read at the moment of use.
  static bool AdsEnabled();

  static inline bool isShowingAds_ = false;
  static inline bool isInitialize_ = false;
  static inline bool isInit_ = false;

  engine::Ref<Interstitials> _interAd;
  engine::Ref<Rewarded> _rewardAd;
  engine::Ref<Banner> _bannerAd;
  engine::Ref<Mrec> _mrecAd;
};

}  // namespace TessaroSDK
