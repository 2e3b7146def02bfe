/*
 * Connects the level's parts at run time. Awake publishes the level's queries through HeroWorld,
 * Start hooks the hero to the start signal, and the start routine fires that signal before it
 * wakes the foes. Foes are held in two lists of Refs, so each walk must allow for an entry that
 * resolves to null. The camera moves in LateUpdate while followCharacter is set; the PvP
 * count-down, StopFollow and a count of zero clear that flag.
 */
#include "game/ui/MapView.h"

#include <glm/geometric.hpp>

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/HandlerBindingCodec.h"
#include "game/core/HeroWorld.h"
#include "game/hero/CameraFollow.h"
#include "game/hero/PlayerController.h"
#include "game/ui/NotBuiltYet.h"
#include "game/ui/UIManager.h"

LUMORA_COMPONENT(Lumora::View::MapView, MapView) {
  using Lumora::View::MapView;
  t.Field("_cameraAnchorBottomTrans", &MapView::_cameraAnchorBottomTrans);
  t.Field("_cameraAnchorTopTrans", &MapView::_cameraAnchorTopTrans);
  t.Field("_cameraAnchorMinTrans", &MapView::_cameraAnchorMinTrans);
  t.Field("_player", &MapView::_player);
  t.Field("bg", &MapView::bg);
  t.Field("followCharacter", &MapView::followCharacter);
  t.Field("isTutorial", &MapView::isTutorial);
  t.Field("isPVP", &MapView::isPVP);
  t.Field("actionStartGame", &MapView::actionStartGame);
  t.Handler("OnStartGame", &MapView::OnStartGame);
  t.Handler("StopFollow", &MapView::StopFollow);
  t.Handler("ClickReset", &MapView::ClickReset);
}

