// RawImage: a whole texture over the widget's rect, e.g. a render texture of a 3D preview.
//
// `texture` names it (an asset path or a render texture's name); `textureOwner` may point
// at the component that renders it instead. The renderer resolves either and may keep its
// own handle in `rendererSlot`.
#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "engine/ui/Graphic.h"

namespace engine {

class RawImage final : public Graphic {
 public:
  std::string texture;
  Ref<Component> textureOwner;
  /// The part of the texture shown: x, y, width, height in 0..1 texture space.
  glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
  /// The renderer's cache for this widget (a texture handle). Never saved, never read here.
  void* rendererSlot = nullptr;

  UiWidgetKind kind() const override { return UiWidgetKind::RAW_IMAGE; }
  void SetTexture(std::string name) { texture = std::move(name); }
  void SetUvRect(const glm::vec4& uv) { uvRect = uv; }
};

}  // namespace engine
