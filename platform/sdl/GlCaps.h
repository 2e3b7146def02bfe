// GlCaps: what the current GL context can render into, found by trying it once.
//
//   GlCaps caps = GlCaps::Probe(GlProfile::ES);
//   if (caps.Supports(RenderTextureFormat::ARGB_HALF)) ...
//   GlFormat f = caps.FormatFor(rt.format());   // the GL formats behind a render texture
//
// Each colour format is tried as a real framebuffer attachment, so the answer is what the
// driver does rather than what the version number promises (ES 3.0 renders to float and
// 16-bit formats only through extensions).
#pragma once

#include <array>

#include <epoxy/gl.h>

#include "engine/render/RenderTexture.h"
#include "platform/sdl/GlWindow.h"

namespace platform {

struct GlFormat {
  GLenum internalFormat = GL_RGBA8;
  GLenum format = GL_RGBA;
  GLenum type = GL_UNSIGNED_BYTE;
};

class GlCaps {
 public:
  static GlCaps Probe(GlProfile profile);

  bool Supports(engine::RenderTextureFormat format) const;
  /// The GL formats for `format`; DEFAULT and unsupported formats get 8-bit RGBA, DEFAULT_HDR
  /// the packed float format when it renders, else 8-bit RGBA.
  GlFormat FormatFor(engine::RenderTextureFormat format) const;
  /// Up to 4: how many samples the renderer's own targets use.
  int maxSamples() const { return maxSamples_; }
  int maxTextureSize() const { return maxTextureSize_; }

 private:
  static constexpr size_t kCount = static_cast<size_t>(engine::RenderTextureFormat::DEFAULT_HDR) + 1;
  std::array<bool, kCount> supported_{};
  int maxSamples_ = 1;
  int maxTextureSize_ = 2048;
};

}  // namespace platform
