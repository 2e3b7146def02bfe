#include "game/sdk/MediationManager.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "game/core/Config.h"
#include "game/core/StoreKeys.h"
#include "game/sdk/Banner.h"
#include "game/sdk/Interstitials.h"
#include "game/sdk/Mrec.h"
#include "game/sdk/Rewarded.h"
#include "game/sdk/ScreenHost.h"
#include "game/sdk/remote/TS_Data.h"

namespace TessaroSDK {

LUMORA_COMPONENT(TessaroSDK::MediationManager, MediationManager) {
  t.Field("SDK_KEY", &MediationManager::SDK_KEY);
  t.Field("_isDebug", &MediationManager::_isDebug);
  t.Field("INTERSTITIAL_ANDROID_ID", &MediationManager::INTERSTITIAL_ANDROID_ID);
  t.Field("INTERSTITIAL_IOS_ID", &MediationManager::INTERSTITIAL_IOS_ID);
  t.Field("REWARDED_ANDROID_ID", &MediationManager::REWARDED_ANDROID_ID);
  t.Field("REWARDED_IOS_ID", &MediationManager::REWARDED_IOS_ID);
  t.Field("BANNER_ANDROID_ID", &MediationManager::BANNER_ANDROID_ID);
  t.Field("BANNER_IOS_ID", &MediationManager::BANNER_IOS_ID);
  t.Field("MREC_ANDROID_ID", &MediationManager::MREC_ANDROID_ID);
  t.Field("MREC_IOS_ID", &MediationManager::MREC_IOS_ID);
  t.Field("_isAdaptiveBanner", &MediationManager::_isAdaptiveBanner);
}

namespace {
template <class T>
T* FindOrAdd(engine::GameObject& go) {
  if (T* unit = go.GetComponent<T>()) return unit;
  return go.AddComponent<T>();
}
}  // namespace

void MediationManager::Awake() {
  TS_Singleton::Awake();
  engine::GameObject& go = *gameObject();
  _interAd = FindOrAdd<Interstitials>(go);
  _rewardAd = FindOrAdd<Rewarded>(go);
  _bannerAd = FindOrAdd<Banner>(go);
  _mrecAd = FindOrAdd<Mrec>(go);
  if (!go.ParentObject()) engine::DontDestroyOnLoad(&go);
}

bool MediationManager::AdsEnabled() { return TS_Data::GetBoolData("hien_qc"); }

void MediationManager::ShowInterstitials(bool isResume, int targetLevel, std::function<void(bool)> callBack) {
  if (Lumora::Keys::START_GAME.Get() == 0) {
    if (callBack) callBack(false);
    return;
  }
  if (Interstitials* unit = _interAd.Get()) unit->ShowInterstitial(isResume, targetLevel, std::move(callBack));
}

void MediationManager::ShowRewarded(std::function<void(bool)> callBack) {
  if (Lumora::CONFIG::IS_HACK_ADS) {
    if (callBack) callBack(true);
    return;
  }
  if (!AdsEnabled()) {
    if (callBack) callBack(false);
    ScreenHost::ShowNotify(kNoAdsNotice);
    return;
  }
  if (Rewarded* unit = _rewardAd.Get()) unit->ShowRewarded(std::move(callBack));
}

void MediationManager::ShowBanner(bool isEnable) {
  if (!AdsEnabled()) return;
  if (Banner* unit = _bannerAd.Get()) unit->ShowBanner(isEnable);
}

void MediationManager::ShowMrec(bool isEnable) {
  if (!AdsEnabled()) return;
  if (Mrec* unit = _mrecAd.Get()) unit->ShowMrec(isEnable, true);
}

void MediationManager::HideMrec(bool isCache) {
  if (Mrec* unit = _mrecAd.Get()) unit->ShowMrec(false, isCache);
}

void MediationManager::ResumeMrec() {
  if (!AdsEnabled()) return;
  if (Mrec* unit = _mrecAd.Get()) unit->ShowMrec(unit->cacheShow, false);
}

}  // namespace TessaroSDK