namespace Lumora::View {

void MapView::Awake() {
  Singleton::Awake();
  // The hero asks the level view through HeroWorld (he sits below it in the build).
  engine::Ref<MapView> self(this);
  // These closures hold a Ref instead of a raw this, because HeroWorld::level is not a member and
  // can outlast the view. Once the view is gone they answer 0, false or null.
  HeroWorld::level = {
      .countEnemyAlive = [self] { return self.Get() ? self.Get()->CountEnemyAlive() : 0; },
      .isTutorial = [self] { return self.Get() && self.Get()->isTutorial; },
      .isPvp = [self] { return self.Get() && self.Get()->isPVP; },
      .stopFollow = [self] {
        if (MapView* view = self.Get()) view->StopFollow();
      },
      .checkNearEnemy = [self](const engine::Transform* checkObject, float foresight) -> LevelFoe* {
        return self.Get() ? self.Get()->CheckNearEnemy(checkObject, foresight) : nullptr;
      },
  };
}

void MapView::Start() {
  if (engine::Camera* camera = engine::Camera::main()) _cameraTrans = camera->transform()->parent();
  // These starting heights are the baseline that FollowHero gets each frame, so they must be read
  // before the first follow moves the rig.
  if (engine::Transform* rig = _cameraTrans.Get()) startCameraY = rig->position().y;
  if (engine::Transform* background = bg.Get()) startBgY = background->position().y;
  // The hero listens to the level's start-of-play signal (the hero cannot register himself:
  // the level view sits above him).
  if (Controller::PlayerController* hero = _player.Get() ? _player.Get() : Controller::PlayerController::Instance()) {
    engine::Ref<Controller::PlayerController> heroRef = hero;
    AddStartGameListener([heroRef] {
      if (Controller::PlayerController* h = heroRef.Get()) h->StartGame();
    });
  }
  Invoke(kEnemyListDelay, [this] { UI::UIManager::Instance()->SetEnemyList(listEnemy, listBoss); });
}

void MapView::LateUpdate() {
  if (followCharacter) FollowCharacter();
}

void MapView::FollowCharacter() {
  const Controller::PlayerController* hero = _player.Get();
  engine::Transform* rig = _cameraTrans.Get();
  const engine::Transform* yMin = _cameraAnchorMinTrans.Get();
  const engine::Transform* yBottom = _cameraAnchorBottomTrans.Get();
  const engine::Transform* yTop = _cameraAnchorTopTrans.Get();
  // The hero, the rig and all three anchors are required, and without one of them the camera stays
  // put. The background is optional and is passed on even when null.
  if (!hero || !rig || !yMin || !yBottom || !yTop) return;
  FollowHero(*hero->transform(), *rig, bg.Get(), yMin->position().y, yBottom->position().y, yTop->position().y,
             startCameraY, startBgY);
}

void MapView::AddEnemy(LevelFoe* enemy) { listEnemy.emplace_back(enemy); }
void MapView::AddBoss(LevelFoe* boss) { listBoss.emplace_back(boss); }
void MapView::AddStartGameListener(std::function<void()> listener) {
  startGameListeners_.push_back(std::move(listener));
}

// More than a query: a result of 0 also switches the camera follow off. That includes a call made
// before any foe has registered.
int MapView::CountEnemyAlive() {
  int alive = 0;
  for (const auto* list : {&listEnemy, &listBoss})
    for (const engine::Ref<LevelFoe>& foe : *list)
      if (LevelFoe* f = foe.Get(); f && f->gameObject()->activeInHierarchy() && f->isAlive) ++alive;
  if (alive == 0) followCharacter = false;
  return alive;
}

LevelFoe* MapView::CheckNearEnemy(const engine::Transform* checkObject, float foresight) const {
  if (!checkObject) return nullptr;
  LevelFoe* best = nullptr;
  float bestDistance = 9999.0f;
  const glm::vec3 from = checkObject->position();
  for (const engine::Ref<LevelFoe>& entry : listEnemy) {
    LevelFoe* enemy = entry.Get();
    if (!enemy) return nullptr;
    if (!enemy->gameObject()->activeInHierarchy() || !enemy->isAlive) continue;
    const float d = glm::distance(enemy->transform()->position(), from);
    // The strict comparison keeps the earlier enemy on a tie. With foresight 6 and enemies at 7, 4
    // and 4, the first is out of range, the second is taken and the third does not replace it.
    // Bosses are not searched.
    if (d <= foresight && d < bestDistance) {
      best = enemy;
      bestDistance = d;
    }
  }
  return best;
}

void MapView::OnStartGame() { StartRoutine(OnStartGameProcess()); }

engine::Routine MapView::OnStartGameProcess() {
  // Only the arena waits here, with the camera held still. Its foes therefore wake 4.2 s after the
  // routine starts, against 0.2 s in other levels.
  if (isPVP) {
    followCharacter = false;
    UI::UIManager::Instance()->ShowCountTimeGamePlay();
    UI::NotBuiltYet("PvpMachine.ShowStartPvp");
    co_await engine::Wait(kPvpCountDown);
    followCharacter = true;
  }
  engine::InvokeAll(actionStartGame, gameObject()->name() + " actionStartGame");
  // A copy: a listener may add another.
  const std::vector<std::function<void()>> listeners = startGameListeners_;
  for (const auto& listener : listeners) listener();
  co_await engine::Wait(kWakeDelay);
  // By index: waking one may register another (a spawned enemy).
  for (size_t i = 0; i < listEnemy.size(); ++i)
    if (LevelFoe* enemy = listEnemy[i].Get()) enemy->OnStartGame();
  for (size_t i = 0; i < listBoss.size(); ++i)
    if (LevelFoe* boss = listBoss[i].Get()) boss->OnStartGame();
}

void MapView::CheckScoreEnemyXmas(int playerScore) {
  for (size_t i = 0; i < listEnemy.size(); ++i)
    if (LevelFoe* enemy = listEnemy[i].Get()) enemy->CheckScore(playerScore);
}

void MapView::ClickReset() {
  // The flag is static, so reloading the scene would not clear it.
  Controller::PlayerController::isGameOver = false;
  engine::SceneManager::LoadScene(kGameScene);
}

}  // namespace Lumora::View
