/*
 * Picks the default folders and brings the game up to its first scene. Start works in dependency
 * order: content root, store and services, then physics layers and the scene builder, then the
 * build list, and the scene load last, so objects created by the load find all of it in place. The
 * store and services are owned by Game but reached through global current pointers, so the Game
 * must outlive the play that uses them.
 */
#include "app/Startup.h"

#include <cstdlib>
#include <system_error>

#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/store/SettingsStore.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/RenderRegistry.h"
#include "game/sdk/AdMobBanner.h"
#include "game/sdk/AdmobNative.h"
#include "game/sdk/FirebaseManager.h"
#include "game/sdk/MediationManager.h"
#include "game/sdk/SDKManager.h"
#include "platform/headless/NullAudioBackend.h"
#include "platform/services/Services.h"

#ifndef LUMORA_CONTENT_DIR
// Used when the build defines no folder; being relative, it depends on the working directory.
#define LUMORA_CONTENT_DIR "content"
#endif

namespace app {

std::filesystem::path DefaultContentDir() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("LUMORA_CONTENT_DIR"); env && *env) return env;
  return LUMORA_CONTENT_DIR;
}

// Tries XDG_DATA_HOME, then HOME, then a folder relative to the working directory.
// XDG_DATA_HOME=/data gives /data/lumora.
std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "lumora";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "lumora";
  return "lumora-data";
}

// Defined here because the header only forward-declares the types its unique_ptr members must be
// able to delete.
Game::Game() = default;

// Clears a global pointer only if it still names this Game's object, so one installed since by
// another Game stays. The body runs before the members are destroyed, so the comparison uses live
// objects.
Game::~Game() {
  if (engine::Store::HasCurrent() && &engine::Store::Current() == store_.get()) engine::Store::SetCurrent(nullptr);
  if (services::Services::HasCurrent() && &services::Services::Current() == services_.get())
    services::Services::SetCurrent(nullptr);
}

std::string Game::Start(engine::Runtime& runtime, const StartupOptions& options) {
  // The SDK layer's objects outlive scene loads but not a runtime: a second start in one
  // process (tests, tools) begins with fresh ones.
  TessaroSDK::FirebaseManager::Reset();
  TessaroSDK::SDKManager::Reset();
  TessaroSDK::MediationManager::Reset();
  TessaroSDK::AdMobBanner::Reset();
  TessaroSDK::AdmobNative::Reset();
  engine::Resources::SetContentRoot(options.contentDir);

  // With an error code the call does not throw on a file system error; the failure is logged and
  // the start goes on.
  std::error_code ec;
  std::filesystem::create_directories(options.dataDir, ec);
  if (ec) engine::Log::Error("cannot create the data folder " + options.dataDir.string() + ": " + ec.message());
  store_ = engine::SettingsStore::Open(options.dataDir / "settings.db");
  engine::Store::SetCurrent(store_.get());

  services::ServicesConfig servicesConfig;
  servicesConfig.dataDir = options.dataDir;
  services_ = std::make_unique<services::Services>(servicesConfig);
  services::Services::SetCurrent(services_.get());
  if (options.headlessAudio) runtime.Get<engine::AudioSystem>().SetBackend(std::make_unique<engine::NullAudioBackend>());
  runtime.Get<engine::RenderRegistry>().SetDrawn(options.drawn);

  // Layers load before the resolver is installed, since it looks names up in them while scenes are
  // built.
  if (auto layers = engine::Physics::LoadLayers("physics"); !layers) return layers.error();
  engine::SceneLoader::SetLayerResolver([](std::string_view name) { return engine::Physics::NameToLayer(name); });
  engine::SceneLoader::InstallSceneBuilder(runtime.scenes());

  auto build = engine::Resources::LoadJson("Scenes/BuildSettings");
  if (!build) return build.error();
  const nlohmann::json& scenes = (**build)["scenes"];
  if (!scenes.is_array() || scenes.empty())
    return (options.contentDir / "Scenes/BuildSettings.json").string() + ": scenes: expected a list of scene names";
  std::vector<std::string> names;
  for (const auto& s : scenes) {
    if (!s.is_string()) return (options.contentDir / "Scenes/BuildSettings.json").string() + ": scenes: names are strings";
    names.push_back(s.get<std::string>());
  }
  runtime.scenes().SetBuildScenes(names);

  // An explicit scene replaces only the starting one; the build list keeps its order.
  const std::string first = options.scene.empty() ? names.front() : options.scene;
  if (!runtime.scenes().LoadNow(first)) return runtime.scenes().lastError();
  return {};
}

}  // namespace app
