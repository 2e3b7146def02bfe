#include "game/hero/PlayerController.h"

#include "engine/content/Reflect.h"

LUMORA_COMPONENT(Lumora::Controller::PlayerController, PlayerController) {
  t.Field("isBot", &Lumora::Controller::PlayerController::isBot);
}

namespace Lumora::Controller {

void PlayerController::Awake() {
  if (!isBot) instance_ = this;
}

void PlayerController::OnDestroy() {
  if (instance_.Get() == this) instance_.Reset();
}

}  // namespace Lumora::Controller
