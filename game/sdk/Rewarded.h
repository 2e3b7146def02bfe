// Rewarded: the mediation SDK's rewarded unit — full-screen ads that grant a reward. It sits
// on the MediationManager object, which starts it once the mediation SDK is up. Before that a
// request is ignored: the caller is not called back. The caller hears true when the reward
// is earned and false when no ad could show; a player who closes the ad before the end gets
// no answer (the waiting callback stays until the next show replaces it).
#pragma once

#include <functional>
#include <string>

#include "engine/routine/Behaviour.h"

namespace TessaroSDK {

class Rewarded : public engine::Behaviour {
 public:
  /// The unit in use; empty until started.
  std::string _adUnitId;

  /// Takes the unit from MediationManager::REWARDED_ID, listens to it and loads it; an
  /// empty identifier leaves the unit off for this launch, with a warning.
  void InitializeRewardedAds();
  /// Shows an ad if one is ready; `callBack` gets true only when the reward is earned.
  /// Ignored (no callback) before the unit is started.
  void ShowRewarded(std::function<void(bool)> callBack);
  void InvokeCallBack(bool success);
  bool IsStarted() const { return _isInit; }
  bool IsReady() const;

 private:
  void LoadRewardedAd();
  void OnLoaded();
  void OnLoadFailed();
  void OnHidden();
  void OnDisplayFailed();

  std::function<void(bool)> _callBack;
  int _retryAttempt = 0;
  bool _isInit = false;
};

}  // namespace TessaroSDK
