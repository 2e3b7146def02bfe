/*
 * Builds the asset paths of a skin from its number. Each path function first sends the number
 * through Resolve, which probes the content for the skin's parts and answers 1 when one is absent,
 * so a single absent image switches model, icon and avatar together. The set of skins already
 * reported is shared by Resolve and ResetReports.
 */
#include "game/core/SkinResources.h"

#include <set>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace Lumora {
namespace {

constexpr int32_t kFallbackSkin = 1;

std::set<int32_t>& Reported() {
  static std::set<int32_t> reported;
  return reported;
}

std::string Id(int32_t skinId) { return std::to_string(skinId); }

// What a skin must ship: its model (a prefab) and its images.
std::vector<std::string> MissingParts(int32_t skinId) {
  std::vector<std::string> missing;
  const std::string id = Id(skinId);
  if (!engine::Resources::Exists("Player/Player_" + id, ".json")) missing.push_back("Player/Player_" + id);
  for (const std::string& image : {"Img/IconSkin/Char_" + id, "Img/IconSkin/Char_" + id + "_LOCKED",
                                  "Img/AvaShop/Player_" + id})
    if (!engine::Resources::Exists(image, ".png")) missing.push_back(image);
  return missing;
}

}  // namespace

int32_t SkinResources::Resolve(int32_t skinId) {
  // Skin 1 is returned unprobed, since it is itself the fallback.
  if (skinId == kFallbackSkin) return skinId;
  const std::vector<std::string> missing = MissingParts(skinId);
  if (missing.empty()) return skinId;
  // insert reports true only for a number not yet in the set, so repeated calls probe the files
  // again but log once. With only the locked icon of skin 7 absent, ModelPath(7) still gives
  // "Player/Player_1".
  if (Reported().insert(skinId).second) {
    std::string list;
    for (const std::string& m : missing) list += (list.empty() ? "" : ", ") + m;
    engine::Log::Error("skin " + Id(skinId) + " is missing " + list + "; wearing skin 1 instead");
  }
  return kFallbackSkin;
}

std::string SkinResources::ModelPath(int32_t skinId) { return "Player/Player_" + Id(Resolve(skinId)); }
std::string SkinResources::ShopModelPath(int32_t skinId) { return "Shop/Player_" + Id(Resolve(skinId)); }
std::string SkinResources::IconPath(int32_t skinId, bool locked) {
  return "Img/IconSkin/Char_" + Id(Resolve(skinId)) + (locked ? "_LOCKED" : "");
}
std::string SkinResources::AvatarPath(int32_t skinId) { return "Img/AvaShop/Player_" + Id(Resolve(skinId)); }
void SkinResources::ResetReports() { Reported().clear(); }

}  // namespace Lumora
