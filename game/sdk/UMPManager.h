// UMPManager: the consent step before any advertising. It asks the consent client whether
// the player must see the privacy form, shows it if so (the game frozen meanwhile), and then
// starts the ad layer — also when the update or the form fails, but not when the form ends
// and the client says ads may not be requested.
//
//   UMPManager::Instance()->InitUMP([] { MediationManager::Instance()->Init(); },
//                                   [] { engine::Time::SetTimeScale(0); }, [] { engine::Time::SetTimeScale(1); });
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/routine/Behaviour.h"

namespace TessaroSDK {

class UMPManager : public engine::Behaviour {
 public:
  /// The instance made last (it lives on the ad layer's object, which survives scene loads).
  static UMPManager* Instance() { return instance_; }

  /// Ask as a test device located in the European Economic Area.
  bool _isDebug = false;
  std::vector<std::string> _testDeviceIds;

  void Awake() override;
  void OnDestroy() override;

  void InitUMP(std::function<void()> callback, std::function<void()> pauseFunc, std::function<void()> resumeFunc);

 private:
  void OnConsentInfoUpdated(const std::string& error);
  void OnFormDone(const std::string& error);

  static inline UMPManager* instance_ = nullptr;
  std::function<void()> _callback, _pauseFunc, _resumeFunc;
};

}  // namespace TessaroSDK
