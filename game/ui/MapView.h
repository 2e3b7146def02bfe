// MapView: the level view at the root of every level asset. It keeps the level's enemies and
// bosses (they register themselves as they start), answers the hero's questions about them,
// wakes them when play starts, and reloads the game scene when the level is left.
//
//   if (MapView::Instance()->CountEnemyAlive() == 0) ...              // the hero: level won
//   LevelFoe* target = MapView::Instance()->CheckNearEnemy(crate, 6);  // kick at the nearest
//   MapView::Instance()->ClickReset();                                // retry, next level, home
//
// Start of play (OnStartGameProcess, started by the screen flow): in the PvP arena the 3-2-1
// count-down first (4 s); then the level's start signal (actionStartGame: bindings from the
// level asset, then the listeners added in code, such as the hero's); 0.2 s later OnStartGame
// on every registered enemy, then every boss.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/ui/HandlerBinding.h"
#include "game/core/Singleton.h"
#include "game/core/LevelFoe.h"

namespace engine {
class Transform;
}
namespace Lumora::Controller {
class PlayerController;
}

namespace Lumora::View {

class MapView : public Singleton<MapView> {
 public:
  static constexpr std::string_view kGameScene = "GamePlay";
  /// Seconds of scaled time: the enemies have registered by then.
  static constexpr float kEnemyListDelay = 0.05f;
  static constexpr float kWakeDelay = 0.2f;
  /// Seconds of scaled time of the PvP count-down before the fighters may move.
  static constexpr float kPvpCountDown = 4.0f;

  /// Heights of the vertical camera follow; in a level min lies below bottom below top.
  engine::Ref<engine::Transform> _cameraAnchorBottomTrans, _cameraAnchorTopTrans, _cameraAnchorMinTrans;
  /// The level's hero.
  engine::Ref<Controller::PlayerController> _player;
  /// The camera rig (the main camera's parent), found when the level view starts.
  engine::Ref<engine::Transform> _cameraTrans;
  /// Registered by the enemies and bosses themselves.
  std::vector<engine::Ref<LevelFoe>> listEnemy;
  std::vector<engine::Ref<LevelFoe>> listBoss;
  /// The background, which keeps its height relative to the camera.
  engine::Ref<engine::Transform> bg;
  /// Heights (world units) of the rig and the background when the level view started.
  float startCameraY = 0.0f;
  float startBgY = 0.0f;
  /// The camera follows the hero.
  bool followCharacter = true;
  /// A tutorial room: the tutorial starts the hero, kills are not announced, the room ends
  /// on the tutorial end screen.
  bool isTutorial = false;
  /// The PvP arena.
  bool isPVP = false;
  /// The start-of-play signal, bound in the level asset.
  std::vector<engine::HandlerBinding> actionStartGame;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

  void AddEnemy(LevelFoe* enemy);
  void AddBoss(LevelFoe* boss);
  /// Code that listens to the start-of-play signal (the hero, the PvP rivals); they live in
  /// the same level, so the listener goes with it.
  void AddStartGameListener(std::function<void()> listener);

  /// Registered enemies and bosses that still exist, are active and alive. At 0 the camera
  /// stops following.
  int CountEnemyAlive();
  /// The nearest live, active enemy within `foresight` world units of `checkObject`
  /// (the earlier one on a tie), or null. An enemy that no longer exists ends the search.
  LevelFoe* CheckNearEnemy(const engine::Transform* checkObject, float foresight) const;
  /// Starts OnStartGameProcess.
  void OnStartGame();
  /// The start-of-play routine (the screen flow starts it on this view directly).
  engine::Routine OnStartGameProcess();
  /// Christmas levels: every registered enemy compares its score with the hero's.
  void CheckScoreEnemyXmas(int playerScore);
  void StopFollow() { followCharacter = false; }
  /// Clears the hero's game-over flag and reloads the game scene.
  void ClickReset();

 private:
  /// The vertical camera follow (game/hero/CameraFollow.h).
  void FollowCharacter();

  std::vector<std::function<void()>> startGameListeners_;
};

}  // namespace Lumora::View
