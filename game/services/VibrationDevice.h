// VibrationDevice: the phone's vibration motor, behind an interface of our own. A phone build
// installs its device; on the desktop and headless the default one logs each request
// ("vibrate: 40 ms") and counts it, for the scenario runner's dump.
//
//   VibrationDevice::Install(std::make_unique<AndroidVibration>());   // phone start-up
//   VibrationDevice::Current().Vibrate(40);
#pragma once

#include <cstdint>
#include <memory>

namespace Lumora {

class VibrationDevice {
 public:
  virtual ~VibrationDevice() = default;
  /// Prepares the facility (asks for the permission on a phone); called again when a new
  /// VibrationController is created, so it must tolerate repeats.
  virtual void Init() = 0;
  /// Buzzes for `milliseconds`.
  virtual void Vibrate(int32_t milliseconds) = 0;

  /// The installed device (the desktop one until another is installed).
  static VibrationDevice& Current();
  /// Installs `device`; null goes back to a fresh desktop device.
  static void Install(std::unique_ptr<VibrationDevice> device);
};

/// The desktop and headless device: logs and counts.
class DesktopVibrationDevice final : public VibrationDevice {
 public:
  void Init() override { ++initCount_; }
  void Vibrate(int32_t milliseconds) override;

  /// Vibrate() calls so far, and the length of the last one.
  int count() const { return count_; }
  int32_t lastMilliseconds() const { return lastMilliseconds_; }
  int initCount() const { return initCount_; }

 private:
  int count_ = 0;
  int initCount_ = 0;
  int32_t lastMilliseconds_ = 0;
};

}  // namespace Lumora
