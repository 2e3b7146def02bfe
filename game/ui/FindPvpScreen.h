// FindPvpScreen: the PvP search screen, shown instead of home in PvP mode. Built so far: the
// screen itself; the search, the rivals and the back button come with the PvP work and warn
// once until then.
#pragma once

#include "engine/routine/Behaviour.h"

namespace Lumora::UI {

class FindPvpScreen : public engine::Behaviour {
 public:
  void Show();
  void ClickBack();
};

}  // namespace Lumora::UI
