/*
 * Creates the rectangle ad view and decides its visibility from two things: the caller's request
 * and whether a result screen is up at that moment. The screen is tested only when ShowMrec runs,
 * so a screen change needs another call to take effect.
 */
#include "game/sdk/Mrec.h"

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/ScreenHost.h"
#include "game/sdk/remote/TS_Utils.h"
#include "platform/services/Services.h"

namespace TessaroSDK {

LUMORA_COMPONENT(TessaroSDK::Mrec, Mrec) {}

namespace {
services::MediationClient& Client() { return services::Services::Current().mediation(); }
}  // namespace

void Mrec::InitializeMRecAds(services::AdPosition position) {
  MediationManager* ads = MediationManager::Instance();
  const std::string id = ads ? ads->MREC_ID() : std::string();
  if (id.empty()) {
    TS_Utils::Log("MrecAd key empty, Aborting", LogType::Warning);
    _isInit = false;
    return;
  }
  _mrecAdUnitId = id;
  engine::Ref<Mrec> self = this;
  Client().SetUnitEvents(_mrecAdUnitId, {
      .onLoaded = [self] { if (self) self->OnLoaded(); },
      .onLoadFailed = [](int) {},
      .onDisplayed = {},
      .onDisplayFailed = {},
      .onHidden = {},
      .onClicked = [] { MediationManager::IsSkipResumeAds = true; },
      .onRewardReceived = {},
      .onRevenuePaid = [](const services::AdImpression& paid) { MediationManager::OnAdRevenuePaidEvent(paid); },
  });
  Client().CreateAdView(services::AdFormat::MREC, _mrecAdUnitId, position);
  _isInit = true;
  TS_Utils::Log("Initialize MRecAds");
  // Must follow _isInit, or ShowMrec would stop after storing the wish. It replaces any wish
  // recorded before the start with true.
  ShowMrec(true, true);
}

void Mrec::ShowMrec(bool isEnable, bool isCache) {
  if (isCache) cacheShow = isEnable;
  if (!_isInit) return;
  Client().SetAdViewVisible(_mrecAdUnitId, isEnable && ScreenHost::IsResultScreen());
}

bool Mrec::IsVisible() const { return _isInit && Client().IsAdViewVisible(_mrecAdUnitId); }

// Each load overwrites the remembered wish: true on WIN or LOSE, false on another screen or
// without a host.
void Mrec::OnLoaded() {
  if (ScreenHost::HasHost()) {
    const std::string screen = ScreenHost::CurrentScreenName();
    engine::Log::Info("====> MREC check2:" + screen);
    ShowMrec(screen == "LOSE" || screen == "WIN", true);
  } else {
    ShowMrec(false, true);
  }
}

}  // namespace TessaroSDK
