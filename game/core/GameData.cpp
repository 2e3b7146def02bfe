/*
 * Loads the tuning asset into the component that awakes and points the static accessor at it.
 * Readers get that component's values while it lives, and defaults otherwise.
 */
#include "game/core/GameData.h"

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"

LUMORA_COMPONENT(Lumora::GameData, GameData) {
  t.Field("config", &Lumora::GameData::configAsset);
}

namespace Lumora {

void GameData::Awake() {
  if (data && data != this)
    engine::Log::Warning("GameData: a second instance awoke; it replaces the first (one per scene is expected)");
  data = this;
  auto loaded = GameConfig::Load(configAsset);
  if (loaded) {
    config = std::move(*loaded);
  } else {
    engine::Log::Error(loaded.error() + " (playing with the built-in tuning)");
    config = GameConfig{};
  }
}

void GameData::OnDestroy() {
  // A replaced instance destroyed later must not clear the pointer to its successor.
  if (data == this) data = nullptr;
}

const GameConfig& GameData::Config() {
  if (data) return data->config;
  // The initialiser runs on the first such read only, so the error isn't repeated.
  static const GameConfig builtIn = [] {
    engine::Log::Error("GameData: tuning read before a GameData component exists (playing with the built-in tuning)");
    return GameConfig{};
  }();
  return builtIn;
}

}  // namespace Lumora
