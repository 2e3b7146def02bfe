#include "platform/sdl/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/Font.h"

namespace platform {

char32_t NextCodepoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i++);
  if (c < 0x80) return c;
  int extra = 0;
  char32_t cp = 0;
  if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
  } else {
    return 0xFFFD;
  }
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  return cp;
}

namespace {

struct Line {
  size_t begin = 0, end = 0;  // byte range, trailing blanks excluded
  float width = 0.0f;         // base pixels
};

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t'; }

/// Breaks the text into lines no wider than `maxWidth` base pixels (when wrapping).
void BreakLines(Font& font, std::string_view text, float maxWidth, bool wrap, std::vector<Line>& lines) {
  lines.clear();
  Line line;
  float width = 0.0f;           // of the current line so far
  size_t lastBreak = 0;         // byte after the last blank run (where a wrap may start a line)
  float widthAtBreak = 0.0f;    // width of the line up to the blank before lastBreak
  bool hasBreak = false;
  const Glyph* prev = nullptr;
  size_t i = 0;
  while (i < text.size()) {
    const size_t at = i;
    const char32_t c = NextCodepoint(text, i);
    if (c == U'\n') {
      line.end = at;
      line.width = width;
      lines.push_back(line);
      line = Line{i, i, 0.0f};
      width = 0.0f;
      hasBreak = false;
      prev = nullptr;
      continue;
    }
    const Glyph* g = font.Find(c);
    if (!g) continue;
    const float advance = g->advance + (prev ? font.Kerning(*prev, *g) : 0.0f);
    if (IsBlank(c)) {
      if (!hasBreak || lastBreak != at) widthAtBreak = width;
      lastBreak = i;
      hasBreak = true;
      width += advance;
      prev = g;
      continue;
    }
    if (wrap && width + advance > maxWidth && width > 0.0f) {
      if (hasBreak && lastBreak > line.begin) {
        // Wrap at the last blank: the word in progress moves to the next line.
        line.end = lastBreak;
        line.width = widthAtBreak;
        lines.push_back(line);
        line = Line{lastBreak, lastBreak, 0.0f};
        i = lastBreak;
      } else {
        // One word longer than the line: cut it here.
        line.end = at;
        line.width = width;
        lines.push_back(line);
        line = Line{at, at, 0.0f};
        i = at;
      }
      width = 0.0f;
      hasBreak = false;
      prev = nullptr;
      continue;
    }
    width += advance;
    prev = g;
  }
  line.end = text.size();
  line.width = width;
  lines.push_back(line);

  // Drop blanks at the ends of lines from their widths (they neither show nor align).
  for (Line& l : lines) {
    size_t k = l.begin;
    float w = 0.0f, lastInk = 0.0f;
    const Glyph* p = nullptr;
    size_t lastInkEnd = l.begin;
    while (k < l.end) {
      const char32_t c = NextCodepoint(text, k);
      const Glyph* g = font.Find(c);
      if (!g) continue;
      w += g->advance + (p ? font.Kerning(*p, *g) : 0.0f);
      p = g;
      if (!IsBlank(c)) {
        lastInk = w;
        lastInkEnd = k;
      }
    }
    l.width = lastInk;
    l.end = lastInkEnd;
  }
}

float Fits(Font& font, std::string_view text, float size, glm::vec2 box, float spacing, bool wrap, std::vector<Line>& lines) {
  const float k = size / Font::kBaseSize;
  BreakLines(font, text, box.x / k, wrap, lines);
  float widest = 0.0f;
  for (const Line& l : lines) widest = std::max(widest, l.width * k);
  const float height = (font.ascent() - font.descent()) * k +
                       static_cast<float>(lines.size() - 1) * font.lineHeight() * k * spacing;
  return widest <= box.x + 0.5f && height <= box.y + 0.5f;
}

}  // namespace

TextLayoutResult LayoutText(Font& font, const TextLayoutRequest& req, std::vector<GlyphQuad>& out) {
  out.clear();
  TextLayoutResult result;
  thread_local std::vector<Line> lines;
  const float spacing = req.lineSpacing > 0.0f ? req.lineSpacing : 1.0f;

  float size = std::max(req.fontSize, 1.0f);
  if (req.bestFit) {
    // The largest whole size that fits, by halving the range (sizes fit monotonically).
    float lo = std::max(1.0f, std::floor(req.minSize)), hi = std::max(lo, std::floor(req.maxSize));
    if (Fits(font, req.text, hi, req.box, spacing, req.wrap, lines)) {
      size = hi;
    } else {
      while (hi - lo > 1.0f) {
        const float mid = std::floor((lo + hi) * 0.5f);
        if (Fits(font, req.text, mid, req.box, spacing, req.wrap, lines)) {
          lo = mid;
        } else {
          hi = mid;
        }
      }
      size = lo;
    }
  }
  const float k = size / Font::kBaseSize;
  BreakLines(font, req.text, req.box.x / k, req.wrap, lines);
  result.fontSize = size;
  result.lines = static_cast<int>(lines.size());

  const float lineStep = font.lineHeight() * k * spacing;
  const float blockHeight = (font.ascent() - font.descent()) * k + static_cast<float>(lines.size() - 1) * lineStep;
  const int column = static_cast<int>(req.alignment) % 3;  // 0 left, 1 centre, 2 right
  const int row = static_cast<int>(req.alignment) / 3;     // 0 upper, 1 middle, 2 lower
  float top = req.box.y;
  if (row == 1) top = (req.box.y + blockHeight) * 0.5f;
  if (row == 2) top = blockHeight;
  // Whole pixels for the baseline keep small text sharp.
  float baseline = std::round(top - font.ascent() * k);

  float widest = 0.0f;
  for (const Line& l : lines) {
    const float w = l.width * k;
    widest = std::max(widest, w);
    float x = 0.0f;
    if (column == 1) x = (req.box.x - w) * 0.5f;
    if (column == 2) x = req.box.x - w;
    x = std::round(x);
    const Glyph* prev = nullptr;
    size_t i = l.begin;
    while (i < l.end) {
      const char32_t c = NextCodepoint(req.text, i);
      const Glyph* g = font.Find(c);
      if (!g) continue;
      if (prev) x += font.Kerning(*prev, *g) * k;
      if (g->size.x > 0.0f) {
        GlyphQuad q;
        q.min = {x + g->offset.x * k, baseline + g->offset.y * k};
        q.max = q.min + g->size * k;
        q.uvMin = g->uvMin;
        q.uvMax = g->uvMax;
        out.push_back(q);
      }
      x += g->advance * k;
      prev = g;
    }
    baseline -= lineStep;
  }
  result.extent = {widest, blockHeight};
  return result;
}

}  // namespace platform
