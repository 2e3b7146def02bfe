/*
 * Derives one scale factor from the current screen size and computes the canvas size, pixel
 * conversions and root layout from it, so they all agree. Nothing but the root layout is cached,
 * so changes to the public fields or the screen count on the next call. Awake numbers the canvas
 * for tie-breaks, while enabling and disabling add it to and remove it from UiWorld.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Reflect.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UiWorld.h"

namespace engine {

namespace {
[[maybe_unused]] const bool kRenderModeRegistered = RegisterEnum<Canvas::RenderMode>(
    "RenderMode", {{"SCREEN_SPACE_OVERLAY", Canvas::RenderMode::SCREEN_SPACE_OVERLAY},
                   {"SCREEN_SPACE_CAMERA", Canvas::RenderMode::SCREEN_SPACE_CAMERA},
                   {"WORLD_SPACE", Canvas::RenderMode::WORLD_SPACE}});

uint64_t nextSequence = 0;

// At least one pixel each way, so a zero-sized window never yields a zero scale or a division by
// zero.
glm::vec2 ScreenSize() {
  return {static_cast<float>(std::max(1, Screen::Width())), static_cast<float>(std::max(1, Screen::Height()))};
}
}  // namespace

LUMORA_COMPONENT(Canvas, Canvas) {
  t.Field("referenceResolution", &Canvas::referenceResolution);
  t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  t.Field("sortingOrder", &Canvas::sortingOrder);
  t.Field("renderMode", &Canvas::renderMode);
  t.Field("worldCamera", &Canvas::worldCamera);
}

float Canvas::ScaleFor(glm::vec2 screen, glm::vec2 reference, float match) {
  // Written as a negated test so that NaN sizes also fall back to 1.
  if (!(reference.x > 0.0f && reference.y > 0.0f && screen.x > 0.0f && screen.y > 0.0f)) return 1.0f;
  const float m = std::clamp(match, 0.0f, 1.0f);
  const float logWidth = std::log2(screen.x / reference.x);
  const float logHeight = std::log2(screen.y / reference.y);
  // Blending logarithms gives a geometric mean: 1536 x 2048 against 1080 x 1920 has ratios 1.422
  // and 1.067, and match 0.5 gives about 1.23.
  return std::exp2(logWidth + (logHeight - logWidth) * m);
}

float Canvas::ScaleFactor() const { return ScaleFor(ScreenSize(), referenceResolution, matchWidthOrHeight); }

glm::vec2 Canvas::Size() const { return ScreenSize() / ScaleFactor(); }

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 screenPixels) const { return screenPixels / ScaleFactor(); }

glm::vec2 Canvas::CanvasToScreen(glm::vec2 canvasUnits) const { return canvasUnits * ScaleFactor(); }

bool Canvas::IsRootCanvas() const {
  for (GameObject* go = gameObject()->ParentObject(); go; go = go->ParentObject())
    if (const Canvas* c = go->GetComponent<Canvas>(); c && c->enabled()) return false;
  return true;
}

const UiLayout& Canvas::RootLayout() const {
  const glm::vec2 screen = ScreenSize();
  const float scale = ScaleFactor();
  const glm::vec3 inputs(screen, scale);
  // The stamp is renewed only when the screen or scale changed. The rect is centred on its own
  // origin: 1080 x 2400 at scale 1 gives corner (-540, -1200) around pixel (540, 1200).
  if (inputs != rootInputs_ || root_.stamp == 0) {
    rootInputs_ = inputs;
    const glm::vec2 size = screen / scale;
    root_.frame.origin = screen * 0.5f;
    root_.frame.linear = glm::mat2(scale);
    root_.rect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    root_.stamp = detail::NextLayoutStamp();
  }
  return root_;
}

// Counts from 1, so 0 means the canvas has not awoken yet.
void Canvas::Awake() { sequence_ = ++nextSequence; }

void Canvas::OnEnable() { UiWorld::Current().Register(*this); }

void Canvas::OnDisable() {
  // The runtime or its UiWorld may be absent here, so neither is required; with no world there is
  // nothing to unregister from.
  if (Runtime* rt = Runtime::TryCurrent())
    if (UiWorld* world = rt->Find<UiWorld>()) world->Unregister(*this);
}

}  // namespace engine
