// GamePlayScreen: the in-game display — a row of enemy icons that turn to their defeated look
// as enemies die, the retry button (a back button in PvP) and the 3-2-1 count-down at the
// start of a PvP match.
//
//   UIManager::Instance()->SetEnemyList(map->listEnemy, map->listBoss);   // builds the row
//   UIManager::Instance()->KillEnemy();                                   // one more icon defeated
//
// The icons are a counter filled from the left, not tied to particular enemies. On a fail the
// row moves onto the result screen (SetInfoListEnemyForResult) and comes back on a revive.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Behaviour.h"
#include "engine/routine/Routine.h"
#include "game/core/LevelFoe.h"

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine

namespace Lumora::UI {

class ResultScreen;

class GamePlayScreen : public engine::Behaviour {
 public:
  /// Seconds of scaled time each count-down number stays, and "Start" before it goes.
  static constexpr float kCountStep = 1.0f;
  static constexpr float kCountStartShown = 0.9f;

  /// The template icon; its parent is the icon row.
  engine::Ref<engine::Image> iconEnemy;
  /// Alive and defeated icons (sprite paths), main and Christmas mode.
  std::string sprIconEnemy;
  std::string spriIconDefeat;
  std::string sprXmasEnemy;
  std::string sprXmasDefeat;
  /// Reference units between the centres of two icons of the row (the row is centred).
  float iconSpacing = 110.0f;
  /// The count-down display (its animator's object) and its number.
  engine::Ref<engine::Animator> animCountTime;
  engine::Ref<engine::Text> lbCountTime;
  /// Retry (main and Christmas levels) and leave (PvP) buttons.
  engine::Ref<engine::GameObject> btnReset;
  engine::Ref<engine::GameObject> btnBack;

  /// The icons made for this level, in row order.
  std::vector<engine::Ref<engine::Image>> listIcon;
  std::vector<engine::Ref<View::LevelFoe>> listEnemy;
  std::vector<engine::Ref<View::LevelFoe>> listBoss;
  int numbOfKill = 0;

  void Start() override;

  /// One alive icon per enemy and boss; no row at all in a tutorial room.
  void SetListEnemy(const std::vector<engine::Ref<View::LevelFoe>>& listEnemy,
                    const std::vector<engine::Ref<View::LevelFoe>>& listBoss);
  /// One more death: the first min(kills, icons) icons show the defeated look.
  void KillEnemy();
  /// Retry: reload the level, with an interstitial opportunity.
  void ClickReloadLevel();
  /// Hands the icon row to the fail panel.
  void SetInfoListEnemyForResult(ResultScreen* resultScreen);
  /// The PvP count-down: the display's own text, "2", "1", "Start", then it goes (3.9 s).
  void ShowCountTime();

 private:
  engine::Routine CountTime();
};

}  // namespace Lumora::UI
