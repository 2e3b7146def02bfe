// SkinData: one skin of the catalogues in GameConfig (main: NORMAL and RARE; Christmas: EPIC).
// The shop keeps copies, never the catalogue records themselves.
#pragma once

#include <cstdint>

namespace Lumora {

/// Rarity; also the order of the shop's three tabs.
enum class SKIN_TYPE : int32_t { NORMAL = 0, RARE = 1, EPIC = 2 };

struct SkinData {
  /// From 1; names the skin's resources ("Player/Player_" + id) and is what the wardrobe stores.
  int32_t skinID = 1;
  /// Unlockable once the progress level (Data::GetLevel) is greater than this.
  int32_t levelUnlockSkin = 0;
  SKIN_TYPE skinType = SKIN_TYPE::NORMAL;

  SkinData() = default;
  SkinData(int32_t id, int32_t levelUnlock, SKIN_TYPE type) : skinID(id), levelUnlockSkin(levelUnlock), skinType(type) {}
  SkinData(const SkinData& other) = default;
  SkinData& operator=(const SkinData& other) = default;
  bool operator==(const SkinData&) const = default;
};

}  // namespace Lumora
