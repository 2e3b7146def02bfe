/*
 * Turns the platform's reachability answer into two flags and a dialog once per LateUpdate. The
 * dialog's own active state serves as the memory of the last check, so the dialog and the MREC are
 * touched only when that state and the answer disagree.
 */
#include "game/ui/SystemCheck.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "game/sdk/MediationManager.h"
#include "platform/services/Services.h"

LUMORA_COMPONENT(Lumora::UI::SystemCheck, SystemCheck) {
  t.Field("_internetDailog", &Lumora::UI::SystemCheck::_internetDailog);
  t.Handler("GoToWifiSetting", &Lumora::UI::SystemCheck::GoToWifiSetting);
}

namespace Lumora::UI {

void SystemCheck::Awake() { instance_ = this; }

void SystemCheck::OnDestroy() {
  // Clears the pointer only if it is still this object's, so a newer instance that registered in
  // Awake stays reachable.
  if (instance_ == this) instance_ = nullptr;
}

void SystemCheck::LateUpdate() { InternetChecking(); }

void SystemCheck::InternetChecking() {
  engine::GameObject* dialog = _internetDailog.Get();
  const bool showing = dialog && dialog->activeSelf();
  TessaroSDK::MediationManager* ads =
      TessaroSDK::MediationManager::Exists() ? TessaroSDK::MediationManager::Instance() : nullptr;
  if (services::Services::Current().InternetReachable()) {
    _isShowInternetDailog = false;
    _isConnectInternet = true;
    if (showing) {
      dialog->SetActive(false);
      if (ads) ads->ResumeMrec();
    }
    return;
  }
  _isShowInternetDailog = true;
  _isConnectInternet = false;
  // With no dialog set, the flags still follow the connection.
  if (!showing && dialog) {
    dialog->SetActive(true);
    // Hidden without forgetting the wish, so ResumeMrec can bring it back.
    if (ads) ads->HideMrec(false);
  }
}

void SystemCheck::GoToWifiSetting() { services::Services::Current().OpenWifiSettings(); }

}  // namespace Lumora::UI
