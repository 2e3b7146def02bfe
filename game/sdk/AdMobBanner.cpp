/*
 * Loads a collapsible banner at the bottom of the screen and reports the revenue of its paid
 * impressions. SetLoad opens the canShow gate, and ReloadBanner goes through it to LoadAd, which
 * creates the view if there is none, sends the request and starts the timer that shuts the gate
 * for a while. Later loads reuse the same view until it is destroyed. The view's events come back
 * through callbacks set at creation, and the paid one leads to LogAdImpression.
 */
#include "game/sdk/AdMobBanner.h"

#include <cstdio>

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/sdk/NetworkImpression.h"
#include "game/sdk/SdkSettings.h"
#include "game/sdk/remote/TS_Data.h"
#include "platform/services/Services.h"

namespace TessaroSDK {

LUMORA_COMPONENT(TessaroSDK::AdMobBanner, AdMobBanner) {
  t.Field("ANDROID_AD_UNIT_ID", &AdMobBanner::ANDROID_AD_UNIT_ID);
  t.Field("IOS_AD_UNIT_ID", &AdMobBanner::IOS_AD_UNIT_ID);
  t.Field("TEST_AD_UNIT_ID", &AdMobBanner::TEST_AD_UNIT_ID);
  t.Field("IsDebug", &AdMobBanner::IsDebug);
}

namespace {
/// A new random identifier in its usual text form (8-4-4-4-12 hex digits, version 4).
std::string NewRequestId() {
  unsigned char bytes[16];
  for (unsigned char& b : bytes) b = static_cast<unsigned char>(engine::Random::Range(0, 256));
  // The top four bits of byte 6 become the version, 4, and the top two bits of byte 8 the variant,
  // binary 10; the rest stays random. For example, 0xAB in byte 6 turns into 0x4B, and 0xFF in
  // byte 8 into 0xBF.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
  std::string text;
  // Room for two hex digits and the terminating null.
  char hex[3];
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
    text += hex;
  }
  return text;
}
}  // namespace

void AdMobBanner::Awake() {
  TS_Singleton::Awake();
  // Only a root object is marked to outlive a scene change; under a parent, the object's lifetime
  // is left to that parent.
  if (!gameObject()->ParentObject()) engine::DontDestroyOnLoad(gameObject());
  // The unit ids must be in place before the first load, because CreateBannerView copies one of
  // them into the view it makes.
  SdkSettings::FillEmpty({{"COLLAPSIBLE_ANDROID_ID", &ANDROID_AD_UNIT_ID},
                          {"COLLAPSIBLE_IOS_ID", &IOS_AD_UNIT_ID},
                          {"BANNER_TEST_ID", &TEST_AD_UNIT_ID}});
}

void AdMobBanner::OnDestroy() {
  DestroyBannerView();
  TS_Singleton::OnDestroy();
}

void AdMobBanner::SetLoad() {
  engine::Log::Line("==> admob banner set load");
  canShow = true;
}

void AdMobBanner::ReloadBanner() {
  engine::Log::Line("==> admob banner reload");
  if (canShow) LoadAd();
}

// Does not test canShow itself; the limit on how often ads load is applied in ReloadBanner.
void AdMobBanner::LoadAd() {
  if (!_bannerView) CreateBannerView();
  services::AdRequest request;
  request.extras["collapsible"] = "bottom";
  // isAuto is not a registered field, so it stays true, and the identifier stays out, unless code
  // clears it. Each request then gets a fresh one.
  if (!isAuto) request.extras["collapsible_request_id"] = NewRequestId();
  engine::Log::Line("Loading banner ad.");
  _bannerView->LoadAd(request);
  // The wait counts from the request, not from the ad's arrival, so a load that fails uses it up
  // as well.
  StartRoutine(ReloadTimer());
}

engine::Routine AdMobBanner::ReloadTimer() {
  canShow = false;
  // The length is read again for every load, so a changed setting applies from the next wait on.
  co_await engine::WaitRealtime(static_cast<float>(TS_Data::GetIntData("time_reload_collap_ad")));
  canShow = true;
}

