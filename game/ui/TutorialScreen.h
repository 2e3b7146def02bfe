// TutorialScreen: the panel that explains the controls; its start button closes it.
#pragma once

#include "engine/routine/Behaviour.h"

namespace Lumora::UI {

class TutorialScreen : public engine::Behaviour {
 public:
  /// Closes the panel and records that the tutorial was started (LRX_TUTORIAL).
  void ClickStart();
};

}  // namespace Lumora::UI
