/*
 * Turns asset paths into GPU textures and remembers every outcome, failures included. The first
 * request for a path decodes its PNG, or rasterizes its JSON description when there is no PNG,
 * into an RGBA bitmap that is uploaded and cached. Failed paths borrow the id of the 1x1 white
 * texture made in the constructor, so ids in the cache are not all distinct. Construction,
 * destruction and the first lookup of a path all issue GL calls and need a current context.
 */
#include "platform/sdl/Textures.h"

#include <cstring>

#include <stb_image.h>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace platform {

Textures::Textures() {
  Bitmap w;
  w.width = w.height = 1;
  w.rgba = {255, 255, 255, 255};
  white_ = Upload(w);
}

Textures::~Textures() {
  // Failed entries carry the white texture's id, so they are skipped here and that id is deleted
  // once, after the loop.
  for (auto& [path, t] : cache_)
    if (t.id != white_.id) glDeleteTextures(1, &t.id);
  glDeleteTextures(1, &white_.id);
}

engine::Result<Bitmap> Textures::LoadBitmap(std::string_view path) {
  using R = engine::Result<Bitmap>;
  auto png = engine::Resources::FileOf(path, ".png");
  if (!png) return R::Failure("image \"" + std::string(path) + "\": " + png.error());
  // An existing PNG decides the result: if it cannot be decoded the error is returned, and the
  // JSON description is not tried.
  if (std::filesystem::exists(*png)) {
    int w = 0, h = 0, channels = 0;
    // The last argument makes stb_image return four channels whatever the file holds, which is why
    // the sizes below use 4 and not `channels`.
    stbi_uc* pixels = stbi_load(png->string().c_str(), &w, &h, &channels, 4);
    if (!pixels) return R::Failure(png->string() + ": cannot decode the PNG (" + stbi_failure_reason() + ")");
    Bitmap b;
    b.width = w;
    b.height = h;
    b.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    const size_t row = static_cast<size_t>(w) * 4;
    // stb_image returns the top row first, while GL takes the first row as v = 0. With h = 3, row
    // 0 is copied from source row 2.
    for (int y = 0; y < h; ++y)
      std::memcpy(&b.rgba[static_cast<size_t>(y) * row], pixels + static_cast<size_t>(h - 1 - y) * row, row);
    stbi_image_free(pixels);
    BleedEdges(b);
    return b;
  }
  if (engine::Resources::Exists(path, ".json")) {
    auto doc = engine::Resources::LoadJson(path);
    if (!doc) return R::Failure(doc.error());
    auto file = engine::Resources::FileOf(path, ".json");
    return RasterizeSprite(**doc, file ? file->string() : std::string(path));
  }
  return R::Failure("image \"" + std::string(path) + "\": no " + png->string() + " (nor a sprite description .json)");
}

void Textures::BleedEdges(Bitmap& b) {
  const int w = b.width, h = b.height;
  auto at = [&](int x, int y) { return &b.rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4]; };
  std::vector<uint8_t> filled(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int i = 0; i < w * h; ++i) filled[static_cast<size_t>(i)] = b.rgba[static_cast<size_t>(i) * 4 + 3] > 0;
  // Each pass reads `filled` and marks `next`, so colour advances one pixel per pass. With a
  // single array, pixels filled earlier in the scan would feed later ones in the same pass.
  std::vector<uint8_t> next = filled;
  // Colour reaches at most eight pixels out from the visible ones. Alpha is not written, so the
  // filled pixels stay transparent.
  for (int pass = 0; pass < 8; ++pass) {
    bool changed = false;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (filled[static_cast<size_t>(y * w + x)]) continue;
        int sum[3] = {0, 0, 0}, n = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || !filled[static_cast<size_t>(ny * w + nx)]) continue;
            const uint8_t* p = at(nx, ny);
            for (int c = 0; c < 3; ++c) sum[c] += p[c];
            ++n;
          }
        if (n == 0) continue;
        uint8_t* p = at(x, y);
        for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(sum[c] / n);
        next[static_cast<size_t>(y * w + x)] = 1;
        changed = true;
      }
    filled = next;
    if (!changed) break;
  }
}

GpuTexture Textures::Upload(const Bitmap& b) const {
  GpuTexture t;
  t.width = b.width;
  t.height = b.height;
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, b.width, b.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, b.rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return t;
}

const GpuTexture& Textures::Get(std::string_view path) {
  if (auto it = cache_.find(path); it != cache_.end()) return it->second;
  auto bitmap = LoadBitmap(path);
  GpuTexture t;
  if (bitmap) {
    t = Upload(*bitmap);
  } else {
    engine::Log::Error(bitmap.error());
    t = white_;
    t.missing = true;
  }
  // Storing failures too means one log line per bad path and no retry. References into an
  // unordered_map survive rehashing, so the returned one stays valid as more textures are added.
  return cache_.emplace(std::string(path), t).first->second;
}

}  // namespace platform
