#include "game/sdk/Mrec.h"

#include "engine/content/Reflect.h"

namespace TessaroSDK {

LUMORA_COMPONENT(TessaroSDK::Mrec, Mrec) {}

void Mrec::ShowMrec(bool isEnable, bool isCache) {
  if (isCache) cacheShow = isEnable;
  if (!_isInit) return;
  // _isInit is set only when the MREC is created, which comes with the mediation client,
  // together with the show (isEnable && ScreenHost::IsResultScreen()) and hide that belong here.
}

}  // namespace TessaroSDK
