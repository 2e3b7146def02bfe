// Image: a sprite drawn over the widget's rect, whole, nine-sliced or partly filled.
//
//   image->SetSprite("Img/IconSkin/Char_3");
//   image->type = Image::Type::FILLED;
//   image->fillMethod = Image::FillMethod::HORIZONTAL;
//   image->SetFillAmount(0.4f);                 // a health bar at 40 %
//
// fillOrigin picks where the fill starts, per method:
//   HORIZONTAL  0 left, 1 right             VERTICAL    0 bottom, 1 top
//   RADIAL_90   0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right (the centre corner)
//   RADIAL_180  0 bottom, 1 left, 2 top, 3 right (the edge the centre sits on)
//   RADIAL_360  0 bottom, 1 right, 2 top, 3 left (where the sweep starts)
// FillShape() gives the filled part as a polygon, so every renderer draws the same thing.
#pragma once

#include <array>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/Graphic.h"

namespace engine {

class Image final : public Graphic {
 public:
  enum class Type { SIMPLE, SLICED, FILLED };
  enum class FillMethod { HORIZONTAL, VERTICAL, RADIAL_90, RADIAL_180, RADIAL_360 };

  /// A sprite asset path ("Img/IconSkin/Char_3"); empty draws a plain quad of `color`.
  std::string sprite;
  Type type = Type::SIMPLE;
  FillMethod fillMethod = FillMethod::RADIAL_360;
  int fillOrigin = 0;
  float fillAmount = 1.0f;  // 0..1; read it through FillAmount()
  bool fillClockwise = true;
  /// Draw the sprite at its own aspect ratio, centred in the rect (the renderer knows it).
  bool preserveAspect = false;
  /// Nine-slice borders for SLICED: left, bottom, right, top, in sprite pixels, drawn at one
  /// reference unit per sprite pixel.
  glm::vec4 border{0.0f};

  UiWidgetKind kind() const override { return UiWidgetKind::IMAGE; }

  void SetSprite(std::string path) { sprite = std::move(path); }
  /// Clamped to 0..1.
  void SetFillAmount(float amount);
  /// The fill in 0..1, whatever was written to the field.
  float FillAmount() const;

  /// The visible part of the rect as a triangle fan around out[0], in the rect's normalised
  /// space ((0, 0) bottom-left, (1, 1) top-right). Returns the point count: 0 when nothing
  /// shows, 4 for the whole rect (any type but FILLED), up to 7 for radial fills.
  int FillShape(std::array<glm::vec2, 8>& out) const;
};

}  // namespace engine
