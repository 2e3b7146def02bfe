#include "game/core/SkinData.h"

#include "engine/content/Reflect.h"

namespace Lumora {
namespace {

// Lets files and dumps write "RARE" instead of 1.
[[maybe_unused]] const bool kSkinTypeRegistered = engine::RegisterEnum<SKIN_TYPE>(
    "SKIN_TYPE", {{"NORMAL", SKIN_TYPE::NORMAL}, {"RARE", SKIN_TYPE::RARE}, {"EPIC", SKIN_TYPE::EPIC}});

}  // namespace
}  // namespace Lumora
