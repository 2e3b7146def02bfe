#include "game/core/LoadingScreen.h"

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

LUMORA_COMPONENT(Lumora::LoadingScreen, LoadingScreen) {
  t.Field("loading", &Lumora::LoadingScreen::loading);
  t.Handler("LoadSceneImmediately", &Lumora::LoadingScreen::LoadSceneImmediately);
}

namespace Lumora {

void LoadingScreen::Start() {
  // Instance() makes a screen wherever it is asked for one; outside the boot scene a late
  // caller (an app-open ad closing after the boot) would otherwise load the game scene again.
  if (gameObject()->scene()->buildIndex() != 0) {
    engine::Log::Warning("LoadingScreen: made outside the boot scene; it does nothing");
    engine::Destroy(gameObject());
    return;
  }
  // The bar is a filled image; a scene file cannot say so yet (an Image's "type" field
  // collides with the component's "type" key), so the screen makes it one.
  if (engine::Image* bar = loading.Get()) bar->type = engine::Image::Type::FILLED;
  isLoading = true;
  StartRoutine(FakeProgress());
  StartRoutine(RealLoad());
}

engine::Routine LoadingScreen::FakeProgress() {
  alpha = 0.0f;
  for (int step = 0; step < kFakeSteps; ++step) {
    alpha += 0.001f;
    SetFill(alpha);
    // 1 ms of real time: in practice one frame per step.
    co_await engine::WaitRealtime(0.001f);
  }
  LoadSceneImmediately();
}

engine::Routine LoadingScreen::RealLoad() {
  engine::SceneManager& scenes = engine::SceneManager::Instance();
  if (scenes.buildScenes().size() < 2) {
    engine::Log::Error("LoadingScreen: the build list has no game scene at index 1; staying on the boot screen");
    co_return;
  }
  gameScene_ = scenes.buildScenes()[1];
  ao = engine::SceneManager::LoadSceneAsync(1);
  ao->allowSceneActivation = releaseWanted_;
  while (OwnsLoad() && !ao->isDone) co_await engine::EndOfFrame();
  if (!OwnsLoad()) {
    engine::Log::Warning("LoadingScreen: another scene load replaced the background load of \"" + gameScene_ + "\"");
    ao = nullptr;
    co_return;
  }
  engine::Log::Line("end progress:" + std::to_string(ao->progress));
}

void LoadingScreen::LoadSceneImmediately() {
  isLoading = false;
  engine::Tween::To(this, alpha, 0.99f, kFinishSeconds, [this](float value) { SetFill(value); })
      .OnComplete([this] {
        alpha = 1.0f;
        SetFill(1.0f);
        Release();
      });
}

void LoadingScreen::SetFill(float value) {
  if (engine::Image* bar = loading.Get()) bar->SetFillAmount(value);
}

void LoadingScreen::Release() {
  releaseWanted_ = true;
  if (ao && OwnsLoad()) ao->allowSceneActivation = true;
}

bool LoadingScreen::OwnsLoad() const {
  const auto& pending = engine::SceneManager::Instance().pendingLoad();
  return ao && pending && *pending == gameScene_;
}

}  // namespace Lumora
