// SettingPopup: the sound and vibration switches (LRX_SOUND, LRX_VIBRATE). Turning sound off
// silences every playing sound at once, loops included; turning vibration on buzzes once as
// a sample. Closing the popup is an interstitial opportunity.
#pragma once

#include "engine/core/Ref.h"
#include "engine/routine/Behaviour.h"

namespace engine {
class Toggle;
}

namespace Lumora::Popup {

class SettingPopup : public engine::Behaviour {
 public:
  engine::Ref<engine::Toggle> toggleSound;
  engine::Ref<engine::Toggle> toggleVibrate;
  /// The icons that show each switch's state.
  engine::Ref<engine::GameObject> iconSoundOn;
  engine::Ref<engine::GameObject> iconSoundOff;
  engine::Ref<engine::GameObject> iconVibrateOn;
  engine::Ref<engine::GameObject> iconVibrateOff;

  void Awake() override;

  /// The switches and icons as the store has them.
  void Setup();
  void Show();
  void Hide();
  void OnClickToggleSound();
  void OnClickToggleVibrate();
};

}  // namespace Lumora::Popup
