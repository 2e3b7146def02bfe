// XmasPopup: announces the Christmas event; its play button opens the Christmas level select.
#pragma once

#include "engine/routine/Behaviour.h"

namespace Lumora::Popup {

class XmasPopup : public engine::Behaviour {
 public:
  void Show();
  void ClickButtonClose();
  void ClickButtonPlay();
};

}  // namespace Lumora::Popup
