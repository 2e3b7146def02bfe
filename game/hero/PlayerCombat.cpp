// The hero's contacts, blows, death, revive and the end of the level.
#include "game/hero/PlayerController.h"

namespace Lumora::Controller {

void PlayerController::OnCollisionEnter(const engine::Collision& collision) { LandingCheck(collision); }
void PlayerController::OnTriggerEnter(engine::Collider&) {}
void PlayerController::OnTriggerStay(engine::Collider&) {}
void PlayerController::OnTriggerExit(engine::Collider&) {}
void PlayerController::Revive() {}
void PlayerController::OnHit(glm::vec3, bool) {}
void PlayerController::SetStateDie() {}
void PlayerController::ShowWinScreen() {}
void PlayerController::OnHitPvp(PlayerController*) {}
void PlayerController::OnHitAnim(bool) {}
void PlayerController::EndOnHit() {}
void PlayerController::OnShieldBack() {}
void PlayerController::ShowPerform() {}
void PlayerController::PreCheckEnd() {}
void PlayerController::CheckEnd() {}
void PlayerController::PlayAnimAttack() {}
void PlayerController::SetRadiusRig(COLLIDER_TYPE) {}

}  // namespace Lumora::Controller
