#include "game/sdk/Banner.h"

#include "engine/content/Reflect.h"

namespace TessaroSDK {

LUMORA_COMPONENT(TessaroSDK::Banner, Banner) {}

void Banner::ShowBanner([[maybe_unused]] bool isEnable) {
  if (!_isInit) return;
  // _isInit is set only when the banner is created, which comes with the mediation client,
  // together with the show and hide that belong here.
}

}  // namespace TessaroSDK
