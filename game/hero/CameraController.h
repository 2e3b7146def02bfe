// CameraController: the camera moves that belong to moments of play, not to the follow rule
// (which the level view runs): the win zoom onto the hero, the PvP match intro that pans from
// one fighter to the other and back, and the secondary camera that weights switch on.
//
//   CameraController::Instance()->ShowWin(hero->transform());            // the level is won
//   CameraController::Instance()->ShowStartPvp(bot1, bot2);              // a match begins
//   CameraController::Instance()->ActiveCameraPlayer(true);              // the hero under a weight
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/core/Singleton.h"

namespace Lumora::Controller {

class CameraController : public Lumora::Singleton<CameraController> {
 public:
  /// The cameras whose field of view the win zoom narrows; index 3 is the secondary camera.
  std::vector<engine::Ref<engine::Camera>> listCamera;
  /// The camera the match intro moves.
  engine::Ref<engine::Camera> mainCamera;

  /// Field of view (degrees) before and after the win zoom, and its timing (seconds, scaled).
  static constexpr float kWinFovFrom = 40.0f;
  static constexpr float kWinFovTo = 20.0f;
  static constexpr float kWinFovTime = 0.1f;
  static constexpr float kWinSlideTime = 0.3f;
  /// The zoom ends one unit above the hero.
  static constexpr float kWinAboveHero = 1.0f;

  /// The win zoom: every camera's field of view 40 -> 20 over 0.1 s while this node slides in
  /// 0.3 s to one unit above `player` (keeping its depth); a hero resting on a wall is put back
  /// against it as the slide starts and when it ends.
  void ShowWin(engine::Transform* player);
  /// The match intro: the main camera goes to 9 units in front of bot1, then of bot2, then
  /// back where it was; 0.5 s moves with 0.5 s pauses between them.
  void ShowStartPvp(engine::Transform* bot1, engine::Transform* bot2);
  /// Shows or hides the secondary camera (listCamera[3]); nothing when there is none.
  void ActiveCameraPlayer(bool isActive);

 private:
  glm::vec3 startPos{0.0f};
  engine::Ref<engine::Transform> player;
};

}  // namespace Lumora::Controller
