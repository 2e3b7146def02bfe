/*
 * Starts a timed return to the pool on each enable and cancels it on disable.
 */
#include "game/services/pools/AutoDestroy.h"

#include "engine/content/Reflect.h"
#include "game/services/pools/ControlPool.h"

LUMORA_COMPONENT(Lumora::AutoDestroy, AutoDestroy) { t.Field("time", &Lumora::AutoDestroy::time); }

namespace Lumora {

void AutoDestroy::OnEnable() { routine_ = StartRoutine(ReturnLater()); }

// Without this, an object given back early and taken out again could be returned by its old count.
void AutoDestroy::OnDisable() { StopRoutine(routine_); }

engine::Routine AutoDestroy::ReturnLater() {
  co_await engine::Wait(time);
  ControlPool::Instance()->Remove(gameObject());
}

}  // namespace Lumora
