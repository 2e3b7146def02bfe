/*
 * Creates, reuses and frees the GL framebuffers behind the frame, the render textures and the
 * shadow map. Each kind is asked for through a call that returns early while the request still
 * matches what exists and otherwise rebuilds it. A frame goes through Ensure, BindForDrawing,
 * drawing and Resolve, after which CopyTo or ReadPixels reads the resolved image. The rebuild
 * paths leave framebuffer 0 bound, so callers bind their target afterwards. All of it, destructors
 * included, needs the GL context to be current.
 */
#include "platform/sdl/RenderTargets.h"

#include <algorithm>
#include <cstring>

#include <glm/common.hpp>

namespace platform {

FrameTarget::~FrameTarget() { Release(); }

// GL ignores the name 0 in these delete calls, so a partly built target can be released too.
// Zeroing size_ makes the next Ensure rebuild, since that clamps its request to at least 1 x 1.
void FrameTarget::Release() {
  const GLuint fbos[] = {msaaFbo_, resolveFbo_};
  const GLuint rbs[] = {msaaColor_, msaaDepth_, resolveDepth_};
  glDeleteFramebuffers(2, fbos);
  glDeleteRenderbuffers(3, rbs);
  glDeleteTextures(1, &resolveColor_);
  msaaFbo_ = msaaColor_ = msaaDepth_ = resolveFbo_ = resolveColor_ = resolveDepth_ = 0;
  size_ = {0, 0};
}

bool FrameTarget::Ensure(glm::ivec2 size, int samples) {
  size = glm::max(size, glm::ivec2(1));
  if (size == size_ && samples == samples_) return true;
  Release();
  size_ = size;
  samples_ = samples;

  glGenTextures(1, &resolveColor_);
  glBindTexture(GL_TEXTURE_2D, resolveColor_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &resolveFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveColor_, 0);
  if (samples <= 1) {
    // Without multisampling the resolve target is drawn into directly and needs depth.
    glGenRenderbuffers(1, &resolveDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, resolveDepth_);
  }
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

  // The multisampled pair takes the drawing and the resolve texture gets the result;
  // drawFramebuffer picks this framebuffer whenever it exists.
  if (ok && samples > 1) {
    glGenRenderbuffers(1, &msaaColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    glGenRenderbuffers(1, &msaaDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, size.x, size.y);
    glGenFramebuffers(1, &msaaFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
    ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // A refused setup leaves nothing behind, and the cleared size lets the same request be tried
  // again.
  if (!ok) Release();
  return ok;
}

void FrameTarget::BindForDrawing() const {
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer());
  glViewport(0, 0, size_.x, size_.y);
}

void FrameTarget::Resolve() const {
  // Without multisampling the drawing already went into the resolve framebuffer, and just the read
  // binding is left to do.
  if (msaaFbo_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    // The rectangles are the same on both sides, as ES 3.0 demands when blitting from a
    // multisampled buffer.
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
}

// Reads the resolve framebuffer, so with multisampling Resolve has to come first or stale content
// is copied.
void FrameTarget::CopyTo(GLuint framebuffer, glm::ivec2 size) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  // Equal sizes copy pixel for pixel; linear filtering matters only when the picture is scaled.
  const GLenum filter = size == size_ ? GL_NEAREST : GL_LINEAR;
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, filter);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void FrameTarget::ReadPixels(std::vector<uint8_t>& rgba) const {
  const size_t row = static_cast<size_t>(size_.x) * 4;
  rgba.resize(row * static_cast<size_t>(size_.y));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  // Keeps rows free of padding to match the row arithmetic: an alignment of 8 would stretch a
  // 3-pixel row from 12 to 16 bytes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL's rows run bottom-up; images run top-down.
  std::vector<uint8_t> swap(row);
  // Swaps mirrored rows up to the middle: of 5 rows, 0 trades with 4 and 1 with 3, and row 2 stays
  // put.
  for (int y = 0; y < size_.y / 2; ++y) {
    uint8_t* a = &rgba[static_cast<size_t>(y) * row];
    uint8_t* b = &rgba[static_cast<size_t>(size_.y - 1 - y) * row];
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

TextureTargets::~TextureTargets() {
  for (Entry& e : entries_) Release(e.target);
}

void TextureTargets::Release(TextureTarget& t) {
  glDeleteFramebuffers(1, &t.fbo);
  glDeleteTextures(1, &t.color);
  glDeleteRenderbuffers(1, &t.depth);
  t = TextureTarget{};
}

// Finds the entry by the texture's address, then rebuilds the GL objects when the version has
// moved on. The texture must not be null. The returned reference points into entries_, so a later
// Get that adds an entry, or a Sweep, may invalidate it.
const TextureTarget& TextureTargets::Get(const engine::SharedRenderTexture& texture) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == texture.get(); });
  // A freed texture's address can be handed out again, so a matching key with an expired weak
  // pointer belongs to a dead texture; its target is dropped and the entry taken over.
  if (it == entries_.end() || it->texture.expired()) {
    if (it == entries_.end()) it = entries_.insert(entries_.end(), Entry{});
    Release(it->target);
    it->texture = texture;
    it->key = texture.get();
  }
  TextureTarget& t = it->target;
  if (t.fbo && t.version == texture->version()) return t;

  Release(t);
  const GlFormat f = caps_.FormatFor(texture->format());
  t.size = {texture->width(), texture->height()};
  t.version = texture->version();
  glGenTextures(1, &t.color);
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(f.internalFormat), t.size.x, t.size.y, 0, f.format, f.type, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  // A depth of 0 gets no buffer, 1 to 23 gets 16 bits, and 24 or more gets 24.
  if (texture->depth() > 0) {
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, texture->depth() >= 24 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, t.size.x,
                          t.size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
  }
  // Start transparent, so an image showing a camera that has not drawn yet shows nothing.
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return t;
}

void TextureTargets::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->texture.expired()) {
      // Entry has no destructor that frees GL objects, so they go before the erase, which returns
      // the next entry to look at.
      Release(it->target);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

ShadowTarget::~ShadowTarget() {
  glDeleteFramebuffers(1, &fbo_);
  glDeleteTextures(1, &depth_);
}

bool ShadowTarget::Ensure(int size) {
  // size_ is kept even after a failure, so fbo_ is checked too; otherwise a repeat of the same
  // size would report success without a map.
  if (size == size_ && fbo_) return true;
  glDeleteFramebuffers(1, &fbo_);
  glDeleteTextures(1, &depth_);
  size_ = size;
  glGenTextures(1, &depth_);
  glBindTexture(GL_TEXTURE_2D, depth_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampling through a shadow sampler returns a comparison instead of the depth: a reference of
  // 0.4 against a stored 0.5 passes and gives 1, and linear filtering may blend neighbouring
  // results.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  // A depth-only framebuffer: ES needs the draw buffer switched off explicitly too.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &depth_);
    fbo_ = depth_ = 0;
  }
  return ok;
}

}  // namespace platform
