// Text: a label laid out inside the widget's rect.
//
// Sizes are reference units: the renderer multiplies them by the draw item's scale. With
// bestFit the renderer picks the largest size in bestFitMinSize..bestFitMaxSize that fits.
#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
  UPPER_LEFT,
  UPPER_CENTER,
  UPPER_RIGHT,
  MIDDLE_LEFT,
  MIDDLE_CENTER,
  MIDDLE_RIGHT,
  LOWER_LEFT,
  LOWER_CENTER,
  LOWER_RIGHT,
};

class Text final : public Graphic {
 public:
  std::string text;
  std::string font;  // a font asset name; empty is the game's default font
  int fontSize = 40;
  TextAnchor alignment = TextAnchor::UPPER_LEFT;
  float lineSpacing = 1.0f;  // multiple of the font's line height
  bool outline = false;
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.5f};
  float outlineWidth = 2.0f;  // reference units
  bool bestFit = false;
  int bestFitMinSize = 10;
  int bestFitMaxSize = 40;

  UiWidgetKind kind() const override { return UiWidgetKind::TEXT; }
  void SetText(std::string value) { text = std::move(value); }
  void SetFontSize(int size) { fontSize = size; }
};

}  // namespace engine
