// LoadLevel: places the level when the game scene starts. The asset is chosen from the mode
// flags and the stored progress, in this order: the PvP arena in PvP mode; in main mode the
// tutorial room when one is due, else "Levels/Level <n>" for the play level (a play level
// outside 1..50 is replaced by a replay draw, which is stored); else the Christmas level.
//
//   if (LoadLevel::CheckTutorialRoom() != -1) ...     // a tutorial room is being played
//   LoadLevel::SaveRoomTutorial();                    // its end screen's button
//
// A level asset that is missing or broken is logged with its file and the player gets a
// notice; level 1 is placed instead, so the game goes on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Lumora {

class LoadLevel : public engine::Component {
 public:
  static constexpr std::string_view kPvpAsset = "Levels/Level Pvp";
  static constexpr std::string_view kTutorialRoomAsset = "Levels/TutorialRoom";
  static constexpr std::string_view kFallbackAsset = "Levels/Level 1";
  /// The replay draw picks from these main levels (inclusive).
  static constexpr int32_t kReplayFirst = 5;
  static constexpr int32_t kReplayLast = 50;
  static constexpr int kReplayDraws = 50;

  /// Set in the scene: when not 0 it replaces the stored play level (a testing aid).
  int32_t level = 0;

  void Start() override;

  /// 1, 2 or 3 when the tutorial room before play level 1, 3 or 4 is due, else -1.
  static int CheckTutorialRoom();
  /// Marks the due tutorial room as finished (the room's end-screen button).
  static void SaveRoomTutorial();
  /// The room number shown as "TUTORIAL <n>": 1 at play level 1, 2 at 3, else 3.
  static int GetIndexTutorial();
  /// Up to 50 uniform draws from 5..50; the first that differs from the last level played,
  /// or none when every draw hit it.
  static std::optional<int32_t> ReplayDraw();
  /// "Levels/Level " followed by n (no padding).
  static std::string MainLevelAsset(int32_t level);

  /// The asset this loader placed ("Levels/Level 3"), empty before Start or when nothing
  /// could be placed.
  const std::string& loadedAsset() const { return loadedAsset_; }
  /// The placed level's root object.
  engine::GameObject* levelRoot() const { return levelRoot_.Get(); }

 private:
  std::string ChooseAsset();
  void Place(const std::string& asset);

  std::string loadedAsset_;
  engine::Ref<engine::GameObject> levelRoot_;
};

}  // namespace Lumora
