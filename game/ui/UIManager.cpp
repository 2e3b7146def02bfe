/*
 * Moves the game scene between its screens by switching their objects on and off and noting the
 * move in _currentScreen. Awake gives the hero's world and the ad layer callbacks into this
 * object, and Start sets the opening state. _cacheScreen holds the screen to return to when the
 * rate popup closes: RateRoutine writes it and OffRatePopup reads it. Interstitial requests go
 * through ShowLoadingInter, which applies the rules and then calls the ad layer, directly or after
 * an overlay routine. An unset screen reference is skipped, but a MapView must exist before
 * ShowGameScreen is called.
 */
#include "game/ui/UIManager.h"

#include "game/core/HeroWorld.h"

#include <sstream>

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/Config.h"
#include "game/core/Data.h"
#include "game/core/LoadLevel.h"
#include "game/core/LoadingScreen.h"
#include "game/core/StoreKeys.h"
#include "game/core/TransitionScreen.h"
#include "game/hero/PlayerController.h"
#include "game/sdk/ScreenHost.h"
#include "game/sdk/remote/TS_Data.h"
#include "game/ui/FindPvpScreen.h"
#include "game/ui/GamePlayScreen.h"
#include "game/ui/HomeScreen.h"
#include "game/ui/MapView.h"
#include "game/ui/NotifyView.h"
#include "game/ui/RatePopup.h"
#include "game/ui/ResultScreen.h"
#include "game/ui/SdkCalls.h"
#include "game/ui/SelectLevelScreen.h"
#include "game/ui/SettingPopup.h"
#include "game/ui/ShopScreen.h"
#include "game/ui/TutorialScreen.h"
#include "game/ui/UiSound.h"
#include "game/ui/UnlockAvaScreen.h"
#include "game/ui/XmasPopup.h"

// The bool is never read; it exists so that the registration runs during static initialization,
// before any screen name is asked for.
[[maybe_unused]] static const bool kScreenCodeRegistered = engine::RegisterEnum<Lumora::UI::SCREEN_CODE>(
    "SCREEN_CODE", {{"HOME", Lumora::UI::SCREEN_CODE::HOME},
                    {"GAME", Lumora::UI::SCREEN_CODE::GAME},
                    {"LOSE", Lumora::UI::SCREEN_CODE::LOSE},
                    {"WIN", Lumora::UI::SCREEN_CODE::WIN},
                    {"UNLOCK_AVA", Lumora::UI::SCREEN_CODE::UNLOCK_AVA},
                    {"SHOP", Lumora::UI::SCREEN_CODE::SHOP},
                    {"RATE", Lumora::UI::SCREEN_CODE::RATE},
                    {"FIND", Lumora::UI::SCREEN_CODE::FIND}});

// Each string is the name the scene uses for the member beside it, so a member can be renamed in
// code as long as its string stays. The handlers bound here take no arguments; a method with
// parameters, such as ShowUnlockAvaScreen, is not among them.
LUMORA_COMPONENT(Lumora::UI::UIManager, UIManager) {
  using Lumora::UI::UIManager;
  t.Field("homeScreen", &UIManager::homeScreen);
  t.Field("gamePlayScreen", &UIManager::gamePlayScreen);
  t.Field("findPvpScreen", &UIManager::findPvpScreen);
  t.Field("resultScreen", &UIManager::resultScreen);
  t.Field("unlockAvaScreen", &UIManager::unlockAvaScreen);
  t.Field("tutorialScreen", &UIManager::tutorialScreen);
  t.Field("shopScreen", &UIManager::shopScreen);
  t.Field("settingPopup", &UIManager::settingPopup);
  t.Field("ratePopup", &UIManager::ratePopup);
  t.Field("notifyView", &UIManager::notifyView);
  t.Field("selectLevelScreen", &UIManager::selectLevelScreen);
  t.Field("transitionScreen", &UIManager::transitionScreen);
  t.Field("xmasPopup", &UIManager::xmasPopup);
  t.Field("directionalLight", &UIManager::directionalLight);
  t.Field("mark", &UIManager::mark);
  t.Field("_interLoading", &UIManager::_interLoading);
  // Operations that scene controls may call.
  t.Handler("ShowGameScreen", &UIManager::ShowGameScreen);
  t.Handler("ShowShopScreen", &UIManager::ShowShopScreen);
  t.Handler("ShowSettingPopup", &UIManager::ShowSettingPopup);
  t.Handler("ShowTutorialScreen", &UIManager::ShowTutorialScreen);
  t.Handler("ShowRatePopup", &UIManager::ShowRatePopup);
  t.Handler("DelayShowRate", &UIManager::DelayShowRate);
  t.Handler("OffRatePopup", &UIManager::OffRatePopup);
  t.Handler("ShowSelectLevelXmas", &UIManager::ShowSelectLevelXmas);
  t.Handler("ShowXmasPopup", &UIManager::ShowXmasPopup);
  t.Handler("ChangeMainMode", &UIManager::ChangeMainMode);
  t.Handler("BackToShowWin", &UIManager::BackToShowWin);
  t.Handler("StartPvp", &UIManager::StartPvp);
  t.Handler("HideShopPvp", &UIManager::HideShopPvp);
  t.Handler("ShowMark", &UIManager::ShowMark);
  t.Handler("HideMark", &UIManager::HideMark);
  t.Handler("OffShadow", &UIManager::OffShadow);
}

