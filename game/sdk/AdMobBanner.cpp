#include "game/sdk/AdMobBanner.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace TessaroSDK {

LUMORA_COMPONENT(TessaroSDK::AdMobBanner, AdMobBanner) {
  t.Field("ANDROID_AD_UNIT_ID", &AdMobBanner::ANDROID_AD_UNIT_ID);
  t.Field("IOS_AD_UNIT_ID", &AdMobBanner::IOS_AD_UNIT_ID);
  t.Field("IsDebug", &AdMobBanner::IsDebug);
}

void AdMobBanner::Awake() {
  TS_Singleton::Awake();
  if (!gameObject()->ParentObject()) engine::DontDestroyOnLoad(gameObject());
}

void AdMobBanner::SetLoad() {
  engine::Log::Line("==> admob banner set load");
  canShow = true;
}

void AdMobBanner::ReloadBanner() {
  engine::Log::Line("==> admob banner reload");
  if (canShow) LoadAd();
}

void AdMobBanner::LoadAd() {
  // The banner view, the request and the reload timer need the ad network client, which
  // comes with the ads work; until then an allowed load is only reported.
  if (!warnedNoClient_) engine::Log::Warning("collapsible banner: no ad network client yet; nothing is loaded");
  warnedNoClient_ = true;
}

}  // namespace TessaroSDK
