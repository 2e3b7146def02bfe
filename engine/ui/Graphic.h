// Graphic: the base of everything the UI draws (Image, RawImage, Text).
//
// A graphic covers its object's RectTransform. With raycastTarget it also takes the pointer
// over that rect, even where it is transparent (an invisible hit area is a clear graphic).
#pragma once

#include <glm/vec4.hpp>

#include "engine/ui/UiBehaviour.h"

namespace engine {

class RectTransform;

enum class UiWidgetKind { IMAGE, RAW_IMAGE, TEXT };

class Graphic : public UiBehaviour {
 public:
  glm::vec4 color{1.0f};  // linear RGBA, 0..1; multiplied by the CanvasGroup alphas
  bool raycastTarget = true;

  virtual UiWidgetKind kind() const = 0;

  void SetColor(const glm::vec4& c) { color = c; }
  /// Only the alpha channel (for fades).
  void SetAlpha(float a) { color.a = a; }
  void SetRaycastTarget(bool value) { raycastTarget = value; }
  /// The RectTransform the graphic covers (its object's), or nullptr.
  RectTransform* rectTransform() const;

 protected:
  Graphic() : UiBehaviour(UiRole::GRAPHIC) {}
};

}  // namespace engine
