#include "game/sdk/Interstitials.h"

#include "engine/content/Reflect.h"
#include "engine/core/Time.h"
#include "game/core/Config.h"

namespace TessaroSDK {

LUMORA_COMPONENT(TessaroSDK::Interstitials, Interstitials) { t.Field("_timeInter", &Interstitials::_timeInter); }

void Interstitials::Update() {
  if (_isInit) _timeInter += engine::Time::UnscaledDeltaTime();
}

void Interstitials::ShowInterstitial([[maybe_unused]] bool isResume, [[maybe_unused]] int targetLevel,
                                     [[maybe_unused]] std::function<void(bool)> callBack) {
  if (Lumora::CONFIG::IS_HACK_ADS || !_isInit) return;
  // _isInit is set only when the unit is started, which comes with the mediation client,
  // together with the pacing and the show that belong here.
}

void Interstitials::InvokeCallBack(bool success) {
  std::function<void(bool)> callBack = std::move(_callBack);
  _callBack = nullptr;
  if (callBack) callBack(success);
}

}  // namespace TessaroSDK
