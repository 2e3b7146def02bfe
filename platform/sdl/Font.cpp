/*
 * Turns a TrueType file into signed-distance glyphs packed in one byte atlas in memory, and
 * mirrors that atlas into a GL texture on request. Load() parses the font and bakes printable
 * ASCII; Find() bakes other characters when they are first asked for. Bake() writes pixels and
 * widens a range of dirty rows, which Texture() later sends to the GPU. Call Texture() after the
 * Find() calls of a draw, or glyphs baked in between are absent from the GPU copy. Loading and
 * baking make no GL calls; Texture() and the destructor need the context current.
 */
#include "platform/sdl/Font.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <stb_truetype.h>

namespace platform {

std::filesystem::path FindDefaultFontFile() {
  std::error_code ec;
  // An unset or empty variable, or one naming a path that does not exist, falls through to the
  // system paths. The error_code overload keeps a failed lookup from throwing.
  if (const char* env = std::getenv("LUMORA_FONT"); env && *env && std::filesystem::exists(env, ec)) return env;
  for (const char* candidate : {
           "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
           "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
           "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
           "/usr/local/share/fonts/DejaVuSans-Bold.ttf",
       }) {
    if (std::filesystem::exists(candidate, ec)) return candidate;
  }
  return {};
}

struct Font::Impl {
  stbtt_fontinfo info{};
  float scale = 1.0f;  // font units to base pixels
};

engine::Result<std::unique_ptr<Font>> Font::Load(const std::filesystem::path& file) {
  using R = engine::Result<std::unique_ptr<Font>>;
  if (file.empty())
    return R::Failure("no UI font found: install the Debian package fonts-dejavu-core or point LUMORA_FONT at a .ttf");
  // Opening at the end makes tellg() below return the file's size, hence the seek back to 0 before
  // reading.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return R::Failure(file.string() + ": cannot read the font");
  std::unique_ptr<Font> font(new Font());
  const std::streamsize bytes = in.tellg();
  if (bytes <= 0) return R::Failure(file.string() + ": empty font file");
  font->fileData_.resize(static_cast<size_t>(bytes));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(font->fileData_.data()), bytes)) return R::Failure(file.string() + ": cannot read the font");
  font->impl_ = std::make_unique<Impl>();
  // stb keeps this pointer inside `info` and reads outlines through it on each bake, so fileData_
  // must not be resized or freed while the font lives.
  const unsigned char* data = font->fileData_.data();
  const int offset = stbtt_GetFontOffsetForIndex(data, 0);
  if (offset < 0 || !stbtt_InitFont(&font->impl_->info, data, offset))
    return R::Failure(file.string() + ": not a TrueType font");
  // The scale is kBaseSize over ascent minus descent. With 1900 and -500 font units that is 64 /
  // 2400, giving an ascent of about 50.7 and a descent of about -13.3 base pixels.
  font->impl_->scale = stbtt_ScaleForPixelHeight(&font->impl_->info, kBaseSize);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font->impl_->info, &ascent, &descent, &gap);
  font->ascent_ = static_cast<float>(ascent) * font->impl_->scale;
  font->descent_ = static_cast<float>(descent) * font->impl_->scale;
  font->lineGap_ = static_cast<float>(gap) * font->impl_->scale;
  font->atlas_.assign(static_cast<size_t>(kAtlasWidth) * kAtlasHeight, 0);
  // Baking needs the scale and the allocated atlas, so this comes last.
  for (char32_t c = 32; c < 127; ++c) font->Bake(c);
  return font;
}

Font::~Font() {
  if (texture_) glDeleteTextures(1, &texture_);
}

// The returned pointer stays valid as more glyphs are baked: unordered_map does not move its
// elements when it rehashes, and nothing here erases them.
const Glyph* Font::Find(char32_t codepoint) {
  if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return &it->second;
  return Bake(codepoint);
}

