// The world the sound services tests play in: the shipped content, an in-memory store, the
// recording headless sound device, and a SoundManager built from a scene file with N players.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/SettingsStore.h"
#include "game/services/SoundManager.h"
#include "platform/headless/NullAudioBackend.h"

namespace services_test {

class ServicesWorld : public ::testing::Test {
 protected:
  ServicesWorld() {
    engine::Store::SetCurrent(store.get());
    engine::Resources::SetContentRoot(LUMORA_CONTENT_DIR);
    auto backend = std::make_unique<engine::NullAudioBackend>();
    device = backend.get();
    runtime.Get<engine::AudioSystem>().SetBackend(std::move(backend));
    listener = engine::Log::AddListener([this](engine::LogLevel level, std::string_view line) {
      if (level >= engine::LogLevel::WARNING) problems.emplace_back(line);
    });
  }
  ~ServicesWorld() override {
    engine::Log::RemoveListener(listener);
    engine::Store::SetCurrent(nullptr);
  }

  /// Loads `objects` (a scene file's object list) into the active scene.
  void Load(nlohmann::json objects) {
    const nlohmann::json doc = {{"objects", std::move(objects)}};
    auto roots = engine::SceneLoader::LoadDocumentInto(*runtime.scenes().active(), doc, "GamePlay.json");
    ASSERT_TRUE(roots) << roots.error();
  }

  /// A SoundManager as the GamePlay scene declares it, with `players` players under its pool.
  Lumora::SoundManager* PlaceSoundManager(int players) {
    nlohmann::json pool = {{"name", "Pool"}, {"children", nlohmann::json::array()}};
    for (int i = 0; i < players; ++i)
      pool["children"].push_back({{"name", "Sound" + std::to_string(i)},
                                  {"active", false},
                                  {"components",
                                   {{{"type", "AudioSource"}}, {{"type", "PlayingSound"}, {"audioSource", "."}}}}});
    Load({{{"name", "SoundManager"},
           {"components", {{{"type", "SoundManager"}, {"poolTrans", "SoundManager/Pool"}}}},
           {"children", {pool}}}});
    runtime.Frame(1.0 / 60);
    return Lumora::SoundManager::Instance();
  }

  /// Names of the busy players, in pool order.
  std::vector<std::string> Busy(Lumora::SoundManager& manager) const {
    std::vector<std::string> names;
    for (engine::Transform* child : manager.poolTrans->children())
      if (child->gameObject()->activeSelf()) names.push_back(child->gameObject()->name());
    return names;
  }

  /// Names of the sounds the device started since the last call.
  std::vector<std::string> Started() {
    std::vector<std::string> names;
    for (const auto& played : device->TakePlayed()) names.push_back(played.name);
    return names;
  }

  engine::Runtime runtime;
  std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::InMemory();
  engine::NullAudioBackend* device = nullptr;
  std::vector<std::string> problems;
  int listener = 0;
};

}  // namespace services_test
