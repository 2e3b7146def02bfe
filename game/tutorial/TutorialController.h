// TutorialController: the tutorial of a tutorial room. When play starts it shows the overlay,
// whose small screen shows a demonstration hero (a copy of `resetObj`) acting out the move
// to learn, over and over, through a second camera drawing into `renderTexture`. The real
// hero is released on the player's first touch, which also moves the small screen up, hides
// the hint marks and the dimming mask and shows the pointing hand.
//
//   TutorialController* tutorial = TutorialController::Instance();   // null outside tutorial rooms
//   tutorial->Play();                       // the home screen's play button, after ShowGameScreen
//   TutorialController::Instance()->Reset();   // a demonstration script at the end of its run
//
// The room asset decides which demonstration runs: the TutorialElement script inside
// `resetObj` (Tutorial1, Tutorial3, ...); the code never chooses.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderTexture.h"
#include "engine/routine/Behaviour.h"
#include "engine/tween/Tween.h"

namespace engine {
class Transform;
}
namespace Lumora {
class TutorialElement;
}

class TutorialController : public engine::Behaviour {
 public:
  /// Seconds (scaled) the small screen takes to move up after the first touch.
  static constexpr float kMiniScreenRise = 0.5f;

  enum State : int { BEFORE_PLAY = 0, WAITING_FIRST_TOUCH = 1, PLAYING = 2 };

  /// The controller of the current room; null once its scene is gone.
  static TutorialController* Instance() { return instance_.Get(); }

  // ---- set in the room asset --------------------------------------------------------------
  /// The tutorial overlay, holding the small screen.
  engine::Ref<engine::GameObject> view;
  /// The demonstration set (its hero, its targets and a TutorialElement script), kept hidden;
  /// every run plays on a fresh copy.
  engine::Ref<engine::GameObject> resetObj;
  /// Where the small screen goes after the first touch (its height only).
  engine::Ref<engine::Transform> upAnchor;
  /// The small screen showing the demonstration.
  engine::Ref<engine::Transform> miniScreen;
  /// Hint marks shown until the first touch.
  std::vector<engine::Ref<engine::GameObject>> mark;
  /// Declared for the room's authors; the script that runs is the copy's own.
  engine::Ref<Lumora::TutorialElement> tutElement;
  /// The pointing hand shown after the first touch.
  engine::Ref<engine::GameObject> hand;
  /// What the demonstration camera draws into and the small screen shows.
  engine::SharedRenderTexture renderTexture;

  // ---- state ------------------------------------------------------------------------------
  /// The demonstration set of the current run.
  engine::Ref<engine::GameObject> clone;
  int state = BEFORE_PLAY;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  /// Play begins in the room: the overlay, the dimming mask and the first demonstration run.
  void Play();
  /// A fresh copy of the demonstration set, its script started.
  void CreateTutorial();
  /// Ends the current run and starts the next one from a fresh copy.
  void Reset();
  /// Hides the hint marks.
  void ClickStartAction();
  /// The room is won (the hero calls it): hides the whole overlay — the small screen with its
  /// frame, the hand and its hint, the marks — and stops the demonstration, so the end panel
  /// shows alone.
  void HideMiniScreen();

 private:
  void OnFirstTouch();
  void RaiseMiniScreen();

  static inline engine::Ref<TutorialController> instance_;
  /// Set once the room is won: the demonstration runs no more.
  bool roomWon_ = false;
};
