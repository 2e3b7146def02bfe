// LoadingScreen: the boot scene's loading bar. When it starts it loads the game scene (build
// index 1) in the background with activation held back and fills the bar one step per frame
// (1000 steps); the first LoadSceneImmediately() — from the end of the bar, the SDK's start-up
// ad decision or the app-open ad — finishes the bar in 0.5 s and lets the game scene in.
//
//   LoadingScreen::Instance()->LoadSceneImmediately();   // the SDK layer, when it is ready
//   if (LoadingScreen::isLoading) return;                // no interstitial during boot
//
// It works only in the boot scene (build index 0): one that Instance() makes anywhere else,
// for a caller that comes too late, removes itself without loading anything.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/core/Singleton.h"

namespace engine {
class Image;
struct AsyncOperation;
}  // namespace engine

namespace Lumora {

class LoadingScreen : public Singleton<LoadingScreen> {
 public:
  /// Steps of the slow bar; each waits at least one frame.
  static constexpr int kFakeSteps = 1000;
  /// Seconds (scaled time) of the finish from wherever the bar is to full.
  static constexpr float kFinishSeconds = 0.5f;

  /// The bar; its fill amount (0..1) is the shown progress.
  engine::Ref<engine::Image> loading;
  /// True from the boot screen's start until LoadSceneImmediately (the interstitial gate and
  /// the app-open ad read it). Survives scene loads.
  static inline bool isLoading = false;
  /// The background load of the game scene, owned by the scene manager (null before Start).
  engine::AsyncOperation* ao = nullptr;
  /// The fill the bar shows, 0..1.
  float alpha = 0.0f;

  void Start() override;
  /// Finishes the bar over 0.5 s and then lets the game scene activate. Safe to call more
  /// than once (each call starts another finish; the first to end releases the scene) and
  /// before Start (the release then happens as soon as the load is requested).
  void LoadSceneImmediately();

 private:
  engine::Routine FakeProgress();
  engine::Routine RealLoad();
  void SetFill(float value);
  void Release();
  /// Whether `ao` still names the load this screen requested (another request replaces it).
  bool OwnsLoad() const;

  std::string gameScene_;
  bool releaseWanted_ = false;
};

}  // namespace Lumora
