/*
 * Seeds the master ad switch on the first run, then waits for a remote-configuration result and
 * starts the consent step with it. The subscription made in Awake ends at the first result, or in
 * OnDestroy if none came.
 */
#include "game/sdk/CheckQC.h"

#include <string>

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "game/sdk/FirebaseManager.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/UMPManager.h"
#include "game/sdk/remote/TS_Utils.h"

namespace TessaroSDK {

LUMORA_COMPONENT(TessaroSDK::CheckQC, CheckQC) { t.Field("_isEnableQC", &CheckQC::_isEnableQC); }

void CheckQC::Awake() {
  instance_ = this;
  engine::Log::Line("AOA start");
  // A missing marker reads as 0, which means a first run. On later runs the stored "hien_qc" is
  // left alone, so a value written since then, such as one from the remote configuration,
  // survives.
  if (engine::Store::GetInt("remote_check_qc", 0) != 1) {
    engine::Store::SetInt("hien_qc", TS_Utils::BoolToInt(_isEnableQC));
    engine::Store::SetInt("remote_check_qc", 1);
  }
  token_ = FirebaseManager::OnRemoteConfigFetched.Subscribe([this](int result) { OnRemoteConfigFetched(result); });
}

void CheckQC::OnDestroy() {
  FirebaseManager::OnRemoteConfigFetched.Unsubscribe(token_);
  if (instance_ == this) instance_ = nullptr;
}

void CheckQC::OnRemoteConfigFetched(int result) {
  // Unsubscribed before anything else, because a failed fetch can announce 1 and later 2, and the
  // consent step must start only once.
  FirebaseManager::OnRemoteConfigFetched.Unsubscribe(token_);
  token_ = 0;
  engine::Log::Line("Check QC Receive firebase result " + std::to_string(result));
  engine::Log::Line("===>AOA start ump");
  UMPManager* ump = UMPManager::Instance();
  if (!ump) return;
  ump->InitUMP([] { if (MediationManager* ads = MediationManager::Instance()) ads->Init(); },
               [] { MediationManager::SetGamePaused(true); }, [] { MediationManager::SetGamePaused(false); });
}

}  // namespace TessaroSDK
