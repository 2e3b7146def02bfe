#include "game/sdk/Rewarded.h"

#include "engine/content/Reflect.h"

namespace TessaroSDK {

LUMORA_COMPONENT(TessaroSDK::Rewarded, Rewarded) {}

void Rewarded::ShowRewarded([[maybe_unused]] std::function<void(bool)> callBack) {
  if (!_isInit) return;
  // _isInit is set only when the unit is started, which comes with the mediation client,
  // together with the show that belongs here.
}

void Rewarded::InvokeCallBack(bool success) {
  std::function<void(bool)> callBack = std::move(_callBack);
  _callBack = nullptr;
  if (callBack) callBack(success);
}

}  // namespace TessaroSDK
