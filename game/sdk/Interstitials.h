// Interstitials: the mediation SDK's interstitial unit — full-screen ads between levels and
// on return to the app. It sits on the MediationManager object, which starts it once the
// mediation SDK is up (with the ads work) and routes every request through it. Until then
// every request returns at once, without calling back.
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

  /// The pacing and the show. Returns at once, with no callback, while the debug no-ads
  /// switch is on or the unit is not started.
  void ShowInterstitial(bool isResume, int targetLevel, std::function<void(bool)> callBack);
  /// Calls the waiting caller with `success`, then forgets it.
  void InvokeCallBack(bool success);

 private:
  std::function<void(bool)> _callBack;
};

}  // namespace TessaroSDK
