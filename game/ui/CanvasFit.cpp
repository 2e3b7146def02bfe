/*
 * Compares the screen's aspect with the canvas's reference on every update and matches width or
 * height accordingly.
 */
#include "game/ui/CanvasFit.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"

LUMORA_COMPONENT(Lumora::UI::CanvasFit, CanvasFit) {}

namespace Lumora::UI {

void CanvasFit::Fit() {
  if (!canvas_) canvas_ = gameObject()->GetComponent<engine::Canvas>();
  engine::Canvas* canvas = canvas_.Get();
  if (!canvas || engine::Screen::Width() <= 0 || engine::Screen::Height() <= 0) return;
  const float screenAspect = static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
  const float referenceAspect = canvas->referenceResolution.x / canvas->referenceResolution.y;
  // With a 1080 x 1920 reference (0.5625), a 1080 x 2400 screen (0.45) gives 0, width, and a 1536
  // x 2048 one (0.75) gives 1, height.
  const float match = screenAspect > referenceAspect ? 1.0f : 0.0f;
  if (canvas->matchWidthOrHeight != match) canvas->SetMatchWidthOrHeight(match);
}

}  // namespace Lumora::UI
