/*
 * Delivers one pointer phase to whoever listens on a surface: components on its own object, then
 * listeners added in code, then scene bindings. The surface enters UiWorld's list when enabled and
 * leaves it when disabled, and its sequence number decides which one is in front outside canvases.
 * Listeners are held by Ref, so entries that have died are dropped instead of called.
 */
#include "engine/ui/TouchSurface.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HandlerBindingCodec.h"
#include "engine/ui/UiWorld.h"

namespace engine {

namespace {
uint64_t nextSequence = 0;
}  // namespace

LUMORA_COMPONENT(TouchSurface, TouchSurface) {
  t.Field("onPointerDown", &TouchSurface::onPointerDown);
  t.Field("onPointerUp", &TouchSurface::onPointerUp);
  t.Field("onPointerDrag", &TouchSurface::onPointerDrag);
}

void TouchSurface::AddListenerComponent(Component& listener) {
  for (const Ref<Component>& l : listeners_)
    if (l.Get() == &listener) return;
  listeners_.emplace_back(&listener);
}

void TouchSurface::RemoveListener(Component& listener) {
  std::erase_if(listeners_, [&listener](const Ref<Component>& l) { return !l || l.Get() == &listener; });
}

const PointerData& TouchSurface::Current() { return EventSystem::Current().currentPointer(); }

// Pre-increment gives the first surface 1, leaving 0 for one that has not awoken.
void TouchSurface::Awake() { sequence_ = ++nextSequence; }

void TouchSurface::OnEnable() { UiWorld::Current().Register(*this); }

void TouchSurface::OnDisable() {
  // Unlike OnEnable, this accepts that no Runtime is current or that it holds no UiWorld; there is
  // then nothing to leave.
  if (Runtime* rt = Runtime::TryCurrent())
    if (UiWorld* world = rt->Find<UiWorld>()) world->Unregister(*this);
}

void TouchSurface::Dispatch(Phase phase, const PointerData& data) {
  const auto call = [phase, &data](IPointerListener& l) {
    switch (phase) {
      case Phase::DOWN: l.OnPointerDown(data); break;
      case Phase::DRAG: l.OnPointerDrag(data); break;
      case Phase::UP: l.OnPointerUp(data); break;
    }
  };
  // Snapshots: a listener may add components or listeners.
  std::vector<Ref<Component>> own;
  for (const auto& c : gameObject()->components())
    if (dynamic_cast<IPointerListener*>(c.get())) own.emplace_back(c.get());
  // Checked again at call time, since an earlier listener may have disabled or destroyed this one.
  for (const Ref<Component>& c : own)
    if (c && c->IsActiveAndEnabled() && !c->IsDestroying()) call(*dynamic_cast<IPointerListener*>(c.Get()));

  std::erase_if(listeners_, [](const Ref<Component>& l) { return !l; });
  const std::vector<Ref<Component>> added = listeners_;
  for (const Ref<Component>& c : added) {
    // Listeners on the surface's own object belong to the first loop; skipping them here prevents
    // a second call.
    if (!c || !c->IsActiveAndEnabled() || c->IsDestroying() || c->gameObject() == gameObject()) continue;
    call(*dynamic_cast<IPointerListener*>(c.Get()));
  }

  const auto& bindings = phase == Phase::DOWN ? onPointerDown : phase == Phase::UP ? onPointerUp : onPointerDrag;
  const char* event = phase == Phase::DOWN ? " onPointerDown" : phase == Phase::UP ? " onPointerUp" : " onPointerDrag";
  if (!bindings.empty()) InvokeAll(bindings, UiPath(gameObject()) + event);
}

}  // namespace engine