const Glyph* Font::Bake(char32_t codepoint) {
  const stbtt_fontinfo& info = impl_->info;
  const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
  Glyph g;
  g.index = index;
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
  g.advance = static_cast<float>(advance) * impl_->scale;

  int w = 0, h = 0, xoff = 0, yoff = 0;
  // The outline gets the value 128 and each pixel of distance changes it by kDistanceScale: 5
  // pixels outside is 128 - 64 = 64, and at the full padding of 10 it reaches 0.
  unsigned char* sdf = stbtt_GetGlyphSDF(&info, impl_->scale, index, kPadding, 128, kDistanceScale, &w, &h, &xoff, &yoff);
  // Blanks such as the space yield no bitmap. They skip the packing but are still stored below,
  // with their advance and a zero size.
  if (sdf && w > 0 && h > 0) {
    // The extra 1 leaves an empty column between neighbours, and an empty row between shelves, so
    // linear filtering does not mix them. At shelfX_ 2000 a glyph 50 wide needs 2051 > 2048 and
    // opens a new shelf.
    if (shelfX_ + w + 1 > kAtlasWidth) {
      shelfX_ = 0;
      shelfY_ += shelfHeight_ + 1;
      shelfHeight_ = 0;
    }
    // Nothing is stored for a glyph that does not fit, so a later Find() tries it again; a shorter
    // one may still fit on this shelf.
    if (shelfY_ + h + 1 > kAtlasHeight) {
      stbtt_FreeSDF(sdf, nullptr);
      return nullptr;
    }
    for (int row = 0; row < h; ++row)
      std::memcpy(&atlas_[static_cast<size_t>(shelfY_ + row) * kAtlasWidth + static_cast<size_t>(shelfX_)],
                  sdf + static_cast<size_t>(row) * static_cast<size_t>(w), static_cast<size_t>(w));
    const glm::vec2 atlas(static_cast<float>(kAtlasWidth), static_cast<float>(kAtlasHeight));
    g.uvMin = glm::vec2(static_cast<float>(shelfX_), static_cast<float>(shelfY_)) / atlas;
    g.uvMax = glm::vec2(static_cast<float>(shelfX_ + w), static_cast<float>(shelfY_ + h)) / atlas;
    g.size = {static_cast<float>(w), static_cast<float>(h)};
    // stb measures yoff from the baseline down to the bitmap's top row.
    g.offset = {static_cast<float>(xoff), -static_cast<float>(yoff) - static_cast<float>(h)};
    // dirty_ starts true with the range spanning the whole atlas; once an upload clears it, the
    // next glyph starts a fresh range.
    if (!dirty_) {
      dirtyMinY_ = shelfY_;
      dirtyMaxY_ = shelfY_ + h;
    } else {
      dirtyMinY_ = std::min(dirtyMinY_, shelfY_);
      dirtyMaxY_ = std::max(dirtyMaxY_, shelfY_ + h);
    }
    dirty_ = true;
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
  }
  if (sdf) stbtt_FreeSDF(sdf, nullptr);
  return &glyphs_.emplace(codepoint, g).first->second;
}

float Font::Kerning(const Glyph& left, const Glyph& right) const {
  return static_cast<float>(stbtt_GetGlyphKernAdvance(&impl_->info, left.index, right.index)) * impl_->scale;
}

GLuint Font::Texture() {
  if (!texture_) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasWidth, kAtlasHeight, 0, GL_RED, GL_UNSIGNED_BYTE, atlas_.data());
    // The default minifying filter expects mipmaps, and this texture has one level, so it would be
    // incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    dirty_ = false;
    return texture_;
  }
  if (dirty_) {
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Whole rows are sent so the source is one contiguous block: dirty rows 71 to 140 are 69 rows
    // starting at byte 71 * 2048.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyMinY_, kAtlasWidth, dirtyMaxY_ - dirtyMinY_, GL_RED, GL_UNSIGNED_BYTE,
                    &atlas_[static_cast<size_t>(dirtyMinY_) * kAtlasWidth]);
    dirty_ = false;
  }
  return texture_;
}

}  // namespace platform
