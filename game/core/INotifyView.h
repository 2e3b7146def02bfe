// INotifyView: the one-second notice banner as the layers below the screens see it. The
// screens' NotifyView implements it; the level loader finds it through FindObjectOfType to
// tell the player about a level it could not place.
#pragma once

#include <string>

namespace Lumora {

class INotifyView {
 public:
  virtual ~INotifyView() = default;
  /// Shows `description` for one second of real time.
  virtual void Show(const std::string& description) = 0;
};

}  // namespace Lumora
