/*
 * Turns a JSON sprite description into pixels on the CPU. RasterizeSprite copies the keys into a
 * Description, returning a failure at the first bad one, and allocates the bitmap only once all of
 * them have passed. For each pixel centre, Distance measures how far the shape's edge is, Coverage
 * turns that into opacity, and the face is laid over the lip in linear, premultiplied colour. The
 * alpha is divided out again before ToSrgbByte encodes the result. No state is kept between calls.
 */
#include "platform/sdl/SpriteShapes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

namespace platform {
namespace {

enum class Shape { ROUNDED_RECT, CIRCLE, RING };

// The initial values here are what a sprite gets for each key it leaves out.
struct Description {
  Shape shape = Shape::ROUNDED_RECT;
  glm::ivec2 size{64, 64};
  float radius = 16.0f;
  float thickness = 8.0f;
  glm::vec4 colorTop{1.0f};
  glm::vec4 colorBottom{1.0f};
  float outlineWidth = 0.0f;
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.25f};
  float lip = 0.0f;
  glm::vec4 lipColor{0.6f, 0.6f, 0.6f, 1.0f};
  float feather = 1.0f;  // pixels the edge fades over (1: a crisp antialiased edge)
};

constexpr int kMaxSize = 1024;

/// Signed distance (pixels, negative inside) from `p` to the shape filling `box` (min, max).
float Distance(const Description& d, glm::vec2 p, glm::vec2 lo, glm::vec2 hi) {
  const glm::vec2 center = (lo + hi) * 0.5f;
  const glm::vec2 half = (hi - lo) * 0.5f;
  switch (d.shape) {
    // The shorter side sets the radius, so in an oblong box the circle stays round and centred.
    case Shape::CIRCLE: return glm::length(p - center) - std::min(half.x, half.y);
    case Shape::RING: {
      const float r = std::min(half.x, half.y);
      // The band lies inside the outer radius: with r 32 and thickness 8 the middle line is at 28,
      // and distances 24 to 32 from the centre are inside.
      return std::abs(glm::length(p - center) - (r - d.thickness * 0.5f)) - d.thickness * 0.5f;
    }
    case Shape::ROUNDED_RECT: break;
  }
  // A radius beyond half the shorter side would make the inner box negative; 50 on a 64x64 box
  // becomes 32.
  const float r = std::clamp(d.radius, 0.0f, std::min(half.x, half.y));
  // q is the offset from an inner box shrunk by r. For a 64x64 box with radius 16, the point (0.5,
  // 32.5) gives q = (15.5, -15.5) and a distance of 15.5 - 16 = -0.5, half a pixel inside.
  const glm::vec2 q = glm::abs(p - center) - (half - glm::vec2(r));
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

/// How much of a pixel at `distance` from the edge is inside, fading over `feather` pixels.
float Coverage(float distance, float feather = 1.0f) {
  // An edge through the pixel centre gives 0.5. The floor of 1 keeps a feather of 0 from dividing
  // by zero.
  return std::clamp(0.5f - distance / std::max(feather, 1.0f), 0.0f, 1.0f);
}

uint8_t ToSrgbByte(float linear) {
  // Clamping first keeps the rounded result within 0 to 255; linear 0.5 encodes to 188.
  const float c = std::clamp(linear, 0.0f, 1.0f);
  const float s = c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
  return static_cast<uint8_t>(std::lround(s * 255.0f));
}

bool ReadColor(const nlohmann::json& j, glm::vec4& out) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return false;
    // Components are written as they are checked, so a failure can leave out partly changed;
    // callers must drop it then.
    out[static_cast<glm::length_t>(i)] = j[i].get<float>();
  }
  if (j.size() == 3) out.a = 1.0f;
  return true;
}

}  // namespace

