// SettingPopup: the sound and vibration switches. Built so far: opening and closing it
// (closing is an interstitial opportunity); the switches come with the popups' own work.
#pragma once

#include "engine/routine/Behaviour.h"

namespace Lumora::Popup {

class SettingPopup : public engine::Behaviour {
 public:
  void Show();
  void Hide();
  void OnClickToggleSound();
  void OnClickToggleVibrate();
};

}  // namespace Lumora::Popup
