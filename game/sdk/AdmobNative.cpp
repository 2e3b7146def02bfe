/*
 * Requests native ads from the ad network, keeps the loaded ones and hands them out by slot number
 * or by view object. AdmobNative::Init loads the slots; GetNativeAd looks for a slot loader first
 * and otherwise makes one for the asking object. A failed load goes from the loader to ReloadAd,
 * whose timer calls back into the loader. The maps in AdmobNative own the loaders and the
 * callbacks hold them only weakly, so a callback that outlives its loader does nothing.
 */
#include "game/sdk/AdmobNative.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/NetworkImpression.h"
#include "game/sdk/SdkSettings.h"
#include "game/sdk/remote/TS_Utils.h"
#include "platform/services/Services.h"

namespace TessaroSDK {

LUMORA_COMPONENT(TessaroSDK::AdmobNative, AdmobNative) {
  t.Field("_testUnitId", &AdmobNative::_testUnitId);
  t.Field("AndroidUnitID", &AdmobNative::AndroidUnitID);
  t.Field("IOSUnitID", &AdmobNative::IOSUnitID);
  t.Field("isTestAdsUnit", &AdmobNative::isTestAdsUnit);
  t.Field("lstIndex", &AdmobNative::lstIndex);
  t.Field("adSourceId", &AdmobNative::adSourceId);
}

namespace {
constexpr const char* kSourceName = "AdMob Network";
}

void NativeBuilder::LoadAd() {
  // The flag stays set through the wait after a failure too, so a call made between two tries
  // returns here; the timer callback clears it just before it loads again.
  if (NativeLoading) return;
  std::weak_ptr<NativeBuilder> weak = weak_from_this();
  services::Services::Current().adNetwork().LoadNativeAd(
      ID, {},
      {.onLoaded =
           [weak](std::shared_ptr<services::NativeAd> ad) {
             auto self = weak.lock();
             if (!self) return;
             self->Native = std::move(ad);
             self->NativeLoading = false;
             self->retry = 0;
             engine::Log::Line("Native ads loaded");
           },
       .onFailed =
           [weak](const std::string& error) {
             auto self = weak.lock();
             if (!self) return;
             // Counted before the delay is worked out, so the first failure waits 1 * 2.0 = 2 s
             // and not 0. A successful load sets the count back to 0.
             ++self->retry;
             engine::Log::Line("Native ads failed to load: " + error);
             AdmobNative* native = AdmobNative::Instance();
             if (!native) return;
             native->ReloadAd(
                 [weak] {
                   if (auto builder = weak.lock()) {
                     builder->NativeLoading = false;
                     builder->Native.reset();
                     builder->LoadAd();
                   }
                 },
                 static_cast<float>(self->retry) * 2.0f);
           },
       .onClicked = [] { MediationManager::IsSkipResumeAds = true; }});
  NativeLoading = true;
  TS_Utils::Log("Native ads loading");
}

void NativeBuilder::ReLoad() {
  // Cleared first because LoadAd returns at once while the flag is set.
  NativeLoading = false;
  Native.reset();
  LoadAd();
}

// _isAndroid is false until Init sets it, so without the test flag an earlier call gets the iOS
// unit. Init sets it before LoadAd, and GetNativeAd makes a loader only when started_ is true.
const std::string& AdmobNative::IDNative() const {
  if (isTestAdsUnit) return _testUnitId;
  return _isAndroid ? AndroidUnitID : IOSUnitID;
}

void AdmobNative::Awake() {
  TS_Singleton::Awake();
  if (!gameObject()->ParentObject()) engine::DontDestroyOnLoad(gameObject());
  SdkSettings::FillEmpty({{"NATIVE_TEST_ID", &_testUnitId},
                          {"NATIVE_ANDROID_ID", &AndroidUnitID},
                          {"NATIVE_IOS_ID", &IOSUnitID},
                          {"NATIVE_AD_SOURCE_ID", &adSourceId}});
}

void AdmobNative::Init() {
  if (started_) return;
  started_ = true;
  // The game runs on Android, or on a desktop standing in for it.
  _isAndroid = true;
  LoadAd();
}

void AdmobNative::LoadAd() {
  for (int index : lstIndex) {
    // Owned by a shared_ptr before LoadAd runs, because weak_from_this gives an empty pointer on
    // an object that no shared_ptr owns.
    auto builder = std::make_shared<NativeBuilder>(IDNative());
    builder->LoadAd();
    dicIntBuilder[index] = std::move(builder);
  }
}

std::shared_ptr<services::NativeAd> AdmobNative::GetNativeAd(const engine::GameObject* obj, int index) {
  // A slot with a loader wins, and `obj` is then not looked at. The result is null while that
  // slot's load is running or waiting to retry.
  if (auto it = dicIntBuilder.find(index); it != dicIntBuilder.end()) return it->second->Native;
  if (!started_ || !obj) return nullptr;
  const engine::ObjectId id = obj->Id();
  // Index in the high 32 bits, generation in the low ones: index 5, generation 2 gives 5 * 2^32 +
  // 2 = 21474836482. Objects that share an index but differ in generation therefore get separate
  // loaders. The cast comes before the shift so that the index is not shifted out of a narrower
  // type.
  const uint64_t key = (static_cast<uint64_t>(id.index) << 32) | id.generation;
  auto it = dicObjBuilder.find(key);
  if (it == dicObjBuilder.end()) {
    auto builder = std::make_shared<NativeBuilder>(IDNative());
    it = dicObjBuilder.emplace(key, builder).first;
    builder->LoadAd();
  }
  return it->second->Native;
}

void AdmobNative::ReloadAd(std::function<void()> action, float timeDelay) { Invoke(timeDelay, std::move(action)); }

void AdmobNative::LogNativeAdImpression(const services::AdValue& adValue) {
  // Micros are millionths of a currency unit: 2500 becomes 0.0025.
  const double value = static_cast<double>(adValue.valueMicros) / 1000000.0;
  engine::Log::Line("==> Native ad: Impression Data Value {value.GetType()} {value}");
  SendImpression(*this,
                 {{"ad_platform", std::string("Admob")},
                  {"ad_source", std::string(kSourceName)},
                  {"ad_unit_name", adSourceId},
                  {"ad_format", std::string("Native Ads")},
                  {"value", value},
                  {"currency", adValue.currencyCode}},
                 {.ready = "==> Native ad: Firebase ready! Send Native Ad impression",
                  .notReady = "==> Native ad: Firebase Not ready! resend Native Ad impression after {delay} seconds",
                  .delayedEvent = "native_ad_impression"});
  // The attribution parameters are text, so the amount goes in through ValueText, while the
  // revenue field keeps the number itself.
  services::AdRevenue revenue{kSourceName, services::MediationNetwork::GOOGLE_ADMOB, value, adValue.currencyCode,
                              {{"ad_platform", "Admob"},
                               {"ad_source", kSourceName},
                               {"ad_unit_name", adSourceId},
                               {"ad_format", "Native Ads"},
                               {"value", ValueText(value)},
                               {"currency", adValue.currencyCode}}};
  services::Services::Current().attribution().LogAdRevenue(revenue);
  engine::Log::Line("==> Native ad: Log adRevenue - adSourceName " + std::string(kSourceName) + " - value " +
                    ValueText(value) + " - currencyCode " + adValue.currencyCode);
}

}  // namespace TessaroSDK
