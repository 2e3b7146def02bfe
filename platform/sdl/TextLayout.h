// TextLayout: places a label's glyphs inside a rect — word wrap, alignment, line spacing and
// best fit — in the rect's own pixels (origin bottom-left, y up).
//
//   TextLayoutRequest req{.text = "PLAY", .fontSize = 72, .box = {400, 120}};
//   req.alignment = engine::TextAnchor::MIDDLE_CENTER;
//   LayoutText(font, req, quads);       // quads is cleared first; reuse it across frames
#pragma once

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/Text.h"

namespace platform {

class Font;

struct GlyphQuad {
  glm::vec2 min{0.0f};  // rect pixels, bottom-left corner of the glyph's quad
  glm::vec2 max{0.0f};
  glm::vec2 uvMin{0.0f};  // atlas coordinates at (min.x, max.y): the top-left
  glm::vec2 uvMax{0.0f};  // at (max.x, min.y)
};

struct TextLayoutRequest {
  std::string_view text;  // UTF-8; "\n" breaks lines
  float fontSize = 40.0f;  // pixels from descender to ascender
  glm::vec2 box{0.0f};     // pixels
  engine::TextAnchor alignment = engine::TextAnchor::UPPER_LEFT;
  float lineSpacing = 1.0f;
  bool wrap = true;
  /// With bestFit the size is the largest in [minSize, maxSize] (pixels) that fits the box.
  bool bestFit = false;
  float minSize = 10.0f;
  float maxSize = 40.0f;
};

struct TextLayoutResult {
  float fontSize = 0.0f;  // the size used (after best fit)
  glm::vec2 extent{0.0f};  // pixels the laid-out lines cover
  int lines = 0;
};

TextLayoutResult LayoutText(Font& font, const TextLayoutRequest& request, std::vector<GlyphQuad>& out);

/// Next code point of UTF-8 `text` from `i` (advanced past it); U+FFFD for broken bytes.
char32_t NextCodepoint(std::string_view text, size_t& i);

}  // namespace platform
