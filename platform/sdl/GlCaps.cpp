/*
 * Finds out which render-texture formats the current context can draw into, and maps engine
 * formats to GL ones. Probe() attaches a tiny texture of each format to a framebuffer and records
 * the outcome in a table indexed by the enum's value. Supports() reads that table, and FormatFor()
 * uses it to choose between a format's natural GL equivalent and 8-bit RGBA. After probing, the
 * queries make no GL calls.
 */
#include "platform/sdl/GlCaps.h"

#include <algorithm>

namespace platform {
namespace {

using engine::RenderTextureFormat;

// ARGB32, DEFAULT and any value without a case leave the switch and get 8-bit RGBA, which is also
// the fallback in FormatFor().
GlFormat Natural(RenderTextureFormat f) {
  switch (f) {
    case RenderTextureFormat::ARGB64: return {GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT};
    case RenderTextureFormat::ARGB_HALF: return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT};
    case RenderTextureFormat::ARGB_FLOAT: return {GL_RGBA32F, GL_RGBA, GL_FLOAT};
    case RenderTextureFormat::RGB565: return {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case RenderTextureFormat::RGB111110_FLOAT:
    case RenderTextureFormat::DEFAULT_HDR: return {GL_R11F_G11F_B10F, GL_RGB, GL_UNSIGNED_INT_10F_11F_11F_REV};
    case RenderTextureFormat::ARGB32:
    case RenderTextureFormat::DEFAULT: break;
  }
  return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
}

bool Renders(const GlFormat& f) {
  // glGetError reports errors left by earlier calls too; without draining them, an old one would
  // count against this format.
  while (glGetError() != GL_NO_ERROR) {
  }
  GLuint tex = 0, fbo = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(f.internalFormat), 4, 4, 0, f.format, f.type, nullptr);
  // A rejected texture format skips the framebuffer test. On either path texture 0 ends up bound,
  // so the caller's binding is lost.
  bool ok = glGetError() == GL_NO_ERROR;
  if (ok) {
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
    ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  glDeleteTextures(1, &tex);
  // Errors raised by the attempt are dropped here, so they do not surface in a later, unrelated
  // check.
  while (glGetError() != GL_NO_ERROR) {
  }
  return ok;
}

}  // namespace

GlCaps GlCaps::Probe(GlProfile profile) {
  GlCaps caps;
  for (size_t i = 0; i < kCount; ++i) {
    // The table relies on enum values running from 0 with DEFAULT_HDR last, because kCount is that
    // value plus one.
    const auto f = static_cast<RenderTextureFormat>(i);
    // 16-bit normalised formats do not exist in ES 3.0 without an extension, whose enums
    // the core GL_RGBA16 does not match.
    if (f == RenderTextureFormat::ARGB64 && profile == GlProfile::ES && !epoxy_has_gl_extension("GL_EXT_texture_norm16")) {
      caps.supported_[i] = false;
      continue;
    }
    caps.supported_[i] = Renders(Natural(f));
  }
  // Both defaults count as supported whatever the probe said, since FormatFor() can give them
  // 8-bit RGBA.
  caps.supported_[static_cast<size_t>(RenderTextureFormat::DEFAULT)] = true;
  caps.supported_[static_cast<size_t>(RenderTextureFormat::DEFAULT_HDR)] = true;  // falls back to 8-bit
  // The initial values stand if a query fails and writes nothing.
  GLint samples = 1, size = 2048;
  glGetIntegerv(GL_MAX_SAMPLES, &samples);
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  // A driver offering 8 samples is held to 4, and one reporting 0 gives 1.
  caps.maxSamples_ = std::clamp(samples, 1, 4);
  caps.maxTextureSize_ = size;
  return caps;
}

bool GlCaps::Supports(RenderTextureFormat format) const {
  const auto i = static_cast<size_t>(format);
  return i < kCount && supported_[i];
}

GlFormat GlCaps::FormatFor(RenderTextureFormat format) const {
  // DEFAULT_HDR's own entry is forced to true, so the packed float format it maps to is asked
  // about instead.
  if (format == RenderTextureFormat::DEFAULT_HDR)
    return Supports(RenderTextureFormat::RGB111110_FLOAT) ? Natural(format) : Natural(RenderTextureFormat::ARGB32);
  if (format == RenderTextureFormat::DEFAULT || !Supports(format)) return Natural(RenderTextureFormat::ARGB32);
  return Natural(format);
}

}  // namespace platform
