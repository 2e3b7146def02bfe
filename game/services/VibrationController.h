// VibrationController: the game's short buzz, behind the vibration switch (LRX_VIBRATE).
//
//   VibrationController::VibrateShort();        // the hero is hit: buzzes when vibration is on
//   Data::SetVibrateStatus(1);                  // the settings toggle stores the switch,
//   VibrationController::UpdateVibrateStatus(); // then has it read again
//
// One component in the main scene registers itself when created (and initialises the device
// and reads the switch); the static operations use it. The On/Off operations change only the
// state in memory, never the store.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Lumora {

class VibrationController : public engine::Component {
 public:
  /// Milliseconds of a short buzz (set in the scene).
  int32_t shortVibration = 40;

  /// Buzzes for `shortVibration` ms when vibration is on.
  static void VibrateShort();
  static void TurnOnVibrate();
  static void TurnOffVibrate();
  /// Turns vibration on when off and off when on.
  static void OnOffVibrate();
  /// Reads the stored switch again (on when 1).
  static void UpdateVibrateStatus();
  static bool VibrateState() { return _vibrateState; }

  /// Reads the stored switch again (the scene's handler; the same as UpdateVibrateStatus).
  void LoadVibrateSetting();

  void Awake() override;

 private:
  static inline engine::Ref<VibrationController> instance_;
  static inline bool _vibrateState = true;
  static inline bool warnedNoInstance_ = false;
};

}  // namespace Lumora
