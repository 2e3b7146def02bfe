// A whole game with the shop at hand: the shipped content plus stand-in models for any skin
// that ships none yet (the hero's fixture model, and a one-part shop model), so the shop's
// rules can be played whatever art exists. Helpers open the shop, read its cells and the
// sounds, and step frames.
#pragma once

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Find.h"
#include "engine/ui/Toggle.h"
#include "game/core/Data.h"
#include "game/core/GameData.h"
#include "game/ui/ItemShopView.h"
#include "game/ui/ShopScreen.h"
#include "platform/headless/NullAudioBackend.h"
#include "tests/game/flow/FlowWorld.h"

namespace shoptest {

class ShopWorld : public flowtest::FlowWorld {
 protected:
  void SetUp() override {
    FlowWorld::SetUp();
    // Our own folder per process: test runs of several build folders may share /tmp.
    scratch += "-" + std::to_string(::getpid());
    dataDir = scratch / "data";
  }

  /// A player at `level` owning `wardrobe` and wearing `worn`, in the game scene's home. The
  /// ad layer is switched off remotely, so a rewarded ad is refused at once (CONFIG::IS_HACK_ADS
  /// grants one at once).
  void StartAt(int32_t level, const std::string& wardrobe, int32_t worn = 1, int32_t money = 0, uint64_t seed = 1) {
    Preset({{"LRX_LEVEL", level}, {"LRX_PLAY_LEVEL", 1}, {"LRX_SKIN_PLAYER", worn},
            {"LRX_MONEY", money}, {"LRX_RATE", 1}, {"TUT_ROOM_1", 1}, {"TUT_ROOM_2", 1}, {"TUT_ROOM_3", 1}, {"hien_qc", 0}});
    {
      auto store = engine::SettingsStore::Open(dataDir / "settings.db");
      store->SetString("LRX_WARDROBE", wardrobe);
    }
    std::filesystem::remove_all(scratch / "content");  // the last launch's copy
    AddStandInModels();
    // Any left-out name makes the game run on a linked copy of the content, stand-ins included.
    StartGame("GamePlay", seed, {"(nothing left out)"});
    // A game that did not start ends the test here (the failure above says why).
    if (HasFatalFailure() || !ui()) throw std::runtime_error("the game scene did not start");
    Frames(2);
    Sounds();
  }

  Lumora::UI::ShopScreen* OpenShop() {
    ui()->ShowShopScreen();
    Frames(1);
    return shop();
  }
  Lumora::UI::ShopScreen* shop() { return engine::FindObjectOfType<Lumora::UI::ShopScreen>(true); }

  std::vector<int32_t> CellSkins() {
    std::vector<int32_t> ids;
    for (const Lumora::UI::ItemShopView* cell : shop()->ActiveItems()) ids.push_back(cell->GetSkinId());
    return ids;
  }
  Lumora::UI::ItemShopView* Cell(int32_t skinId) {
    for (Lumora::UI::ItemShopView* cell : shop()->ActiveItems())
      if (cell->GetSkinId() == skinId) return cell;
    return nullptr;
  }
  /// The skin whose cell is selected (its toggle on), or 0.
  int32_t SelectedSkin() {
    for (Lumora::UI::ItemShopView* cell : shop()->ActiveItems())
      if (cell->toggle.Get()->isOn) return cell->GetSkinId();
    return 0;
  }
  /// The preview models standing in the shop.
  std::vector<std::string> PreviewModels() {
    std::vector<std::string> names;
    for (const auto& model : shop()->listCharacter)
      if (model && !model.Get()->IsDestroying()) names.push_back(model.Get()->name());
    return names;
  }
  /// The sounds started since the last call.
  std::vector<std::string> Sounds() {
    auto* backend = dynamic_cast<engine::NullAudioBackend*>(&runtime().Get<engine::AudioSystem>().backend());
    std::vector<std::string> names;
    if (backend)
      for (const engine::PlayedSound& s : backend->TakePlayed()) names.push_back(s.name);
    return names;
  }
  static bool Has(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
  }

 private:
  // Stand-ins under <scratch>/content for the skins whose models are not shipped (yet).
  void AddStandInModels() {
    namespace fs = std::filesystem;
    const fs::path shipped = LUMORA_CONTENT_DIR;
    const fs::path content = scratch / "content";
    std::set<int32_t> ids;
    for (int32_t id = 1; id <= 30; ++id) ids.insert(id);
    for (int32_t id : ids) {
      const std::string name = "Player_" + std::to_string(id);
      if (!fs::exists(shipped / "Player" / (name + ".json"))) {
        fs::create_directories(content / "Player");
        std::ifstream in(fs::path(LUMORA_TEST_FIXTURES) / "hero" / "Player" / "Player_1.json");
        std::string model((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (size_t at = model.find("Player_1"); at != std::string::npos; at = model.find("Player_1", at + 1))
          model.replace(at, 8, name);
        std::ofstream(content / "Player" / (name + ".json")) << model;
      }
      if (!fs::exists(shipped / "Shop" / (name + ".json"))) {
        fs::create_directories(content / "Shop");
        std::ofstream(content / "Shop" / (name + ".json"))
            << R"({"name": ")" << name << R"(", "children": [{"name": "Body", "transform": {"position": [0.2, 1, 0]}}]})";
      }
    }
  }
};

}  // namespace shoptest
