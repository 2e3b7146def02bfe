// RenderTargets: the framebuffers the renderer draws into.
//
//   FrameTarget    the picture being made: multisampled colour + depth, resolved into a plain
//                  texture that is copied to the window or read back for a screenshot;
//   TextureTarget  one per engine::RenderTexture (a second camera's picture a RawImage shows),
//                  remade whenever the texture's size, depth or format changes;
//   ShadowTarget   the sun's depth map.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <epoxy/gl.h>
#include <glm/vec2.hpp>

#include "engine/render/RenderTexture.h"
#include "platform/sdl/GlCaps.h"

namespace platform {

class FrameTarget {
 public:
  FrameTarget() = default;
  ~FrameTarget();
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;

  /// (Re)makes the buffers when the size or sample count changed. False when GL refused.
  bool Ensure(glm::ivec2 size, int samples);
  /// Binds the multisampled framebuffer for drawing.
  void BindForDrawing() const;
  /// Resolves the samples into the plain texture (bound afterwards for reading).
  void Resolve() const;
  /// Copies the resolved picture into `framebuffer` (0: the window) of `size` pixels.
  void CopyTo(GLuint framebuffer, glm::ivec2 size) const;
  /// The resolved picture as RGBA bytes, top row first, alpha forced opaque.
  void ReadPixels(std::vector<uint8_t>& rgba) const;

  glm::ivec2 size() const { return size_; }
  GLuint drawFramebuffer() const { return msaaFbo_ ? msaaFbo_ : resolveFbo_; }

 private:
  void Release();
  glm::ivec2 size_{0};
  int samples_ = 0;
  GLuint msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  GLuint resolveFbo_ = 0, resolveColor_ = 0, resolveDepth_ = 0;
};

struct TextureTarget {
  GLuint fbo = 0;
  GLuint color = 0;  // the texture a RawImage samples
  GLuint depth = 0;
  glm::ivec2 size{0};
  uint32_t version = 0;
};

class TextureTargets {
 public:
  explicit TextureTargets(const GlCaps& caps) : caps_(caps) {}
  ~TextureTargets();
  TextureTargets(const TextureTargets&) = delete;
  TextureTargets& operator=(const TextureTargets&) = delete;

  /// The GPU target of `texture`, made or remade as needed.
  const TextureTarget& Get(const engine::SharedRenderTexture& texture);
  /// Drops the targets of render textures nobody holds any more.
  void Sweep();

 private:
  struct Entry {
    std::weak_ptr<engine::RenderTexture> texture;
    const engine::RenderTexture* key = nullptr;
    TextureTarget target;
  };
  static void Release(TextureTarget& t);
  const GlCaps& caps_;
  std::vector<Entry> entries_;
};

class ShadowTarget {
 public:
  ShadowTarget() = default;
  ~ShadowTarget();
  ShadowTarget(const ShadowTarget&) = delete;
  ShadowTarget& operator=(const ShadowTarget&) = delete;

  bool Ensure(int size);
  GLuint fbo() const { return fbo_; }
  GLuint texture() const { return depth_; }
  int size() const { return size_; }

 private:
  GLuint fbo_ = 0, depth_ = 0;
  int size_ = 0;
};

}  // namespace platform
