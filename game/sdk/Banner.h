// Banner: the mediation SDK's banner at the bottom of the screen. It sits on the
// MediationManager object and is created, hidden, when the mediation SDK starts (with the ads
// work); before that showing and hiding do nothing.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace TessaroSDK {

class Banner : public engine::Component {
 public:
  void ShowBanner(bool isEnable);
  bool IsStarted() const { return _isInit; }

 private:
  bool _isInit = false;
};

}  // namespace TessaroSDK