namespace Lumora::UI {
namespace {

using TessaroSDK::TS_Data;

// Lets callers switch a screen without testing the reference first: an unset one is passed over. T
// must be a complete type here, which is why the screens' headers are included above.
template <class T>
void SetShown(const engine::Ref<T>& screen, bool shown) {
  if (T* s = screen.Get()) s->gameObject()->SetActive(shown);
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// A stream prints a float with up to six significant digits and no trailing zeros, so 30.0f gives
// "30" and 12.5f gives "12.5", where std::to_string would give "30.000000".
std::string FormatSeconds(float seconds) {
  std::ostringstream out;
  out << seconds;
  return out.str();
}

}  // namespace

// The hooks capture a Ref instead of a bare this and read it again on each call. The scene is
// rebuilt on every level change, so a hook may outlive this object; it then does nothing, or
// answers false or an empty name.
void UIManager::Awake() {
  Singleton::Awake();
  engine::Ref<UIManager> self(this);
  HeroWorld::screens = {
      .showWinScreen = [self] {
        if (UIManager* ui = self.Get()) ui->ShowWinScreen();
      },
      .showFailScreen = [self] {
        if (UIManager* ui = self.Get()) ui->ShowFailScreen();
      },
      .showEndTutorial = [self] {
        if (UIManager* ui = self.Get()) ui->ShowEndTutorial();
      },
  };
  // The token identifies this installation: the gate below is set with it and OnDestroy removes
  // the hooks by it, so Install has to come first.
  hostToken_ = TessaroSDK::ScreenHost::Install({
      .showNotify = [self](std::string_view text) {
        if (UIManager* ui = self.Get()) ui->ShowNotify(std::string(text));
      },
      .isResultScreen = [self] {
        const UIManager* ui = self.Get();
        return ui && (ui->_currentScreen == SCREEN_CODE::WIN || ui->_currentScreen == SCREEN_CODE::LOSE);
      },
      .currentScreenName = [self] {
        const UIManager* ui = self.Get();
        return ui ? engine::EnumName(ui->_currentScreen) : std::string();
      }});
  // The resume interstitial goes through the same gate as every other one.
  TessaroSDK::ScreenHost::SetInterstitialGate(hostToken_, [self](bool isResume, int targetLevel) {
    if (UIManager* ui = self.Get()) ui->ShowLoadingInter(isResume, targetLevel);
  });
}

// Unset references are dropped, so a position in the result does not identify a screen. The
// pointers are borrowed from the scene and should not be kept beyond it.
std::vector<const engine::Component*> UIManager::ScreensAndPopups() const {
  const engine::Component* all[] = {homeScreen.Get(),      gamePlayScreen.Get(), findPvpScreen.Get(),
                                    resultScreen.Get(),    unlockAvaScreen.Get(), tutorialScreen.Get(),
                                    shopScreen.Get(),      settingPopup.Get(),   ratePopup.Get(),
                                    notifyView.Get(),      selectLevelScreen.Get(), xmasPopup.Get(),
                                    transitionScreen.Get()};
  std::vector<const engine::Component*> set;
  for (const engine::Component* c : all)
    if (c) set.push_back(c);
  return set;
}

void UIManager::OnDestroy() { TessaroSDK::ScreenHost::Remove(hostToken_); }

void UIManager::Start() {
  // A scene without a home screen gets none of the opening state below, and no banner either.
  if (!homeScreen) return;
  // The search screen's method sets the code to FIND itself; the other branch has to set HOME by
  // hand.
  if (PvpMode) {
    SetShown(homeScreen, false);
    SetShown(gamePlayScreen, false);
    ShowFindPvpScreen();
  } else {
    SetShown(homeScreen, true);
    SetShown(gamePlayScreen, false);
    _currentScreen = SCREEN_CODE::HOME;
  }
  SetShown(resultScreen, false);
  SetShown(tutorialScreen, false);
  SetShown(unlockAvaScreen, false);
  SetShown(shopScreen, false);
  // Scaled time: the banner waits while the game is frozen.
  Invoke(kBannerDelay, [] { SdkCalls::ShowBanner(true); });
  SdkCalls::ShowMrec(false);
  SdkCalls::ReloadBanner();
  engine::Log::Line("=====> show banner ui");
  // The flag is static, so it survives the scene rebuild and tells the new scene whether to open
  // with the iris or keep it hidden.
  if (TransitionScreen::isZoomIn) {
    if (TransitionScreen* iris = transitionScreen.Get()) iris->Show(true);
  } else {
    SetShown(transitionScreen, false);
  }
}

void UIManager::ShowGameScreen() {
  // ShowLoadingInter refuses every request while this key is 0, so the first entry into play is
  // what opens that gate.
  Keys::START_GAME.Set(1);
  _currentScreen = SCREEN_CODE::GAME;
  PlayUiSound();
  View::MapView* map = View::MapView::Instance();
  // In a tutorial room the tutorial starts the hero on the first touch.
  if (!map->isTutorial) {
    if (Controller::PlayerController* hero = Controller::PlayerController::Instance())
      hero->isStartGame = true;
    else
      engine::Log::Warning("UIManager.ShowGameScreen: the level has no hero to start");
  }
  SetShown(homeScreen, false);
  SetShown(gamePlayScreen, true);
  // The routine is started on the map, so it runs as the map's routine and not as one of this
  // object's.
  map->StartRoutine(map->OnStartGameProcess());
  // Only a result of -1 reports the level start; for any other value, a tutorial room, the event
  // is left out.
  if (LoadLevel::CheckTutorialRoom() == -1) SdkCalls::PushStartLevelFirebase(Data::GetLevel());
  SdkCalls::ShowMrec(false);
}

void UIManager::ShowWinScreen() {
  _currentScreen = SCREEN_CODE::WIN;
  // The level just won: the store advances only when the reward is collected.
  const int level = Data::GetLevel();
  if (!PvpMode) {
    SdkCalls::PushWinLevelFirebase(level);
    SdkCalls::PushCompletedLevelAF(level);
  }
  SetShown(gamePlayScreen, false);
  // Decided before the result screen opens, because ShowWin takes the answer as its argument. When
  // it is true, RateRoutine is already waiting out its delay.
  const bool isDelay = CheckShowRate(level);
  if (ResultScreen* result = resultScreen.Get()) result->ShowWin(isDelay);
}

void UIManager::ShowEndTutorial() {
  _currentScreen = SCREEN_CODE::WIN;
  // The end panel shows alone, whoever opens it: the lesson's overlay goes first.
  HeroWorld::HideTutorialMiniScreen();
  SetShown(gamePlayScreen, false);
  if (ResultScreen* result = resultScreen.Get()) result->ShowEndTutorial();
}

void UIManager::ShowWinXmasScreen(int numbStar) {
  _currentScreen = SCREEN_CODE::WIN;
  SetShown(gamePlayScreen, false);
  if (ResultScreen* result = resultScreen.Get()) result->ShowWinXmas(numbStar);
}

void UIManager::ShowFailScreen() {
  _currentScreen = SCREEN_CODE::LOSE;
  SetShown(gamePlayScreen, false);
  if (ResultScreen* result = resultScreen.Get()) result->ShowFail();
  // Runs after ShowFail, so the enemy information reaches a result screen that has already been
  // opened. The play screen is inactive by now, but its object can still be called.
  SetInfoListEnemyForResult();
}

void UIManager::SetEnemyList(const std::vector<engine::Ref<View::LevelFoe>>& listEnemy,
                             const std::vector<engine::Ref<View::LevelFoe>>& listBoss) {
  if (GamePlayScreen* game = gamePlayScreen.Get()) game->SetListEnemy(listEnemy, listBoss);
}

void UIManager::KillEnemy() {
  if (GamePlayScreen* game = gamePlayScreen.Get()) game->KillEnemy();
}

void UIManager::SetInfoListEnemyForResult() {
  if (GamePlayScreen* game = gamePlayScreen.Get()) game->SetInfoListEnemyForResult(resultScreen.Get());
}

void UIManager::ShowCountTimeGamePlay() {
  if (GamePlayScreen* game = gamePlayScreen.Get()) game->ShowCountTime();
}

void UIManager::ShowUnlockAvaScreen(int skinId) {
  // Both codes are set, so if the rate popup closes over this screen, OffRatePopup returns to
  // UNLOCK_AVA and not to the result screen hidden below.
  _currentScreen = _cacheScreen = SCREEN_CODE::UNLOCK_AVA;
  SdkCalls::ShowMrec(false);
  SetShown(resultScreen, false);
  if (UnlockAvaScreen* unlock = unlockAvaScreen.Get()) unlock->Show(skinId);
  SdkCalls::ShowMrec(false);
}

void UIManager::ShowUnlockAvaEpicScreen() {
  _currentScreen = _cacheScreen = SCREEN_CODE::UNLOCK_AVA;
  SdkCalls::ShowMrec(false);
  SetShown(resultScreen, false);
  if (UnlockAvaScreen* unlock = unlockAvaScreen.Get()) unlock->ShowEpic();
  SdkCalls::ShowMrec(false);
}

// Switches the existing result object back on without calling ShowWin, so the win events are not
// sent again and the rate rule is not checked a second time.
void UIManager::BackToShowWin() {
  _currentScreen = SCREEN_CODE::WIN;
  SetShown(resultScreen, true);
  SetShown(unlockAvaScreen, false);
  SdkCalls::ShowMrec(true);
}

void UIManager::ShowShopScreen() {
  _currentScreen = SCREEN_CODE::SHOP;
  PlayUiSound();
  SetShown(homeScreen, false);
  SetShown(shopScreen, true);
  SdkCalls::ShowMrec(false);
  SdkCalls::ReloadBanner();
}

void UIManager::ShowFindPvpScreen() {
  _currentScreen = SCREEN_CODE::FIND;
  SetShown(homeScreen, false);
  if (FindPvpScreen* find = findPvpScreen.Get()) find->Show();
  ButtonShopToFindPvp();
  SdkCalls::ShowMrec(false);
  SdkCalls::ReloadBanner();
}

// Hands home's shop button to the search screen, since home itself is hidden in PvP, and brings
// its badge up to date. Without a search screen the badge is still refreshed but the button keeps
// its parent.
void UIManager::ButtonShopToFindPvp() {
  HomeScreen* home = homeScreen.Get();
  if (!home) return;
  if (engine::GameObject* badge = home->notifyShop.Get()) badge->SetActive(HomeScreen::ShopBadgeDue());
  FindPvpScreen* find = findPvpScreen.Get();
  if (engine::Transform* shopButton = home->btnShop.Get(); shopButton && find)
    shopButton->SetParent(find->transform(), false);
}

// The button is switched off by itself because, once moved under the search screen, it no longer
// follows home's visibility.
void UIManager::HideShopPvp() {
  SetShown(shopScreen, false);
  if (HomeScreen* home = homeScreen.Get())
    if (engine::Transform* shopButton = home->btnShop.Get()) shopButton->gameObject()->SetActive(false);
}

// Reuses the home screen's own start path, even though that panel is hidden during the search.
void UIManager::StartPvp() {
  if (HomeScreen* home = homeScreen.Get()) home->ClickStartGame();
}

// With an iris, the action is moved into it and the iris decides when it runs. Without one it runs
// here, so a caller that continues its flow in the action is not left waiting. An empty action is
// allowed.
void UIManager::ShowTransitionScreen(bool isZoom, std::function<void()> action) {
  if (TransitionScreen* iris = transitionScreen.Get()) {
    iris->Show(isZoom, std::move(action));
  } else {
    engine::Log::Warning("UIManager.ShowTransitionScreen: no transition screen; running its action at once");
    if (action) action();
  }
}

void UIManager::ShowTutorialScreen() { SetShown(tutorialScreen, true); }

void UIManager::ShowSettingPopup() {
  PlayUiSound();
  if (Popup::SettingPopup* settings = settingPopup.Get()) settings->Show();
  SdkCalls::ReloadBanner();
}

// Opens the popup directly: unlike RateRoutine, it neither changes the screen codes nor stores the
// rate status.
void UIManager::ShowRatePopup() {
  if (Popup::RatePopup* rate = ratePopup.Get()) rate->Show();
}

// Skips the rule in CheckShowRate, so the popup opens whatever the level or the stored status.
void UIManager::DelayShowRate() { StartRoutine(RateRoutine()); }

void UIManager::OffRatePopup() {
  engine::Log::Line("===> MREC off rate:" + engine::EnumName(_cacheScreen));
  _currentScreen = _cacheScreen;
  // The MREC returns only if the result panel is really visible; the unlock screen, for example,
  // hides that panel while its reference stays set.
  if (ResultScreen* result = resultScreen.Get(); result && result->gameObject()->activeInHierarchy())
    SdkCalls::ShowMrec(true);
}

void UIManager::ShowNotify(const std::string& description) {
  if (View::NotifyView* notice = notifyView.Get()) notice->Show(description);
}

void UIManager::ShowSelectLevelXmas() {
  if (HomeScreen* home = homeScreen.Get()) home->HideNotifySpecial();
  if (::SelectLevelScreen* select = selectLevelScreen.Get()) select->Show();
  SdkCalls::ReloadBanner();
}

void UIManager::ShowXmasPopup() {
  if (Popup::XmasPopup* popup = xmasPopup.Get()) popup->Show();
}

void UIManager::ChangeMainMode() {
  if (HomeScreen* home = homeScreen.Get()) home->ClickChangeModeMain();
  SdkCalls::ReloadBanner();
}

void UIManager::ShowMark() {
  if (engine::GameObject* m = mark.Get()) m->SetActive(true);
}

void UIManager::HideMark() {
  if (engine::GameObject* m = mark.Get()) m->SetActive(false);
}

// Changes the light of the current scene only, so it has to be called again after a rebuild.
void UIManager::OffShadow() {
  if (engine::Light* sun = directionalLight.Get()) sun->shadows = engine::LightShadows::NONE;
}

bool UIManager::CheckShowRate(int level) {
  if (Data::GetRateViewStatus() != 0) return false;
  // The threshold is inclusive: with "rating_location" at 5, a win at level 4 is refused and one
  // at level 5 passes, provided "rating_popup" is on.
  if (level < TS_Data::GetIntData("rating_location") || !TS_Data::GetBoolData("rating_popup")) return false;
  StartRoutine(RateRoutine());
  return true;
}

engine::Routine UIManager::RateRoutine() {
  // The current screen is read after this wait, so if the player moves from the result to the
  // unlock screen meanwhile, the unlock screen is the one remembered.
  co_await engine::WaitRealtime(kRateDelay);
  // A second rate routine must not make the popup the screen to go back to.
  if (_currentScreen != SCREEN_CODE::RATE) _cacheScreen = _currentScreen;
  _currentScreen = SCREEN_CODE::RATE;
  if (Popup::RatePopup* rate = ratePopup.Get()) rate->Show();
  // From here on CheckShowRate returns false, so a win starts no further rate routine.
  Data::SetRateViewStatus(1);
}

// The tests run from the general switches to the level, the interval and finally readiness. A
// resume request skips the level and interval tests but not the others.
void UIManager::ShowLoadingInter(bool isResume, int targetLevel, std::function<void(bool)> callBack) {
  // Captures callBack by reference, so it may be used only before callBack is moved away at the
  // end.
  const auto refuse = [&callBack] {
    if (callBack) callBack(false);
  };
  if (!TS_Data::GetBoolData("hien_qc")) return refuse();
  const bool showInter = TS_Data::GetBoolData("show_inter");
  engine::Log::Line(std::string("==> show inter:") + TrueFalse(showInter));
  if (!showInter || CONFIG::IS_HACK_ADS || !SdkCalls::InterstitialUnitStarted() || LoadingScreen::isLoading ||
      Keys::START_GAME.Get() == 0)
    return refuse();
  if (!isResume) {
    // A negative level stands for the player's current one. A resume request skips this block and
    // passes its level on unchanged.
    if (targetLevel < 0) targetLevel = Data::GetLevel();
    // The level must be above the threshold: with "ads_local_show" at 3, level 3 is refused and
    // level 4 goes on.
    if (TS_Data::GetIntData("ads_local_show") >= targetLevel) return refuse();
  }
  const float seconds = SdkCalls::SecondsSinceLastInterstitial();
  const int interval = TS_Data::GetIntData("ads_interval");
  engine::Log::Line("===> check inter: time " + FormatSeconds(seconds) + "   " + std::to_string(interval));
  // Exactly reaching the interval is enough: with 30 configured, 29.5 seconds is refused and 30
  // passes.
  if (!isResume && seconds < static_cast<float>(interval)) return refuse();
  const bool ready = SdkCalls::InterstitialReady();
  engine::Log::Line(std::string("==> check inter ready:") + TrueFalse(ready));
  if (!ready) return;
  // callBack is moved into one of the two paths and must not be used after this point.
  if (TS_Data::GetBoolData("show_inter_ads_loading"))
    StartRoutine(InterLoadingRoutine(isResume, targetLevel, std::move(callBack)));
  else
    SdkCalls::ShowInterstitials(isResume, targetLevel, std::move(callBack));
}

// The parameters are taken by value because the routine suspends: its frame keeps its own copies,
// while a reference to the caller's callback would dangle after the first wait.
engine::Routine UIManager::InterLoadingRoutine(bool isResume, int targetLevel, std::function<void(bool)> callBack) {
  // Passing false hides the MREC without dropping the wish for it, so ResumeMrec can bring it
  // back.
  SdkCalls::HideMrec(false);
  SdkCalls::ShowBanner(false);
  if (engine::CanvasGroup* overlay = _interLoading.Get()) {
    overlay->gameObject()->SetActive(true);
    // The previous run left the alpha at 1, so it is reset before the fade; otherwise the overlay
    // could flash at full strength.
    overlay->SetAlpha(0.0f);
    // Real time: an iris or an ad may have frozen the game.
    engine::Tween::To(overlay, 0.0f, 1.0f, kOverlayFade, [overlay](float alpha) { overlay->SetAlpha(alpha); })
        .Unscaled();
  }
  co_await engine::WaitRealtime(kOverlayFade);
  // The ad is requested about 1 second after the start: 0.5 for the fade and 0.5 at full alpha.
  co_await engine::WaitRealtime(kOverlayHold);
  SdkCalls::ShowBanner(true);
  SdkCalls::ShowInterstitials(isResume, targetLevel, std::move(callBack));
  // The reference is read again instead of keeping a pointer across the waits. The overlay goes
  // only after the ad has been requested, so the game is not uncovered before that.
  if (engine::CanvasGroup* overlay = _interLoading.Get()) overlay->gameObject()->SetActive(false);
}

}  // namespace Lumora::UI
