// CheckQC: gates the ad layer's start-up on the first remote-configuration result. When
// created it seeds the master ad switch "hien_qc" on the device's first run; on the first
// result announced (fetch failed or values stored) it runs the consent step, which then
// starts the ad layer, freezing the game while a consent form is up.
#pragma once

#include "engine/routine/Behaviour.h"

namespace TessaroSDK {

class CheckQC : public engine::Behaviour {
 public:
  static CheckQC* Instance() { return instance_; }

  /// The first-run value of the master ad switch.
  bool _isEnableQC = true;

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnRemoteConfigFetched(int result);

  static inline CheckQC* instance_ = nullptr;
  int token_ = 0;
};

}  // namespace TessaroSDK
