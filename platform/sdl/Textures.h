// Textures: sprites and material textures on the GPU, by asset path, loaded on first use.
//
//   const GpuTexture& t = textures.Get("Img/IconSkin/Char_3");   // Img/IconSkin/Char_3.png
//   glBindTexture(GL_TEXTURE_2D, t.id);
//
// A path names a PNG ("<path>.png", decoded by stb_image) or, when there is none, a sprite
// description ("<path>.json", see SpriteShapes.h). Colour textures are sRGB and mipmapped, so
// sampling returns linear colour. A missing or broken file is reported once and draws white.
#pragma once

#include <string>
#include <string_view>
#include <functional>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/vec2.hpp>

#include "engine/core/Result.h"
#include "platform/sdl/SpriteShapes.h"

namespace platform {

/// Lets string-keyed maps be searched with a string_view (no allocation per lookup).
struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct GpuTexture {
  GLuint id = 0;
  int width = 1;   // pixels
  int height = 1;
  bool missing = false;  // the white stand-in for a file that failed
  glm::vec2 size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
};

class Textures {
 public:
  Textures();
  ~Textures();
  Textures(const Textures&) = delete;
  Textures& operator=(const Textures&) = delete;

  /// A 1x1 white texture: what an image without a sprite draws with.
  const GpuTexture& White() const { return white_; }
  const GpuTexture& Get(std::string_view path);

  /// Decodes "<content>/<path>.png", or draws "<content>/<path>.json"; rows bottom-up.
  static engine::Result<Bitmap> LoadBitmap(std::string_view path);
  /// Fills the colour of fully transparent pixels from their neighbours, so filtering and
  /// mipmaps blend into the sprite's own colour instead of black.
  static void BleedEdges(Bitmap& bitmap);

 private:
  GpuTexture Upload(const Bitmap& bitmap) const;

  GpuTexture white_;
  std::unordered_map<std::string, GpuTexture, StringHash, std::equal_to<>> cache_;
};

}  // namespace platform
