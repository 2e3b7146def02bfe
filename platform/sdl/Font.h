// Font: a TrueType font as a signed-distance atlas on the GPU, so one atlas draws crisp text
// at every size and draws outlines for free.
//
//   auto font = Font::Load(FindDefaultFontFile());       // DejaVu Sans Bold from the system
//   const Glyph* g = (*font)->Find(U'A');                 // baked on first use
//
// Glyphs are baked at kBaseSize pixels with kPadding pixels of distance around them; a
// glyph's metrics here are in those base pixels (scale by size / kBaseSize).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <glm/vec2.hpp>

#include "engine/core/Result.h"

namespace platform {

/// The bold sans-serif the game's UI uses: $LUMORA_FONT when set, else DejaVu Sans Bold
/// (Debian's fonts-dejavu-core) where the system keeps it. Empty when none is found.
std::filesystem::path FindDefaultFontFile();

struct Glyph {
  glm::vec2 uvMin{0.0f};  // atlas texture space; uvMin.y is the top row of the glyph
  glm::vec2 uvMax{0.0f};
  glm::vec2 offset{0.0f};  // base pixels from the pen on the baseline to the quad's bottom-left (y up)
  glm::vec2 size{0.0f};    // base pixels of the quad (0 for blanks)
  float advance = 0.0f;    // base pixels
  int index = 0;           // the font's glyph index (for kerning)
};

class Font {
 public:
  static constexpr float kBaseSize = 64.0f;   // pixels from descender to ascender
  static constexpr int kPadding = 10;         // pixels of distance field around each glyph
  static constexpr float kDistanceScale = 12.8f;  // atlas steps (of 255) per base pixel

  static engine::Result<std::unique_ptr<Font>> Load(const std::filesystem::path& file);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// The glyph for `codepoint`, baked now if needed; a character the font lacks gives the
  /// font's missing-glyph box. Null only when the atlas is full.
  const Glyph* Find(char32_t codepoint);
  /// Extra advance between two glyphs (base pixels, usually negative).
  float Kerning(const Glyph& left, const Glyph& right) const;

  float ascent() const { return ascent_; }    // base pixels above the baseline
  float descent() const { return descent_; }  // base pixels below it (negative)
  float lineGap() const { return lineGap_; }
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }

  /// The atlas (one channel); uploads newly baked glyphs first.
  GLuint Texture();

 private:
  Font() = default;
  const Glyph* Bake(char32_t codepoint);

  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::vector<uint8_t> fileData_;
  std::unordered_map<char32_t, Glyph> glyphs_;
  float ascent_ = 0.0f, descent_ = 0.0f, lineGap_ = 0.0f;
  // The atlas: rows of glyphs packed left to right (a shelf packer).
  static constexpr int kAtlasWidth = 2048;
  static constexpr int kAtlasHeight = 1024;
  std::vector<uint8_t> atlas_;
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  GLuint texture_ = 0;
  bool dirty_ = true;
  int dirtyMinY_ = 0, dirtyMaxY_ = kAtlasHeight;
};

}  // namespace platform
