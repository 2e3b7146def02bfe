/*
 * Creates the mediation SDK's banner once its unit is known and afterwards only switches its
 * visibility. InitializeBannerAds has to succeed first: it stores the unit and sets _isInit, which
 * ShowBanner and IsVisible check before they use that unit. Clicks and revenue are passed on to
 * MediationManager.
 */
#include "game/sdk/Banner.h"

#include "engine/content/Reflect.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/remote/TS_Utils.h"
#include "platform/services/Services.h"

namespace TessaroSDK {

LUMORA_COMPONENT(TessaroSDK::Banner, Banner) {}

namespace {
services::MediationClient& Client() { return services::Services::Current().mediation(); }
}  // namespace

void Banner::InitializeBannerAds(bool isAdaptive, services::AdPosition position) {
  MediationManager* ads = MediationManager::Instance();
  // With no MediationManager the unit is empty as well, so both cases end in the same warning and
  // leave _isInit false.
  _bannerAdUnitId = ads ? ads->BANNER_ID() : std::string();
  if (_bannerAdUnitId.empty()) {
    TS_Utils::Log("BannerAds key empty, Aborting", LogType::Warning);
    _isInit = false;
    return;
  }
  // Registered before the view is created, so no event of its first load is missed.
  Client().SetUnitEvents(_bannerAdUnitId, {
      .onLoaded = {},
      .onLoadFailed = [](int) {},
      .onDisplayed = {},
      .onDisplayFailed = {},
      .onHidden = {},
      .onClicked = [] { MediationManager::IsSkipResumeAds = true; },
      .onRewardReceived = {},
      .onRevenuePaid = [](const services::AdImpression& paid) { MediationManager::OnAdRevenuePaidEvent(paid); },
  });
  Client().CreateAdView(services::AdFormat::BANNER, _bannerAdUnitId, position);
  Client().SetExtraParameter(_bannerAdUnitId, "adaptive_banner", isAdaptive ? "true" : "false");
  // All four components are 0, alpha included, so the background is transparent.
  Client().SetAdViewBackgroundColor(_bannerAdUnitId, 0.0f, 0.0f, 0.0f, 0.0f);
  TS_Utils::Log("Initialize BannerAds");
  _isInit = true;
  Client().SetAdViewVisible(_bannerAdUnitId, false);
}

void Banner::ShowBanner(bool isEnable) {
  if (!_isInit) return;
  Client().SetAdViewVisible(_bannerAdUnitId, isEnable);
}

float Banner::GetBannerHeight() const {
  // The platform reports no density: the full width of a portrait phone, 360 dp.
  constexpr float kScreenWidthDp = 360.0f;
  return Client().GetAdaptiveBannerHeight(kScreenWidthDp);
}

bool Banner::IsVisible() const { return _isInit && Client().IsAdViewVisible(_bannerAdUnitId); }

}  // namespace TessaroSDK
