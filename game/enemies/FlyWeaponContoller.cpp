/*
 * Forwards the OnThrow and OnCreate handlers to the linked ThrowEnemy, and does nothing when that
 * reference is empty.
 */
#include "game/enemies/FlyWeaponContoller.h"

#include "engine/content/Reflect.h"
#include "game/enemies/ThrowEnemy.h"

namespace Lumora::Controller {

LUMORA_COMPONENT(Lumora::Controller::FlyWeaponContoller, FlyWeaponContoller) {
  t.Field("enemy", &FlyWeaponContoller::enemy);
  // The quoted handler name is independent of the method's, so renaming one leaves the other
  // unchanged.
  t.Handler("OnThrow", &FlyWeaponContoller::OnThrow);
  t.Handler("OnCreate", &FlyWeaponContoller::OnCreate);
}

void FlyWeaponContoller::OnThrow() {
  if (ThrowEnemy* thrower = enemy.Get()) thrower->OnThrow();
}

void FlyWeaponContoller::OnCreate() {
  if (ThrowEnemy* thrower = enemy.Get()) thrower->OnCreateWeapon();
}

}  // namespace Lumora::Controller
