/*
 * Keeps one rewarded unit cycling through load, show and reload. InitializeRewardedAds installs
 * the event handlers and starts the first load; ShowRewarded stores the caller's callback, which
 * the reward and display-failure events answer through InvokeCallBack. Closing an ad or failing to
 * display it starts the next load, while a failed load is retried after a delay.
 */
#include "game/sdk/Rewarded.h"

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "game/sdk/AdUnitRetry.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/SDKManager.h"
#include "game/sdk/ScreenHost.h"
#include "game/sdk/remote/TS_Utils.h"
#include "platform/services/Services.h"

namespace TessaroSDK {

LUMORA_COMPONENT(TessaroSDK::Rewarded, Rewarded) {}

namespace {
services::MediationClient& Client() { return services::Services::Current().mediation(); }
}  // namespace

void Rewarded::InitializeRewardedAds() {
  MediationManager* ads = MediationManager::Instance();
  _adUnitId = ads ? ads->REWARDED_ID() : std::string();
  if (_adUnitId.empty()) {
    TS_Utils::Log("RewardedAds key empty, Aborting", LogType::Warning);
    _isInit = false;
    return;
  }
  // The client keeps these handlers, so they test a Ref instead of trusting a raw pointer; an
  // event arriving after this component is gone is dropped.
  engine::Ref<Rewarded> self = this;
  Client().SetUnitEvents(_adUnitId, {
      .onLoaded = [self] { if (self) self->OnLoaded(); },
      .onLoadFailed = [self](int) { if (self) self->OnLoadFailed(); },
      .onDisplayed = [] { SDKManager::PushAFEvent("af_rewarded_ad_displayed"); },
      .onDisplayFailed = [self] { if (self) self->OnDisplayFailed(); },
      .onHidden = [self] { if (self) self->OnHidden(); },
      .onClicked = [] {},
      .onRewardReceived =
          [self] {
            engine::Log::Info("On Reward Received");
            if (self) self->InvokeCallBack(true);
          },
      .onRevenuePaid = [](const services::AdImpression& paid) { MediationManager::OnAdRevenuePaidEvent(paid); },
  });
  TS_Utils::Log("Initialize RewardedAds");
  _isInit = true;
  // Loading comes last, so the handlers are in place before the first result can arrive.
  LoadRewardedAd();
}

bool Rewarded::IsReady() const { return _isInit && Client().IsReady(_adUnitId); }

void Rewarded::LoadRewardedAd() { Client().LoadAd(services::AdFormat::REWARDED, _adUnitId); }

void Rewarded::ShowRewarded(std::function<void(bool)> callBack) {
  if (!_isInit) return;
  _callBack = std::move(callBack);
  SDKManager::PushAFEvent("af_rewarded_ad_eligible");
  if (IsReady()) {
    // Set before the show call; OnHidden or OnDisplayFailed clears it again.
    MediationManager::ToggleIsShowingAds(true);
    Client().ShowAd(_adUnitId, "rewarded");
  } else {
    TS_Utils::Log("Rewarded Ad not ready");
    ScreenHost::ShowNotify(MediationManager::kNoAdsNotice);
    InvokeCallBack(false);
  }
}

// Empties the member before calling, so each callback runs at most once and may itself call
// ShowRewarded: the new callback it stores is not wiped on return.
void Rewarded::InvokeCallBack(bool success) {
  std::function<void(bool)> callBack = std::move(_callBack);
  _callBack = nullptr;
  if (callBack) callBack(success);
}

void Rewarded::OnLoaded() {
  _retryAttempt = 0;
  SDKManager::PushAFEvent("af_rewarded_api_called");
}

void Rewarded::OnLoadFailed() {
  // Counted before the delay is computed, so the first failure asks for the delay of attempt 1.
  // OnLoaded resets the count.
  ++_retryAttempt;
  Invoke(RetryDelaySeconds(_retryAttempt), [this] { LoadRewardedAd(); });
}

void Rewarded::OnHidden() {
  LoadRewardedAd();
  MediationManager::ToggleIsShowingAds(false);
}

// The caller hears false before the showing state is cleared, so its callback still runs with that
// state set.
void Rewarded::OnDisplayFailed() {
  LoadRewardedAd();
  InvokeCallBack(false);
  MediationManager::ToggleIsShowingAds(false);
}

}  // namespace TessaroSDK
