/*
 * Sends a short buzz to the installed vibration device when the in-memory switch is on. Creating
 * the component registers it, prepares the device and reads the stored switch; the static calls
 * then share that state.
 */
#include "game/services/VibrationController.h"

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "game/core/Data.h"
#include "game/services/VibrationDevice.h"

namespace Lumora {

void VibrationController::Awake() {
  // The newest component takes over, and clearing the flag lets a later missing instance be
  // reported again.
  instance_ = this;
  warnedNoInstance_ = false;
  VibrationDevice::Current().Init();
  LoadVibrateSetting();
}

void VibrationController::LoadVibrateSetting() { UpdateVibrateStatus(); }

void VibrationController::UpdateVibrateStatus() { _vibrateState = Data::GetVibrateStatus() == 1; }

void VibrationController::VibrateShort() {
  VibrationController* self = instance_.Get();
  if (!self) {
    // Only called once the main scene is up; a call before that is a bug, reported once.
    if (!warnedNoInstance_) engine::Log::Warning("VibrationController: no instance in the scene, no vibration");
    warnedNoInstance_ = true;
    return;
  }
  // The instance is needed only for its shortVibration; the switch itself is static.
  if (_vibrateState) VibrationDevice::Current().Vibrate(self->shortVibration);
}

void VibrationController::TurnOnVibrate() { _vibrateState = true; }
void VibrationController::TurnOffVibrate() { _vibrateState = false; }
void VibrationController::OnOffVibrate() { _vibrateState = !_vibrateState; }

LUMORA_COMPONENT(Lumora::VibrationController, VibrationController) {
  t.Field("shortVibration", &VibrationController::shortVibration);
  t.Handler("LoadVibrateSetting", &VibrationController::LoadVibrateSetting);
}

}  // namespace Lumora
