// CONFIG: the game-wide constants and the names of the main keys of the settings store.
// The typed reads and writes of those keys are in Data.h; keys owned by one feature are in
// StoreKeys.h.
#pragma once

#include <cstdint>
#include <string_view>

namespace Lumora {

struct CONFIG {
  /// Debug no-ads switch: while true, rewarded-ad rewards are granted at once and no
  /// interstitial shows. Only the debug panel changes it; it lives for the process, not the store.
  static inline bool IS_HACK_ADS = false;

  static constexpr int32_t TOTAL_LEVEL_NORMAL = 50;
  static constexpr int32_t TOTAL_LEVEL_XMAS = 20;
  /// Wins that fill the skin progress bar (from level 3 on).
  static constexpr int32_t TOTAL_STEP_GET_SKIN = 3;
  /// Coins.
  static constexpr int32_t MONEY_WIN = 90;
  static constexpr int32_t MONEY_OF_BOX = 5;
  static constexpr int32_t MONEY_UNLOCK_SKIN = 250;
  /// Christmas stars per epic skin.
  static constexpr int32_t STAR_UNLOCK_EPIC = 10;

  /// Offsets that place the hero against a surface, world units: under a ceiling (y), on the
  /// ground (y), against a wall (x; its sign turned for the other wall).
  static constexpr float POS_CELING = -1.2f;
  static constexpr float POS_GROUND = 0.8f;
  static constexpr float POS_WALL = -0.47f;

  static constexpr std::string_view KEY_SKIN_PLAYER = "LRX_SKIN_PLAYER";
  static constexpr std::string_view KEY_LEVEL = "LRX_LEVEL";
  static constexpr std::string_view KEY_LAST_LEVEL = "LRX_LAST_LEVEL";
  static constexpr std::string_view KEY_PLAY_LEVEL = "LRX_PLAY_LEVEL";
  static constexpr std::string_view KEY_MONEY = "LRX_MONEY";
  static constexpr std::string_view KEY_TUTORIAL = "LRX_TUTORIAL";
  static constexpr std::string_view KEY_WARDROBE = "LRX_WARDROBE";
  static constexpr std::string_view KEY_SKIN_UNLOCK = "LRX_SKIN_UNLOCK";
  static constexpr std::string_view KEY_PROGRESS_SKIN = "LRX_PROGRESS_SKIN";
  static constexpr std::string_view KEY_SOUND = "LRX_SOUND";
  static constexpr std::string_view KEY_VIBRATE = "LRX_VIBRATE";
  static constexpr std::string_view KEY_RATE = "LRX_RATE";
  static constexpr std::string_view KEY_LEVEL_PLAY_XMAS = "Level_Xmas_Play";
  static constexpr std::string_view KEY_CLICK_XMAS = "CLICK_XMAS";
  /// Followed by the Christmas level number, 1..TOTAL_LEVEL_XMAS: the stars held for it.
  static constexpr std::string_view KEY_STAR_XMAS_PREFIX = "Xmas_Star_";
};

}  // namespace Lumora
