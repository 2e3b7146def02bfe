// Rewarded: the mediation SDK's rewarded unit — full-screen ads that grant a reward. It sits
// on the MediationManager object, which starts it once the mediation SDK is up (with the ads
// work). Before that a request is ignored: the caller is not called back.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace TessaroSDK {

class Rewarded : public engine::Component {
 public:
  /// The unit in use; empty until started.
  std::string _adUnitId;

  /// Shows an ad if one is ready; `callBack` gets true only when the reward is earned.
  /// Ignored (no callback) before the unit is started.
  void ShowRewarded(std::function<void(bool)> callBack);
  void InvokeCallBack(bool success);
  bool IsStarted() const { return _isInit; }

 private:
  std::function<void(bool)> _callBack;
  bool _isInit = false;
};

}  // namespace TessaroSDK
