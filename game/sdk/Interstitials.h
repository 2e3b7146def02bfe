// Interstitials: the mediation SDK's interstitial unit — full-screen ads between levels and
// on return to the app. It sits on the MediationManager object, which starts it once the
// mediation SDK is up and routes every request through it. Until then every request returns
// at once, without calling back. It keeps its unit loaded, reloads after every show, retries
// failed loads (RetryDelaySeconds), reports the unit's life to the attribution service and
// owns the time since the last interstitial, on which the pacing rests.
#pragma once

#include <functional>
#include <string>

#include "game/core/Singleton.h"

namespace TessaroSDK {

class Interstitials : public Lumora::Singleton<Interstitials> {
 public:
  /// The unit in use; empty until started.
  std::string _adUnitId;
  /// Seconds of real time since the last interstitial closed; counts only while started.
  /// Its start-up value is a scene setting.
  float _timeInter = 0.0f;
  /// The unit was started.
  bool _isInit = false;

  void Update() override;

  /// Takes the unit from MediationManager::INTERSTITIAL_ID, listens to it and loads it; an
  /// empty identifier leaves the unit off for this launch, with a warning.
  void InitializeInterstitialAds();
  /// The pacing and the show. Returns at once, with no callback, while the debug no-ads
  /// switch is on or the unit is not started.
  void ShowInterstitial(bool isResume, int targetLevel, std::function<void(bool)> callBack);
  /// Calls the waiting caller with `success`, then forgets it.
  void InvokeCallBack(bool success);
  /// An ad is loaded and can show now.
  bool IsReady() const;

 private:
  void LoadInterstitial();
  void OnLoaded();
  void OnLoadFailed();
  void OnDisplayed();
  void OnHidden();
  void OnDisplayFailed();

  std::function<void(bool)> _callBack;
  int _retryAttempt = 0;
};

}  // namespace TessaroSDK
