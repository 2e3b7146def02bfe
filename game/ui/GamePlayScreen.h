// GamePlayScreen: the in-game display — the row of enemy icons, the retry button (a back
// button in PvP) and the PvP count-down.
//
// Built so far: the buttons and the retry. The icon row and the count-down come with the
// screens' own work; their operations warn once and do nothing until then.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Behaviour.h"
#include "game/core/LevelFoe.h"

namespace Lumora::UI {

class ResultScreen;

class GamePlayScreen : public engine::Behaviour {
 public:
  /// Retry (main and Christmas levels) and leave (PvP) buttons.
  engine::Ref<engine::GameObject> btnReset;
  engine::Ref<engine::GameObject> btnBack;

  void Start() override;

  void SetListEnemy(const std::vector<engine::Ref<View::LevelFoe>>& listEnemy,
                    const std::vector<engine::Ref<View::LevelFoe>>& listBoss);
  void KillEnemy();
  /// Retry: reload the level, with an interstitial opportunity.
  void ClickReloadLevel();
  void SetInfoListEnemyForResult(ResultScreen* resultScreen);
  void ShowCountTime();
};

}  // namespace Lumora::UI
