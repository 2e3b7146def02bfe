// SystemCheck: the internet check. After every frame it asks the platform whether the device
// has any internet reachability; while it has none, a dialog covers the game (it takes every
// touch) and the MREC is hidden; when the connection is back the dialog goes and the MREC
// returns if it was wanted. The dialog's button opens the system's Wi-Fi settings.
//
//   if (SystemCheck::instance() && !SystemCheck::instance()->IsConnectInternet()) ...
#pragma once

#include "engine/core/Ref.h"
#include "engine/routine/Behaviour.h"

namespace Lumora::UI {

class SystemCheck : public engine::Behaviour {
 public:
  static SystemCheck* instance() { return instance_; }

  /// The dialog shown while the device is offline (inactive in the scene).
  engine::Ref<engine::GameObject> _internetDailog;

  bool IsConnectInternet() const { return _isConnectInternet; }
  bool IsShowingDialog() const { return _isShowInternetDailog; }

  void Awake() override;
  void OnDestroy() override;
  /// The check, after every frame (InternetChecking).
  void LateUpdate() override;
  /// The dialog's button: the system's Wi-Fi settings (only logged on desktop).
  void GoToWifiSetting();

 private:
  void InternetChecking();

  static inline SystemCheck* instance_ = nullptr;
  bool _isConnectInternet = true;
  bool _isShowInternetDailog = false;
};

}  // namespace Lumora::UI
