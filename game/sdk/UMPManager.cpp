/*
 * Runs the consent steps in sequence: InitUMP stores the three callbacks and requests an update,
 * its result leads to the form, and the form's end resumes the game and may start the ads. A new
 * InitUMP call replaces the stored callbacks.
 */
#include "game/sdk/UMPManager.h"

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "platform/services/Services.h"

namespace TessaroSDK {

LUMORA_COMPONENT(TessaroSDK::UMPManager, UMPManager) {
  t.Field("_isDebug", &UMPManager::_isDebug);
  t.Field("_testDeviceIds", &UMPManager::_testDeviceIds);
}

void UMPManager::Awake() { instance_ = this; }

void UMPManager::OnDestroy() {
  // Clears the pointer only if it is still this object's, so destroying an older instance does not
  // unset a newer one.
  if (instance_ == this) instance_ = nullptr;
}

void UMPManager::InitUMP(std::function<void()> callback, std::function<void()> pauseFunc,
                         std::function<void()> resumeFunc) {
  _callback = std::move(callback);
  _pauseFunc = std::move(pauseFunc);
  _resumeFunc = std::move(resumeFunc);
  services::ConsentRequest request;
  request.tagForUnderAgeOfConsent = false;
  if (_isDebug) {
    request.debugGeographyEea = true;
    request.testDeviceIds = _testDeviceIds;
  }
  engine::Ref<UMPManager> self = this;
  services::Services::Current().consent().RequestConsentInfoUpdate(request, [self](std::string error) {
    if (self) self->OnConsentInfoUpdated(error);
  });
}

void UMPManager::OnConsentInfoUpdated(const std::string& error) {
  if (!error.empty()) {
    engine::Log::Warning("consent: " + error + "; ads start without the form");
    // The game has not been paused yet at this point, so no resume is needed.
    if (_callback) _callback();
    return;
  }
  // Runs even if no form turns out to be required; OnFormDone makes the matching resume call.
  if (_pauseFunc) _pauseFunc();
  engine::Ref<UMPManager> self = this;
  services::Services::Current().consent().LoadAndShowConsentFormIfRequired([self](std::string formError) {
    if (self) self->OnFormDone(formError);
  });
}

void UMPManager::OnFormDone(const std::string& error) {
  // Resumes first, whatever the outcome, so the game does not stay frozen when ads are refused.
  if (_resumeFunc) _resumeFunc();
  if (!error.empty()) engine::Log::Warning("consent: " + error);
  if (!error.empty() || services::Services::Current().consent().CanRequestAds()) {
    if (_callback) _callback();
  } else {
    engine::Log::Line("consent: ads may not be requested");
  }
}

}  // namespace TessaroSDK