void AdMobBanner::CreateBannerView() {
  engine::Log::Line("Creating banner view");
  // Clears out an earlier view when this is called directly; coming from LoadAd there is none.
  DestroyBannerView();
  _adUnitId = IsDebug ? TEST_AD_UNIT_ID : ANDROID_AD_UNIT_ID;
  _bannerView = services::Services::Current().adNetwork().CreateBannerView(_adUnitId, services::AdViewPosition::BOTTOM);
  loaded_ = false;
  // The callbacks hold a Ref instead of a bare this, so one that arrives after the component is
  // gone can find that out and skip it.
  engine::Ref<AdMobBanner> self = this;
  services::BannerViewEvents& events = _bannerView->events;
  events.onLoaded = [self] {
    AdMobBanner* banner = self.Get();
    if (!banner || !banner->_bannerView) return;
    banner->loaded_ = true;
    engine::Log::Line("Banner view loaded an ad with response : " + banner->_bannerView->GetResponseInfo().ToString());
  };
  events.onLoadFailed = [](const std::string& error) {
    engine::Log::Error("Banner view failed to load an ad with error : " + error);
  };
  events.onImpressionRecorded = [] { engine::Log::Line("Banner view recorded an impression."); };
  events.onClicked = [] { engine::Log::Line("Banner view was clicked."); };
  events.onFullScreenOpened = [] { engine::Log::Line("________Collap Banner: Banner view full screen content opened."); };
  events.onFullScreenClosed = [] { engine::Log::Line("________Collap Banner: Banner view full screen content closed."); };
  events.onPaid = [self](const services::AdValue& value) {
    // Without the component the revenue report is skipped, but the payment is still written to the
    // log.
    if (AdMobBanner* banner = self.Get()) banner->LogAdImpression(value);
    engine::Log::Line("Banner view paid " + std::to_string(value.valueMicros) + " " + value.currencyCode + ".");
  };
}

void AdMobBanner::DestroyBannerView() {
  // With no view this does nothing, so callers need not check first.
  if (!_bannerView) return;
  engine::Log::Line("Destroying banner view.");
  _bannerView->Destroy();
  _bannerView.reset();
  loaded_ = false;
}

void AdMobBanner::LogAdImpression(const services::AdValue& adValue) {
  // The amount arrives in millionths of the currency unit: 2500 micros become 0.0025.
  const double value = static_cast<double>(adValue.valueMicros) / 1000000.0;
  // The ad source's name and id come from the view's response, so without a view there is nothing
  // complete to report.
  if (!_bannerView) {
    engine::Log::Error("log ad impression collapsible_banner error");
    return;
  }
  const services::AdResponseInfo response = _bannerView->GetResponseInfo();
  engine::Log::Line("collapsible_banner: Impression Data Value {value.GetType()} {value}");
  SendImpression(*this,
                 {{"ad_platform", std::string("Admob")},
                  {"ad_source", response.adSourceName},
                  {"ad_unit_name", response.adSourceId},
                  {"ad_format", std::string("collapsible_banner")},
                  {"value", value},
                  {"currency", adValue.currencyCode}},
                 {.ready = "collapsible_banner: Firebase ready! Send collapsible_banner impression",
                  .notReady = "collapsible_banner: Firebase Not ready! resend collapsible_banner impression after "
                              "{delay} seconds"});
  // The same impression goes to the attribution service too, with the amount as a number in the
  // record and as text among its parameters.
  services::AdRevenue revenue{response.adSourceName, services::MediationNetwork::GOOGLE_ADMOB, value,
                              adValue.currencyCode,
                              {{"ad_platform", "Admob"},
                               {"ad_source", response.adSourceName},
                               {"ad_unit_name", response.adSourceId},
                               {"ad_format", "collapsible_banner"},
                               {"value", ValueText(value)},
                               {"currency", adValue.currencyCode},
                               {"ad_type", "AdMob Banner Ads"}}};
  services::Services::Current().attribution().LogAdRevenue(revenue);
  engine::Log::Line("collapsible_banner: Log adRevenue - adSourceName " + response.adSourceName + " - value " +
                    ValueText(value) + " - currencyCode " + adValue.currencyCode);
}

}  // namespace TessaroSDK
