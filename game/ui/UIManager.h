// UIManager: the screen flow of the game scene — the one door through which the hero, the
// enemies and the screens move the game between home, play and result. It owns the
// references to every screen and popup, keeps the code of the screen the player is on, and
// places the banner and the MREC through the ad layer.
//
//   UIManager::Instance()->ShowGameScreen();      // the home screen's play button
//   UIManager::Instance()->ShowWinScreen();       // the hero, when the level is won
//   if (UIManager::Instance()->CurrentScreen() == SCREEN_CODE::WIN) ...
//   UIManager::PvpMode = true;                    // a flag that outlives the scene reload
//
// The game scene is rebuilt on every level change, so a UIManager lives for one level; what
// must outlast it lives in the static flags or in the settings store.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/core/ModeFlags.h"
#include "game/core/Singleton.h"
#include "game/core/LevelFoe.h"
#include "game/ui/ScreenCode.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Light;
}  // namespace engine

namespace Lumora {
class TransitionScreen;
}
namespace Lumora::View {
class NotifyView;
}
namespace Lumora::Popup {
class RatePopup;
class SettingPopup;
class XmasPopup;
}  // namespace Lumora::Popup
class SelectLevelScreen;

namespace Lumora::UI {

class FindPvpScreen;
class GamePlayScreen;
class HomeScreen;
class ResultScreen;
class ShopScreen;
class TutorialScreen;
class UnlockAvaScreen;

class UIManager : public Singleton<UIManager> {
 public:
  /// Seconds: the banner shows this long (scaled time) after the scene started; the rate
  /// popup opens this long (real time) after the win screen.
  static constexpr float kBannerDelay = 1.0f;
  static constexpr float kRateDelay = 1.0f;
  /// Seconds of real time: the ad-loading overlay fades in, then stays before the ad.
  static constexpr float kOverlayFade = 0.5f;
  static constexpr float kOverlayHold = 0.5f;

  // The mode flags; they keep their values across scene reloads (ModeFlags.h).
  /// Main levels; false plays the Christmas levels.
  static inline bool& MainMode = ModeFlags::MainMode;
  /// The next game scene is a PvP match.
  static inline bool& PvpMode = ModeFlags::PvpMode;
  /// The next home screen opens the Christmas unlock popup.
  static inline bool& ShowPopupXmas = ModeFlags::ShowPopupXmas;
  /// The next home screen opens the Christmas level select.
  static inline bool& ShowPopupSelectLevel = ModeFlags::ShowPopupSelectLevel;

  // Screens and popups (set in the scene).
  engine::Ref<HomeScreen> homeScreen;
  engine::Ref<GamePlayScreen> gamePlayScreen;
  engine::Ref<FindPvpScreen> findPvpScreen;
  engine::Ref<ResultScreen> resultScreen;
  engine::Ref<UnlockAvaScreen> unlockAvaScreen;
  engine::Ref<TutorialScreen> tutorialScreen;
  engine::Ref<ShopScreen> shopScreen;
  engine::Ref<Popup::SettingPopup> settingPopup;
  engine::Ref<Popup::RatePopup> ratePopup;
  engine::Ref<View::NotifyView> notifyView;
  engine::Ref<::SelectLevelScreen> selectLevelScreen;
  engine::Ref<TransitionScreen> transitionScreen;
  engine::Ref<Popup::XmasPopup> xmasPopup;
  /// The scene's sun.
  engine::Ref<engine::Light> directionalLight;
  /// The tutorial's full-screen dimming mask.
  engine::Ref<engine::GameObject> mark;
  /// The full-screen ad-loading overlay.
  engine::Ref<engine::CanvasGroup> _interLoading;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  /// The screen the player is on.
  SCREEN_CODE CurrentScreen() const { return _currentScreen; }
  /// Every screen and popup it refers to (those set), in field order, the iris last.
  std::vector<const engine::Component*> ScreensAndPopups() const;

  // Moving between home, play and result.
  void ShowGameScreen();
  void ShowWinScreen();
  void ShowEndTutorial();
  void ShowWinXmasScreen(int numbStar);
  void ShowFailScreen();
  void SetEnemyList(const std::vector<engine::Ref<View::LevelFoe>>& listEnemy,
                    const std::vector<engine::Ref<View::LevelFoe>>& listBoss);
  void KillEnemy();
  void SetInfoListEnemyForResult();
  void ShowCountTimeGamePlay();
  void ShowUnlockAvaScreen(int skinId);
  void ShowUnlockAvaEpicScreen();
  void BackToShowWin();
  void ShowShopScreen();
  void ShowFindPvpScreen();
  void ButtonShopToFindPvp();
  void HideShopPvp();
  void StartPvp();
  void ShowTransitionScreen(bool isZoom, std::function<void()> action = {});
  void ShowTutorialScreen();
  void ShowSettingPopup();
  void ShowRatePopup();
  /// Starts the rate routine: after 1 s of real time the rate popup covers the screen.
  void DelayShowRate();
  void OffRatePopup();
  void ShowNotify(const std::string& description);
  void ShowSelectLevelXmas();
  void ShowXmasPopup();
  void ChangeMainMode();
  void ShowMark();
  void HideMark();
  void OffShadow();

  /// An interstitial, behind the gate: the master ad switch, "show_inter", the debug no-ads
  /// switch, the boot screen gone, play entered once, the level threshold (unless isResume),
  /// then the ad layer's own checks. With "show_inter_ads_loading" the overlay fades in first
  /// (real time, so it runs while the game is frozen). `callBack` gets false when refused.
  void ShowLoadingInter(bool isResume, int targetLevel, std::function<void(bool)> callBack = {});

 private:
  /// The rate-popup rule on a win at `level`; starts the rate routine when it applies.
  bool CheckShowRate(int level);
  engine::Routine RateRoutine();
  engine::Routine InterLoadingRoutine(bool isResume, int targetLevel, std::function<void(bool)> callBack);

  SCREEN_CODE _currentScreen = SCREEN_CODE::HOME;
  SCREEN_CODE _cacheScreen = SCREEN_CODE::HOME;
  int hostToken_ = 0;  // the ad layer's screen hooks, installed while this controller lives
};

}  // namespace Lumora::UI
