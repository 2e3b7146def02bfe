// CanvasFit: keeps the game's canvas at least its reference size (1080 x 1920 units) on every
// screen. Phones taller than 9:16 fit the width and get extra height; wider screens (3:4
// tablets) fit the height and get extra width. Screens are laid out for 1080 x 1920 with
// edge-anchored bars, so nothing is ever cut and nothing is squeezed.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"

namespace Lumora::UI {

class CanvasFit : public engine::Component {
 public:
  void Awake() override { Fit(); }
  void Update() override { Fit(); }

 private:
  void Fit();
  /// The canvas on this object, looked up again only while there is none.
  engine::Ref<engine::Canvas> canvas_;
};

}  // namespace Lumora::UI
