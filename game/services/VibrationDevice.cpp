/*
 * Holds the one vibration device in use and supplies a logging, counting one by default.
 */
#include "game/services/VibrationDevice.h"

#include <string>

#include "engine/core/Log.h"

namespace Lumora {
namespace {

std::unique_ptr<VibrationDevice>& Installed() {
  static std::unique_ptr<VibrationDevice> device = std::make_unique<DesktopVibrationDevice>();
  return device;
}

}  // namespace

VibrationDevice& VibrationDevice::Current() { return *Installed(); }

void VibrationDevice::Install(std::unique_ptr<VibrationDevice> device) {
  // Replacing destroys the former device, so a reference kept from Current() is no longer valid; a
  // null argument also starts the counts again from zero.
  Installed() = device ? std::move(device) : std::make_unique<DesktopVibrationDevice>();
}

void DesktopVibrationDevice::Vibrate(int32_t milliseconds) {
  ++count_;
  lastMilliseconds_ = milliseconds;
  engine::Log::Info("vibrate: " + std::to_string(milliseconds) + " ms");
}

}  // namespace Lumora
