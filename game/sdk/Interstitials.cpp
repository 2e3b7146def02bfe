/*
 * Keeps one full-screen ad loaded and shows it when the pacing allows. InitializeInterstitialAds
 * hooks the unit's events and starts the first load; from then on the client's events drive the
 * cycle, since a failed load, a closed ad and a failed show each lead to another load. A show
 * request leaves its caller in _callBack, and the closing or failure event answers it through
 * InvokeCallBack. The same two events must also end the pause that ToggleIsShowingAds(true) began
 * before the show.
 */
#include "game/sdk/Interstitials.h"

#include <cstdio>

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/Config.h"
#include "game/core/Data.h"
#include "game/sdk/AdUnitRetry.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/SDKManager.h"
#include "game/sdk/remote/TS_Data.h"
#include "game/sdk/remote/TS_Utils.h"
#include "platform/services/Services.h"

namespace TessaroSDK {

LUMORA_COMPONENT(TessaroSDK::Interstitials, Interstitials) { t.Field("_timeInter", &Interstitials::_timeInter); }

namespace {
/// Numbered "displayed" events are sent for the first this many interstitials of a device.
constexpr int kNumberedDisplayedEvents = 20;

services::MediationClient& Client() { return services::Services::Current().mediation(); }

/// Seconds to two decimals without trailing zeros: frame times summed to 20 s read "20".
std::string SecondsText(float seconds) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(seconds));
  std::string text = buffer;
  // The decimal point stops the trimming, so zeros of the whole part survive: "12.50" becomes
  // "12.5", while "100.00" becomes "100." and then "100".
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}
}  // namespace

void Interstitials::Update() {
  if (_isInit) _timeInter += engine::Time::UnscaledDeltaTime();
}

void Interstitials::InitializeInterstitialAds() {
  MediationManager* ads = MediationManager::Instance();
  _adUnitId = ads ? ads->INTERSTITIAL_ID() : std::string();
  if (_adUnitId.empty()) {
    TS_Utils::Log("InterstitialAds key empty, Aborting", LogType::Warning);
    _isInit = false;
    return;
  }
  engine::Ref<Interstitials> self = this;
  Client().SetUnitEvents(_adUnitId, {
      .onLoaded = [self] { if (self) self->OnLoaded(); },
      .onLoadFailed = [self](int) { if (self) self->OnLoadFailed(); },
      .onDisplayed = [self] { if (self) self->OnDisplayed(); },
      .onDisplayFailed = [self] { if (self) self->OnDisplayFailed(); },
      .onHidden = [self] { if (self) self->OnHidden(); },
      .onClicked = [] {},
      .onRewardReceived = {},
      .onRevenuePaid = [](const services::AdImpression& paid) { MediationManager::OnAdRevenuePaidEvent(paid); },
  });
  TS_Utils::Log("Initialize InterstitialAds");
  _isInit = true;
  LoadInterstitial();
}

bool Interstitials::IsReady() const { return _isInit && Client().IsReady(_adUnitId); }

void Interstitials::LoadInterstitial() { Client().LoadAd(services::AdFormat::INTERSTITIAL, _adUnitId); }

void Interstitials::ShowInterstitial(bool isResume, int targetLevel, std::function<void(bool)> callBack) {
  if (Lumora::CONFIG::IS_HACK_ADS || !_isInit) return;
  const int interval = TS_Data::GetIntData("ads_interval");
  engine::Log::Info("==> check inter time:" + std::to_string(interval) + "    " + SecondsText(_timeInter));
  if (!isResume) {
    if (targetLevel < 0) targetLevel = Lumora::Data::GetLevel();
    // With ads_local_show 3 and ads_interval 30, level 3 is refused whatever the time, and level 4
    // is refused at 29.5 s with "0.5 sec left" but passes at 30 s. A resume request skips both
    // tests.
    if (TS_Data::GetIntData("ads_local_show") >= targetLevel || _timeInter < static_cast<float>(interval)) {
      TS_Utils::Log("Interstitial threshold not reacherd " + SecondsText(static_cast<float>(interval) - _timeInter) +
                    " sec left");
      if (callBack) callBack(false);
      return;
    }
  }
  // Sent once the pacing has passed but before readiness is known, so it also counts requests that
  // find no ad loaded.
  SDKManager::PushAFEvent("af_inters_ad_eligible");
  _callBack = std::move(callBack);
  if (IsReady()) {
    engine::Log::Info("==> check inter: ad show");
    MediationManager::ToggleIsShowingAds(true);
    Client().ShowAd(_adUnitId, "inter");
  } else {
    InvokeCallBack(false);
    TS_Utils::Log("Interstitial Ad not ready");
  }
}

void Interstitials::InvokeCallBack(bool success) {
  // The member is emptied before the call, so a callback that asks for another interstitial can
  // store its own caller without it being wiped here.
  std::function<void(bool)> callBack = std::move(_callBack);
  _callBack = nullptr;
  if (callBack) callBack(success);
}

void Interstitials::OnLoaded() {
  _retryAttempt = 0;
  SDKManager::PushAFEvent("af_inters_api_called");
}

void Interstitials::OnLoadFailed() {
  ++_retryAttempt;
  Invoke(RetryDelaySeconds(_retryAttempt), [this] { LoadInterstitial(); });
}

void Interstitials::OnDisplayed() {
  SDKManager::PushAFEvent("af_inters_displayed");
  const int count = TS_Data::AFInterDisplayedTime() + 1;
  TS_Data::SetAFInterDisplayedTime(count);
  engine::Log::Info("ads inters displayed count " + std::to_string(count));
  if (count <= kNumberedDisplayedEvents) SDKManager::PushAFEvent("af_inters_displayed_" + std::to_string(count) + "_times");
}

// The caller is answered while the game is still paused and _timeInter still holds the old count;
// a time scale set by the callback is replaced by 1 in the last step.
void Interstitials::OnHidden() {
  engine::Log::Info("==> check inter: ad hide");
  LoadInterstitial();
  InvokeCallBack(true);
  _timeInter = 0.0f;
  MediationManager::ToggleIsShowingAds(false);
}

// _timeInter is left alone: a show that failed does not restart the interval.
void Interstitials::OnDisplayFailed() {
  engine::Log::Info("==> check inter: ad fail to display");
  LoadInterstitial();
  InvokeCallBack(false);
  MediationManager::ToggleIsShowingAds(false);
}

}  // namespace TessaroSDK
