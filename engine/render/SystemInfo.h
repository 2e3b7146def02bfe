// SystemInfo: what the device's GPU can do, answered by the platform layer.
//
// Headless answers as a typical phone running OpenGL ES 3.0 with float colour targets:
// every format but ARGB64 (16-bit normalised RGBA needs an extension phones rarely have),
// so code that picks "the first supported format" behaves as it will on most devices.
// The GL platform replaces the answer with what its context reports.
#pragma once

#include <functional>

#include "engine/render/RenderTexture.h"

namespace engine {

class SystemInfo {
 public:
  using FormatQuery = std::function<bool(RenderTextureFormat)>;

  static bool SupportsRenderTextureFormat(RenderTextureFormat format);
  /// The platform's answer; an empty function restores the headless one.
  static void SetRenderTextureFormatQuery(FormatQuery query);
  /// The headless answer described above.
  static bool HeadlessSupportsRenderTextureFormat(RenderTextureFormat format);
};

}  // namespace engine
