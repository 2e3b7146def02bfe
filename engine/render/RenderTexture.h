// RenderTexture: an off-screen picture a camera draws into and the UI shows (the tutorial's
// picture-in-picture). Data only: the platform makes the GPU target from it on first use
// and again whenever version() changes.
//
//   auto rt = RenderTextures::Load("RenderTexture/Tutorial");    // shared per path
//   (*rt)->SetFormat(RenderTextureFormat::ARGB32);
//   camera->targetTexture = *rt;                                   // the camera's size is now rt's
//
// Asset files, content/RenderTexture/<Name>.json:
//   {"width": 512, "height": 512, "depth": 24, "format": "ARGB32"}
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

enum class RenderTextureFormat : uint8_t {
  ARGB32,           // 8-bit normalised RGBA
  ARGB64,           // 16-bit normalised RGBA
  ARGB_HALF,        // 16-bit float RGBA
  ARGB_FLOAT,       // 32-bit float RGBA
  RGB565,           // packed 5-6-5 RGB
  RGB111110_FLOAT,  // packed 11-11-10 float RGB
  DEFAULT,          // the platform's usual colour target (ARGB32 on ours)
  DEFAULT_HDR,      // the platform's high-range colour target (RGB111110_FLOAT on ours)
};

class RenderTexture {
 public:
  /// Sizes in pixels (at least 1); depth in bits: 0 (none), 16 or 24.
  RenderTexture(int width, int height, int depth = 24, RenderTextureFormat format = RenderTextureFormat::DEFAULT);

  int width() const { return width_; }
  int height() const { return height_; }
  int depth() const { return depth_; }
  RenderTextureFormat format() const { return format_; }
  void SetSize(int width, int height);
  void SetDepth(int depthBits);
  void SetFormat(RenderTextureFormat format);
  /// Bumped on every change that needs a new GPU target.
  uint32_t version() const { return version_; }

  /// The asset path it came from, or "" when made in code.
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

 private:
  int width_;
  int height_;
  int depth_;
  RenderTextureFormat format_;
  uint32_t version_ = 1;
  std::string name_;
};

using SharedRenderTexture = std::shared_ptr<RenderTexture>;

class RenderTextures {
 public:
  /// One RenderTexture per path (and content root): a camera and the image showing its
  /// picture that name the same path share it. Errors name the file and the field.
  static Result<SharedRenderTexture> Load(std::string_view path);
  static void ClearCache();
};

}  // namespace engine