engine::Result<Bitmap> RasterizeSprite(const nlohmann::json& j, std::string_view source) {
  using R = engine::Result<Bitmap>;
  const std::string where(source);
  if (!j.is_object()) return R::Failure(where + ": expected an object describing a sprite");
  Description d;
  bool hasShape = false;
  for (const auto& [key, value] : j.items()) {
    auto fail = [&](const std::string& what) { return R::Failure(where + ": " + key + ": " + what); };
    if (key == "shape") {
      const std::string s = value.is_string() ? value.get<std::string>() : "";
      if (s == "roundedRect") {
        d.shape = Shape::ROUNDED_RECT;
      } else if (s == "circle") {
        d.shape = Shape::CIRCLE;
      } else if (s == "ring") {
        d.shape = Shape::RING;
      } else {
        return fail("expected \"roundedRect\", \"circle\" or \"ring\"");
      }
      hasShape = true;
    } else if (key == "size") {
      if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() || !value[1].is_number_integer())
        return fail("expected [width, height] in whole pixels");
      d.size = {value[0].get<int>(), value[1].get<int>()};
      if (d.size.x < 1 || d.size.y < 1 || d.size.x > kMaxSize || d.size.y > kMaxSize)
        return fail("expected 1 to " + std::to_string(kMaxSize) + " pixels a side");
    } else if (key == "radius" || key == "thickness" || key == "outlineWidth" || key == "lip" || key == "feather") {
      if (!value.is_number() || value.get<float>() < 0.0f) return fail("expected a number of pixels, 0 or more");
      // outlineWidth is the fallback, so a key added to the condition above also needs its own
      // branch here.
      float& f = key == "radius"      ? d.radius
                 : key == "thickness" ? d.thickness
                 : key == "lip"       ? d.lip
                 : key == "feather"   ? d.feather
                                      : d.outlineWidth;
      f = value.get<float>();
    } else if (key == "colorTop" || key == "colorBottom" || key == "outlineColor" || key == "lipColor") {
      glm::vec4& c = key == "colorTop"      ? d.colorTop
                     : key == "colorBottom" ? d.colorBottom
                     : key == "lipColor"    ? d.lipColor
                                            : d.outlineColor;
      if (!ReadColor(value, c)) return fail("expected a colour [r, g, b] or [r, g, b, a]");
    } else if (key == "color") {
      // nlohmann::json iterates keys in sorted order, so "color" comes before "colorBottom" and
      // "colorTop", and either of those overrides it.
      if (!ReadColor(value, d.colorTop)) return fail("expected a colour [r, g, b] or [r, g, b, a]");
      d.colorBottom = d.colorTop;
    } else {
      return fail("unknown field (a sprite has shape, size, radius, thickness, color, colorTop, colorBottom, "
                  "outlineWidth, outlineColor, lip, lipColor and feather)");
    }
  }
  if (!hasShape) return R::Failure(where + ": shape: missing (\"roundedRect\", \"circle\" or \"ring\")");

  Bitmap bmp;
  bmp.width = d.size.x;
  bmp.height = d.size.y;
  bmp.rgba.resize(static_cast<size_t>(bmp.width) * static_cast<size_t>(bmp.height) * 4);
  const glm::vec2 full(static_cast<float>(bmp.width), static_cast<float>(bmp.height));
  // The cap leaves the face at least half the height. At height 96 and lip 8, the face spans y 8
  // to 96 and the lip shape 0 to 88: the same size, moved down.
  const float lip = std::min(d.lip, full.y * 0.5f);
  const glm::vec2 faceLo(0.0f, lip), faceHi = full;
  const glm::vec2 lipLo(0.0f, 0.0f), lipHi(full.x, full.y - lip);

  for (int y = 0; y < bmp.height; ++y) {
    for (int x = 0; x < bmp.width; ++x) {
      const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      const float df = Distance(d, p, faceLo, faceHi);
      // The gradient runs over the face alone; rows below it clamp to colorBottom.
      const float t = std::clamp((p.y - faceLo.y) / std::max(faceHi.y - faceLo.y, 1.0f), 0.0f, 1.0f);
      glm::vec4 face = glm::mix(d.colorBottom, d.colorTop, t);
      // Deeper than outlineWidth the face colour wins. With width 4, a pixel 1 inside the edge is
      // all outline and one 6 inside is all face.
      if (d.outlineWidth > 0.0f) face = glm::mix(d.outlineColor, face, Coverage(df + d.outlineWidth));
      // A feathered shape fades inwards from its outline, so its size stays as given.
      const float inset = d.feather > 1.0f ? d.feather * 0.5f : 0.0f;
      // With feather 8 the inset is 4, so opacity is 0 at the outline and reaches 1 at 8 pixels
      // inside.
      float faceA = face.a * Coverage(df + inset, d.feather);
      glm::vec3 rgb = glm::vec3(face) * faceA;
      float a = faceA;
      if (lip > 0.0f) {
        const float lipA = d.lipColor.a * Coverage(Distance(d, p, lipLo, lipHi) + inset, d.feather);
        // The lip shows only through what the face leaves uncovered, which also blends the face's
        // soft edge into it.
        rgb += glm::vec3(d.lipColor) * lipA * (1.0f - faceA);
        a += lipA * (1.0f - faceA);
      }
      // Bitmap holds straight alpha, so the premultiplied sum is divided back before encoding.
      if (a > 0.0f) rgb /= a;
      else rgb = glm::vec3(face);  // transparent pixels keep the colour, so filtering adds no dark fringe
      uint8_t* px = &bmp.rgba[(static_cast<size_t>(y) * static_cast<size_t>(bmp.width) + static_cast<size_t>(x)) * 4];
      px[0] = ToSrgbByte(rgb.r);
      px[1] = ToSrgbByte(rgb.g);
      px[2] = ToSrgbByte(rgb.b);
      px[3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
    }
  }
  return bmp;
}

}  // namespace platform
