/*
 * Turns an image's type and fill settings into the polygon of the rect that is visible, and
 * registers those settings for reflection. FillShape() answers unfilled and linear cases with a
 * rectangle and builds radial ones as a fan: Radial() supplies the centre, start angle and full
 * sweep, and Boundary() projects the two end angles onto the unit square. Nothing is cached, so
 * edits to the public fields show in the next call.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Reflect.h"

namespace engine {

namespace {
[[maybe_unused]] const bool kTypeRegistered = RegisterEnum<Image::Type>(
    "ImageType", {{"SIMPLE", Image::Type::SIMPLE}, {"SLICED", Image::Type::SLICED}, {"FILLED", Image::Type::FILLED}});
[[maybe_unused]] const bool kFillRegistered = RegisterEnum<Image::FillMethod>(
    "FillMethod", {{"HORIZONTAL", Image::FillMethod::HORIZONTAL},
                   {"VERTICAL", Image::FillMethod::VERTICAL},
                   {"RADIAL_90", Image::FillMethod::RADIAL_90},
                   {"RADIAL_180", Image::FillMethod::RADIAL_180},
                   {"RADIAL_360", Image::FillMethod::RADIAL_360}});

constexpr float kPi = 3.14159265358979f;

// Where a ray from `p` (inside or on the unit square) at `degrees` leaves the square.
glm::vec2 Boundary(glm::vec2 p, float degrees) {
  const float rad = degrees * kPi / 180.0f;
  const glm::vec2 d(std::cos(rad), std::sin(rad));
  float t = 1e9f;
  constexpr float eps = 1e-6f;
  // Directions nearly parallel to an edge pair skip it. From pivot (0, 0) at 90 degrees the cosine
  // rounds to a tiny negative number, and dividing by it would give t = 0 and collapse the ray
  // onto its start.
  if (d.x > eps) t = std::min(t, (1.0f - p.x) / d.x);
  if (d.x < -eps) t = std::min(t, -p.x / d.x);
  if (d.y > eps) t = std::min(t, (1.0f - p.y) / d.y);
  if (d.y < -eps) t = std::min(t, -p.y / d.y);
  return glm::clamp(p + d * t, glm::vec2(0.0f), glm::vec2(1.0f));
}

struct RadialSetup {
  glm::vec2 pivot;
  float clockwiseStart;  // degrees, counter-clockwise from +x
  float sweep;           // degrees at fill 1
};

// `origin` indexes the tables directly, so it must be 0..3; FillShape() wraps it first.
RadialSetup Radial(Image::FillMethod method, int origin) {
  switch (method) {
    case Image::FillMethod::RADIAL_90: {
      static constexpr glm::vec2 pivots[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      static constexpr float starts[] = {90, 0, -90, 180};
      return {pivots[origin], starts[origin], 90.0f};
    }
    case Image::FillMethod::RADIAL_180: {
      static constexpr glm::vec2 pivots[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      static constexpr float starts[] = {180, 90, 0, -90};
      return {pivots[origin], starts[origin], 180.0f};
    }
    default: {
      static constexpr float starts[] = {-90, 0, 90, 180};
      return {{0.5f, 0.5f}, starts[origin], 360.0f};
    }
  }
}
}  // namespace

LUMORA_COMPONENT(Image, Image) {
  t.Base<Graphic>();
  t.Field("sprite", &Image::sprite);
  // "type" names the component in a scene file, so the field goes by another name there.
  t.Field("imageType", &Image::type);
  t.Field("fillMethod", &Image::fillMethod);
  t.Field("fillOrigin", &Image::fillOrigin);
  t.Field("fillAmount", &Image::fillAmount);
  t.Field("fillClockwise", &Image::fillClockwise);
  t.Field("preserveAspect", &Image::preserveAspect);
  t.Field("border", &Image::border);
}

void Image::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

// Clamps again on reading because the field is public and registered directly; NaN needs its own
// test, as std::clamp would return it unchanged.
float Image::FillAmount() const { return std::isnan(fillAmount) ? 0.0f : std::clamp(fillAmount, 0.0f, 1.0f); }

int Image::FillShape(std::array<glm::vec2, 8>& out) const {
  const float amount = type == Type::FILLED ? FillAmount() : 1.0f;
  if (amount <= 0.0f) return 0;
  const bool linear = type != Type::FILLED || fillMethod == FillMethod::HORIZONTAL || fillMethod == FillMethod::VERTICAL;
  if (linear) {
    glm::vec2 lo(0.0f), hi(1.0f);
    if (type == Type::FILLED) {
      const int axis = fillMethod == FillMethod::HORIZONTAL ? 0 : 1;
      if ((fillOrigin & 1) == 0) {
        hi[axis] = amount;
      } else {
        // Origin 1 grows from the far end: a horizontal fill of 0.4 spans x from 0.6 to 1.
        lo[axis] = 1.0f - amount;
      }
    }
    out[0] = lo;
    out[1] = {lo.x, hi.y};
    out[2] = hi;
    out[3] = {hi.x, lo.y};
    return 4;
  }

  const int origin = ((fillOrigin % 4) + 4) % 4;
  const RadialSetup setup = Radial(fillMethod, origin);
  const float sweep = setup.sweep * amount;
  // Angles grow counter-clockwise; a clockwise fill walks them downwards.
  const float dir = fillClockwise ? -1.0f : 1.0f;
  // A counter-clockwise fill starts at the other end of the same arc: RADIAL_90 at origin 0 runs
  // from 90 to 0 clockwise and from 0 to 90 otherwise. A full circle keeps its start either way.
  const float start = fillClockwise || setup.sweep >= 360.0f ? setup.clockwiseStart : setup.clockwiseStart - setup.sweep;

  int n = 0;
  out[n++] = setup.pivot;
  out[n++] = Boundary(setup.pivot, start);
  // The corners the sweep passes, kept in sweep order as they are found.
  static constexpr glm::vec2 corners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  float along[4];
  glm::vec2 passed[4];
  int count = 0;
  for (const glm::vec2& c : corners) {
    const glm::vec2 d = c - setup.pivot;
    // RADIAL_90 has its pivot on a corner, which has no angle from itself and is already out[0].
    if (glm::dot(d, d) < 1e-8f) continue;
    const float angle = std::atan2(d.y, d.x) * 180.0f / kPi;
    // std::fmod keeps the sign of its input, hence the second wrap. For RADIAL_360, origin 0,
    // clockwise, fill 0.5, start is -90 and corner (0, 1) at 135 gives -225, then 135, which is
    // inside the sweep of 180.
    const float a = std::fmod(std::fmod((angle - start) * dir, 360.0f) + 360.0f, 360.0f);
    // A corner at either end of the sweep is already added by Boundary() and would only repeat a
    // point.
    if (a <= 1e-4f || a >= sweep - 1e-4f) continue;
    int at = count++;
    for (; at > 0 && along[at - 1] > a; --at) {
      along[at] = along[at - 1];
      passed[at] = passed[at - 1];
    }
    along[at] = a;
    passed[at] = c;
  }
  for (int i = 0; i < count; ++i) out[static_cast<size_t>(n++)] = passed[i];
  out[static_cast<size_t>(n++)] = Boundary(setup.pivot, start + dir * sweep);
  return n;
}

}  // namespace engine
