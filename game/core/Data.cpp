/*
 * Maps stored settings to getter and setter pairs over the engine's settings store, with key and
 * fallback fixed here so that no caller spells either. Values pass through as given: range limits
 * and arithmetic are left to the callers. The wardrobe is the one value with a format of its own,
 * a comma-separated text that AppendWardrobe extends without decoding and that
 * ParseWardrobeEntries decodes. GetOwnedSkins and ParseWardrobe give that decoding with order and
 * repeats dropped.
 */
#include "game/core/Data.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "game/core/Config.h"

namespace Lumora {

using engine::Store;

int32_t Data::GetSkinPlayer() { return Store::GetInt(CONFIG::KEY_SKIN_PLAYER, 1); }
void Data::SetSkinPlayer(int32_t skinID) { Store::SetInt(CONFIG::KEY_SKIN_PLAYER, skinID); }

int32_t Data::GetLevel() { return Store::GetInt(CONFIG::KEY_LEVEL, 1); }
void Data::SetLevel(int32_t level) { Store::SetInt(CONFIG::KEY_LEVEL, level); }

int32_t Data::GetLastLevel() { return Store::GetInt(CONFIG::KEY_LAST_LEVEL, 1); }
void Data::SetLastLevel(int32_t level) { Store::SetInt(CONFIG::KEY_LAST_LEVEL, level); }

int32_t Data::GetPlayLevel() { return Store::GetInt(CONFIG::KEY_PLAY_LEVEL, 1); }
void Data::SetPlayLevel(int32_t level) { Store::SetInt(CONFIG::KEY_PLAY_LEVEL, level); }

int32_t Data::GetMoney() { return Store::GetInt(CONFIG::KEY_MONEY, 0); }
void Data::SetMoney(int32_t money) { Store::SetInt(CONFIG::KEY_MONEY, money); }

int32_t Data::GetTutorial() { return Store::GetInt(CONFIG::KEY_TUTORIAL, 0); }
void Data::SetTutorial() { Store::SetInt(CONFIG::KEY_TUTORIAL, 1); }

// The fallback "1" has to agree with the default of GetSkinPlayer, or a fresh install would wear a
// skin it does not own.
std::string Data::GetWardrobe() { return Store::GetString(CONFIG::KEY_WARDROBE, "1"); }
void Data::SetWardrobe(std::string_view data) { Store::SetString(CONFIG::KEY_WARDROBE, data); }

// Starts at 2 because skin 1 is owned from the outset. CheckSkins in GameConfig.cpp replays the
// win bar from the same number, so the two must change together.
int32_t Data::GetCurretSkinUnlock() { return Store::GetInt(CONFIG::KEY_SKIN_UNLOCK, 2); }
void Data::SetCurrentSkinUnlock(int32_t skinId) { Store::SetInt(CONFIG::KEY_SKIN_UNLOCK, skinId); }

int32_t Data::GetProgressSkin() { return Store::GetInt(CONFIG::KEY_PROGRESS_SKIN, 0); }
void Data::SetProgressSkin(int32_t count) { Store::SetInt(CONFIG::KEY_PROGRESS_SKIN, count); }

int32_t Data::GetSoundStatus() { return Store::GetInt(CONFIG::KEY_SOUND, 1); }
void Data::SetSoundStatus(int32_t status) { Store::SetInt(CONFIG::KEY_SOUND, status); }

int32_t Data::GetVibrateStatus() { return Store::GetInt(CONFIG::KEY_VIBRATE, 1); }
void Data::SetVibrateStatus(int32_t status) { Store::SetInt(CONFIG::KEY_VIBRATE, status); }

int32_t Data::GetRateViewStatus() { return Store::GetInt(CONFIG::KEY_RATE, 0); }
void Data::SetRateViewStatus(int32_t status) { Store::SetInt(CONFIG::KEY_RATE, status); }

int32_t Data::GetLevelPlayXmas() { return Store::GetInt(CONFIG::KEY_LEVEL_PLAY_XMAS, 1); }
void Data::SetLevelPlayXmas(int32_t level) { Store::SetInt(CONFIG::KEY_LEVEL_PLAY_XMAS, level); }

int32_t Data::GetClickXmas() { return Store::GetInt(CONFIG::KEY_CLICK_XMAS, 0); }
void Data::SetClickXmas(int32_t value) { Store::SetInt(CONFIG::KEY_CLICK_XMAS, value); }

// Level 7 gives "Xmas_Star_7". The number is not checked, so a level outside the range gets a key
// of its own that GetCountStarXmas does not add up.
std::string Data::KeyStarXmas(int32_t level) { return std::string(CONFIG::KEY_STAR_XMAS_PREFIX) + std::to_string(level); }
int32_t Data::GetStarXmas(int32_t level) { return Store::GetInt(KeyStarXmas(level), 0); }
void Data::SetStarXmas(int32_t level, int32_t stars) { Store::SetInt(KeyStarXmas(level), stars); }

int32_t Data::GetCountStarXmas() {
  int32_t total = 0;
  for (int32_t level = 1; level <= CONFIG::TOTAL_LEVEL_XMAS; ++level) total += GetStarXmas(level);
  return total;
}

std::set<int32_t> Data::GetOwnedSkins() { return ParseWardrobe(GetWardrobe()); }

// Works on the stored text without parsing it, so damaged pieces and repeats stay as they are:
// "1,2" and skin 13 give "1,2,13".
void Data::AppendWardrobe(int32_t skinId) {
  std::string wardrobe = GetWardrobe();
  // A wardrobe damaged down to "" would otherwise start with an empty piece.
  if (!wardrobe.empty()) wardrobe += ',';
  wardrobe += std::to_string(skinId);
  SetWardrobe(wardrobe);
}

std::set<int32_t> Data::ParseWardrobe(std::string_view text) {
  const std::vector<int32_t> entries = ParseWardrobeEntries(text);
  return {entries.begin(), entries.end()};
}

std::vector<int32_t> Data::ParseWardrobeEntries(std::string_view text) {
  std::vector<int32_t> entries;
  std::string skipped;  // the bad pieces, quoted, for the one warning
  bool padded = false;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    std::string_view piece = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    const std::string_view raw = piece;
    while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t')) piece.remove_prefix(1);
    while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t')) piece.remove_suffix(1);
    int32_t id = 0;
    // from_chars neither skips leading spaces nor needs a terminator, hence the trimming above and
    // the pointer pair. It stops at the first character that does not fit, so the end test below
    // is what refuses "12x"; a number beyond 32 bits comes back as an error.
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
    if (!piece.empty() && error == std::errc() && end == piece.data() + piece.size()) {
      entries.push_back(id);
      padded = padded || piece.size() != raw.size();
    } else {
      skipped += (skipped.empty() ? "\"" : ", \"") + std::string(raw) + "\"";
    }
    // Leaves only after the last piece is handled; "1," therefore ends with an empty piece, which
    // is listed as skipped.
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // Empty text also lands in skipped, as one empty piece, so it is tested first to get its own
  // message. Skipped pieces outrank padding, which keeps it to one warning per call.
  if (text.empty())
    engine::Log::Warning("wardrobe \"\": empty, no skin numbers in it");
  else if (!skipped.empty())
    engine::Log::Warning("wardrobe \"" + std::string(text) + "\": skipped pieces that are not skin numbers: " + skipped);
  else if (padded)
    engine::Log::Warning("wardrobe \"" + std::string(text) + "\": spaces around skin numbers (read anyway)");
  return entries;
}

}  // namespace Lumora
