// SkinResources: the asset paths of a skin, with the fallback that keeps the hero dressed.
//
// A skin's model is "Player/Player_<id>", its shop model "Shop/Player_<id>", its icons
// "Img/IconSkin/Char_<id>" (and "..._LOCKED") and its avatar "Img/AvaShop/Player_<id>".
// When a skin's model or images are missing (a catalogue entry shipped without its art),
// skin 1 is used instead and an error names what was missing: the hero is never left
// without a model.
#pragma once

#include <cstdint>
#include <string>

namespace Lumora {

struct SkinResources {
  /// `skinId` when its model and images exist, else 1 (logged once per skin).
  static int32_t Resolve(int32_t skinId);

  static std::string ModelPath(int32_t skinId);       // "Player/Player_<id>", resolved
  static std::string ShopModelPath(int32_t skinId);   // "Shop/Player_<id>", resolved
  static std::string IconPath(int32_t skinId, bool locked = false);
  static std::string AvatarPath(int32_t skinId);
  /// Forgets which skins were reported (a new content folder, tests).
  static void ResetReports();
};

}  // namespace Lumora
