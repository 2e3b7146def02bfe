/*
 * Plays short camera moves as tweens that outlive the call that starts them. Their callbacks
 * therefore hold Ref handles and check them again on use, so a target gone in the meantime is
 * skipped. The win zoom runs its field of view and slide tweens side by side, while the match
 * intro chains its legs through completion callbacks.
 */
#include "game/hero/CameraController.h"

#include <algorithm>

#include "engine/content/Reflect.h"
#include "engine/tween/Tween.h"
#include "game/hero/PlayerController.h"

LUMORA_COMPONENT(Lumora::Controller::CameraController, CameraController) {
  using Lumora::Controller::CameraController;
  t.Field("listCamera", &CameraController::listCamera);
  t.Field("mainCamera", &CameraController::mainCamera);
}

namespace Lumora::Controller {

namespace {
/// Seconds of each leg of the match intro and of the pauses between them.
constexpr float kIntroMove = 0.5f;
constexpr float kIntroPause = 0.5f;
/// The intro camera sits this far in front of a fighter (toward the viewer, -z).
constexpr float kIntroDistance = 9.0f;
constexpr size_t kSecondaryCamera = 3;
}  // namespace

void CameraController::ShowWin(engine::Transform* hero) {
  for (const auto& ref : listCamera) {
    if (engine::Camera* camera = ref.Get()) {
      // Starts from the fixed 40 degrees, whatever the camera's present field of view.
      engine::Tween::To(camera, kWinFovFrom, kWinFovTo, kWinFovTime, [ref](float fov) {
        if (engine::Camera* c = ref.Get()) c->fieldOfView = fov;
      });
    }
  }
  // A hero resting on a wall goes back against it first (bodies of the fallen may have pushed
  // him off), so the slide ends on him.
  auto backOnWall = [](engine::Transform* target) {
    if (!target) return;
    if (PlayerController* winner = target->gameObject()->GetComponent<PlayerController>()) {
      if (winner->IdleState() == IDLE_STATE::WALL) winner->ResetPositionOnWall();
    }
  };
  backOnWall(hero);
  engine::Transform* node = gameObject()->transform();
  // Stored before the tween starts, because each slide step interpolates from this point.
  startPos = node->position();
  player = hero;
  engine::Tween::To(this, 0.0f, 1.0f, kWinSlideTime, [this](float value) {
                  const engine::Transform* target = player.Get();
                  if (!target) return;
                  const float t = std::clamp(value, 0.0f, 1.0f);
                  const glm::vec3 p = target->position();
                  // Recomputed at each step, so the slide follows a hero who still moves. From (0,
                  // 0, -10) with the hero at (4, 2, 0), the goal is (4, 3, -10) and the halfway
                  // point (2, 1.5, -10).
                  const glm::vec3 goal{p.x, p.y + kWinAboveHero, startPos.z};
                  gameObject()->transform()->SetPosition(startPos + t * (goal - startPos));
                })
      .OnComplete([this, backOnWall] { backOnWall(player.Get()); });
}

void CameraController::ShowStartPvp(engine::Transform* bot1, engine::Transform* bot2) {
  engine::Camera* camera = mainCamera.Get();
  if (!camera || !bot1 || !bot2) return;
  engine::Transform* cam = camera->transform();
  // Home and both fighters' positions are read once here, so the path ignores later movement. The
  // whole intro lasts 2.5 s: three moves and two pauses of 0.5 s.
  const glm::vec3 home = cam->position();
  auto before = [](const engine::Transform* bot) {
    const glm::vec3 p = bot->position();
    return glm::vec3{p.x, p.y, p.z - kIntroDistance};
  };
  const glm::vec3 first = before(bot1);
  const glm::vec3 second = before(bot2);
  engine::Ref<engine::Transform> camRef(cam);
  engine::Tween::Move(cam, first, kIntroMove).OnComplete([camRef, second, home] {
    engine::Transform* c = camRef.Get();
    if (!c) return;
    engine::Tween::Move(c, second, kIntroMove).Delay(kIntroPause).OnComplete([camRef, home] {
      if (engine::Transform* c2 = camRef.Get()) engine::Tween::Move(c2, home, kIntroMove).Delay(kIntroPause);
    });
  });
}

void CameraController::ActiveCameraPlayer(bool isActive) {
  // Index 3 needs at least four entries; a list of three returns here.
  if (listCamera.size() <= kSecondaryCamera) return;
  if (engine::Camera* camera = listCamera[kSecondaryCamera].Get()) camera->gameObject()->SetActive(isActive);
}

}  // namespace Lumora::Controller
