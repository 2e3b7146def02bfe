// Data: the player's stored progress, read from and written to the settings store on every
// call (nothing is cached, so a value one screen writes is what the next read sees anywhere).
// Each getter passes the key's fixed default, so a fresh install reads as level 1, no coins,
// skin 1 worn and owned, sound and vibration on.
//
//   Data::SetMoney(Data::GetMoney() + CONFIG::MONEY_WIN);
//   if (!Data::GetOwnedSkins().contains(skinId)) Data::AppendWardrobe(skinId);
//
// Constants and key names: Config.h. Keys owned by one feature: StoreKeys.h.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Lumora {

struct Data {
  /// Skin identifier the hero wears (default 1).
  static int32_t GetSkinPlayer();
  static void SetSkinPlayer(int32_t skinID);
  /// Progress counter: the number of the next main level, shown to the player; keeps
  /// counting past the last level (default 1).
  static int32_t GetLevel();
  static void SetLevel(int32_t level);
  /// Level asset played last, 1..TOTAL_LEVEL_NORMAL (default 1).
  static int32_t GetLastLevel();
  static void SetLastLevel(int32_t level);
  /// Level asset to load next, 1..TOTAL_LEVEL_NORMAL (default 1).
  static int32_t GetPlayLevel();
  static void SetPlayLevel(int32_t level);
  /// Coins owned (default 0). Stored as given: callers add or subtract.
  static int32_t GetMoney();
  static void SetMoney(int32_t money);
  /// 1 once the tutorial screen's start button was pressed (default 0).
  static int32_t GetTutorial();
  static void SetTutorial();  // always stores 1
  /// Owned skins as stored: decimal identifiers joined by "," in the order obtained (default "1").
  static std::string GetWardrobe();
  static void SetWardrobe(std::string_view data);
  /// Skin the win progress bar is filling towards (default 2).
  static int32_t GetCurretSkinUnlock();
  static void SetCurrentSkinUnlock(int32_t skinId);
  /// Steps already filled towards that skin (default 0).
  static int32_t GetProgressSkin();
  static void SetProgressSkin(int32_t count);
  /// 1 when on (default 1).
  static int32_t GetSoundStatus();
  static void SetSoundStatus(int32_t status);
  static int32_t GetVibrateStatus();
  static void SetVibrateStatus(int32_t status);
  /// 1 once the rate popup was shown (default 0).
  static int32_t GetRateViewStatus();
  static void SetRateViewStatus(int32_t status);
  /// Christmas level chosen to play, 1..TOTAL_LEVEL_XMAS (default 1).
  static int32_t GetLevelPlayXmas();
  static void SetLevelPlayXmas(int32_t level);
  /// 1 while the home screen's Christmas badge should show (default 0).
  static int32_t GetClickXmas();
  static void SetClickXmas(int32_t value);

  /// Stars held over all Christmas levels 1..TOTAL_LEVEL_XMAS.
  static int32_t GetCountStarXmas();
  /// Stars held for one Christmas level (0..3, default 0), and its key.
  static int32_t GetStarXmas(int32_t level);
  static void SetStarXmas(int32_t level, int32_t stars);
  static std::string KeyStarXmas(int32_t level);

  /// The stored wardrobe as a set of skin identifiers.
  static std::set<int32_t> GetOwnedSkins();
  /// Records a newly obtained skin: appends "," and the identifier (a repeat is harmless).
  static void AppendWardrobe(int32_t skinId);

  /// Reads a wardrobe text as a set. Only the game writes it, so a piece that is not a
  /// signed 32-bit decimal means outside damage: it is skipped, the others are kept, and one
  /// warning names the text. Spaces around a number are tolerated (with the warning).
  static std::set<int32_t> ParseWardrobe(std::string_view text);
  /// The same reading, keeping order and repeats (counts that treat a repeat as two entries).
  static std::vector<int32_t> ParseWardrobeEntries(std::string_view text);
};

}  // namespace Lumora
