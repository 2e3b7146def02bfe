// UnlockAvaScreen: offers the skin the win bar has just filled (or a random epic skin).
// Built so far: showing and leaving the screen; the portrait, the gift and claim panels come
// with the shop's own work and warn once until then.
#pragma once

#include "engine/routine/Behaviour.h"

namespace Lumora::UI {

class UnlockAvaScreen : public engine::Behaviour {
 public:
  void Show(int skinId);
  void ShowEpic();
  /// Back to the result screen.
  void Hide();
};

}  // namespace Lumora::UI
