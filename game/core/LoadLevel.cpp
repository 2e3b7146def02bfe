/*
 * Turns the mode flags and stored progress into one asset name, then instantiates it. Start hands
 * the result of ChooseAsset to Place, which records the asset and its root only on success. The
 * static tutorial helpers share no state with the component: they work from the stored play level
 * and the TUT_ROOM keys.
 */
#include "game/core/LoadLevel.h"

#include "engine/content/Reflect.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/Config.h"
#include "game/core/Data.h"
#include "game/core/INotifyView.h"
#include "game/core/ModeFlags.h"
#include "game/core/StoreKeys.h"

LUMORA_COMPONENT(Lumora::LoadLevel, LoadLevel) { t.Field("level", &Lumora::LoadLevel::level); }

namespace Lumora {

void LoadLevel::Start() { Place(ChooseAsset()); }

std::string LoadLevel::ChooseAsset() {
  if (ModeFlags::PvpMode) return std::string(kPvpAsset);
  if (ModeFlags::MainMode) {
    if (level == 0) level = Data::GetPlayLevel();
    // This check reads the stored play level, not the field, so a room that is due wins over a
    // level set in the scene.
    if (CheckTutorialRoom() != -1) return std::string(kTutorialRoomAsset);
    engine::Log::Line("level:" + std::to_string(level));
    if (level < 1 || level > CONFIG::TOTAL_LEVEL_NORMAL) {
      // If no draw succeeds, level stays out of range and Place gets the name built from it.
      if (const auto drawn = ReplayDraw()) {
        level = *drawn;
        Data::SetPlayLevel(level);
      }
    }
    engine::Log::Line("load level:" + std::to_string(level));
    return MainLevelAsset(level);
  }
  return "LevelsXmas/Level " + std::to_string(Data::GetLevelPlayXmas());
}

void LoadLevel::Place(const std::string& asset) {
  auto placed = engine::SceneLoader::Instantiate(asset);
  if (placed) {
    loadedAsset_ = asset;
    levelRoot_ = *placed;
    return;
  }
  const auto file = engine::Resources::FileOf(asset, ".json");
  engine::Log::Error("level \"" + asset + "\" (" + (file ? file->string() : std::string("unsafe path")) +
                     ") could not be placed: " + placed.error());
  if (INotifyView* notice = engine::FindObjectOfType<INotifyView>(true))
    notice->Show("Level not found. Playing level 1.");
  // The fallback itself has just failed, so trying it again is pointless; loadedAsset_ and
  // levelRoot_ keep their initial empty values.
  if (asset == kFallbackAsset) {
    engine::Log::Error("no level placed: the fallback level is unavailable too");
    return;
  }
  engine::Log::Line("load level:1");
  auto fallback = engine::SceneLoader::Instantiate(kFallbackAsset);
  if (!fallback) {
    engine::Log::Error("no level placed: " + fallback.error());
    return;
  }
  loadedAsset_ = std::string(kFallbackAsset);
  levelRoot_ = *fallback;
}

int LoadLevel::CheckTutorialRoom() {
  const int32_t playLevel = Data::GetPlayLevel();
  if (playLevel == 1 && Keys::TUT_ROOM_1.Get() == 0) return 1;
  // Room numbers and play levels differ: room 2 belongs to level 3, and level 2 has none.
  if (playLevel == 3 && Keys::TUT_ROOM_2.Get() == 0) return 2;
  if (playLevel == 4 && Keys::TUT_ROOM_3.Get() == 0) return 3;
  return -1;
}

void LoadLevel::SaveRoomTutorial() {
  // Call this before the stored play level advances: at level 2, for instance, no case matches and
  // room 1 would stay due.
  switch (Data::GetPlayLevel()) {
    case 1: Keys::TUT_ROOM_1.Set(1); break;
    case 3: Keys::TUT_ROOM_2.Set(1); break;
    case 4: Keys::TUT_ROOM_3.Set(1); break;
    default: break;
  }
}

int LoadLevel::GetIndexTutorial() {
  const int32_t playLevel = Data::GetPlayLevel();
  if (playLevel == 1) return 1;
  if (playLevel == 3) return 2;
  return 3;
}

std::optional<int32_t> LoadLevel::ReplayDraw() {
  const int32_t last = Data::GetLastLevel();
  for (int i = 0; i < kReplayDraws; ++i) {
    // The upper bound is exclusive, so the + 1 keeps level 50 among the 46 candidates.
    const int32_t drawn = engine::Random::Range(kReplayFirst, kReplayLast + 1);
    if (drawn != last) return drawn;
  }
  return std::nullopt;
}

std::string LoadLevel::MainLevelAsset(int32_t level) { return "Levels/Level " + std::to_string(level); }

}  // namespace Lumora
