/*
 * Carries each pointer through down, move and up, with the owner chosen at the down deciding where
 * the later events go. A press on a widget can end as a click or turn into a scroll, never both; a
 * press on a touch surface is forwarded phase by phase. The real pointer and simulated taps share
 * this code but keep separate Pointer state, while currentPointer() reflects whichever was
 * dispatched last.
 */
#include "engine/ui/EventSystem.h"

#include <glm/geometric.hpp>

#include "engine/core/Runtime.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiWorld.h"

namespace engine {

EventSystem& EventSystem::Current() { return UiWorld::Current().events(); }

bool EventSystem::IsPointerOverUI() { return UiWorld::Current().Raycast(Input::PointerPosition()).graphic != nullptr; }

void EventSystem::Route(const PointerEvent& e) {
  switch (e.type) {
    case PointerEvent::Type::DOWN: Down(pointer_, e.position); break;
    case PointerEvent::Type::MOVE: Move(pointer_, e.position); break;
    case PointerEvent::Type::UP: Up(pointer_, e.position); break;
  }
}

Selectable* EventSystem::Tap(glm::vec2 screenPoint) {
  Pointer tap;
  Down(tap, screenPoint);
  return Up(tap, screenPoint);
}

void EventSystem::SendToSurface(Pointer& p, TouchSurface::Phase phase) {
  TouchSurface* s = p.surface.Get();
  // The surface may have been disabled or destroyed since the down; the event is then dropped, not
  // passed to another surface.
  if (!s || !s->IsActiveAndEnabled() || s->IsDestroying()) return;
  current_ = p.data;
  s->Dispatch(phase, p.data);
}

void EventSystem::Down(Pointer& p, glm::vec2 position) {
  // A second down without an up (a lost event): end the first one without a click.
  if (p.down) {
    if (Selectable* s = p.press.Get()) s->SetPressed(false);
    if (ScrollRect* sr = p.scroll.Get(); sr && p.dragging) sr->EndDrag();
    if (p.owner == Owner::SURFACE) SendToSurface(p, TouchSurface::Phase::UP);
  }
  // Starts from a blank state so no press, scroll or surface of an earlier gesture carries over.
  p = Pointer{};
  p.down = true;
  p.data = {position, position, glm::vec2(0.0f)};
  current_ = p.data;

  const UiWorld::Hit hit = world_.Raycast(position);
  if (hit.graphic) {
    // Set even when the widget is not interactable or there is none, so the graphic still keeps
    // the pointer from the touch surfaces.
    p.owner = Owner::WIDGET;
    if (hit.selectable && hit.selectable->IsInteractable()) {
      p.press = hit.selectable;
      p.eligibleForClick = true;
      hit.selectable->SetPressed(true);
    }
    if (hit.scroll && hit.scroll->IsActiveAndEnabled()) p.scroll = hit.scroll;
    return;
  }
  if (TouchSurface* surface = world_.FrontTouchSurface()) {
    p.owner = Owner::SURFACE;
    p.surface = surface;
    SendToSurface(p, TouchSurface::Phase::DOWN);
  }
}

void EventSystem::Move(Pointer& p, glm::vec2 position) {
  // The delta must be taken before the stored position is overwritten.
  p.data.delta = position - p.data.position;
  p.data.position = position;
  if (!p.down) return;
  if (p.owner == Owner::SURFACE) {
    if (p.data.delta != glm::vec2(0.0f)) SendToSurface(p, TouchSurface::Phase::DRAG);
    return;
  }
  if (p.owner != Owner::WIDGET) return;

  ScrollRect* scroll = p.scroll.Get();
  // Measured from the press, not from the last move, so slow drags add up: from (100, 100) to
  // (100, 116) is 16 pixels and scrolls at the default threshold. Dragging also ends click
  // eligibility for the rest of the gesture, even if the pointer returns.
  if (scroll && !p.dragging && glm::distance(position, p.data.pressPosition) >= dragThreshold) {
    p.dragging = true;
    p.eligibleForClick = false;
    if (Selectable* s = p.press.Get()) s->SetPressed(false);
    scroll->BeginDrag(p.data.pressPosition);
  }
  if (p.dragging) {
    if (scroll) scroll->Drag(position);
    return;
  }
  // Leaving the widget only releases its pressed look; it stays eligible, so coming back before
  // the up can still click.
  if (Selectable* s = p.press.Get(); s && p.eligibleForClick) s->SetPressed(world_.Raycast(position).selectable == s);
}

Selectable* EventSystem::Up(Pointer& p, glm::vec2 position) {
  if (!p.down) return nullptr;
  // An up at a new position first counts as a move, so a last jump past the threshold becomes a
  // scroll instead of a click.
  if (position != p.data.position) Move(p, position);
  p.data.delta = glm::vec2(0.0f);
  current_ = p.data;

  Selectable* clicked = nullptr;
  if (p.owner == Owner::WIDGET) {
    if (p.dragging) {
      if (ScrollRect* scroll = p.scroll.Get()) scroll->EndDrag();
    } else if (Selectable* s = p.press.Get()) {
      s->SetPressed(false);
      // Raycasts afresh because the widget may have been moved, covered or made non-interactable
      // since the press.
      if (p.eligibleForClick && s->IsInteractable() && world_.Raycast(position).selectable == s) clicked = s;
    }
  } else if (p.owner == Owner::SURFACE) {
    SendToSurface(p, TouchSurface::Phase::UP);
  }
  const PointerData last = p.data;
  // The pointer is reset before OnClick runs, so a handler that routes events or asks about
  // capture finds the gesture finished.
  p = Pointer{};
  p.data = last;
  if (clicked) {
    current_ = last;
    clicked->OnClick();
  }
  return clicked;
}

}  // namespace engine
