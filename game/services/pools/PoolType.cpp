/*
 * Registers the names that content files use for POOL_TYPE values; a kind added to the enum needs
 * a row here before files can name it.
 */
#include "game/services/pools/PoolType.h"

#include "engine/content/Reflect.h"

namespace Lumora {
namespace {

// Nothing reads this constant: it exists so that its initializer performs the registration.
[[maybe_unused]] const bool kPoolTypeNames = engine::RegisterEnum<POOL_TYPE>(
    "POOL_TYPE", {{"DYNAMIC", POOL_TYPE::DYNAMIC},
                  {"EXPLOSION", POOL_TYPE::EXPLOSION},
                  {"AXE", POOL_TYPE::AXE},
                  {"FX_BLOOD", POOL_TYPE::FX_BLOOD},
                  {"FX_WEB", POOL_TYPE::FX_WEB},
                  {"FX_HIT", POOL_TYPE::FX_HIT},
                  {"CASH", POOL_TYPE::CASH},
                  {"FX_GET_MONEY", POOL_TYPE::FX_GET_MONEY},
                  {"FX_HIT_XMAS", POOL_TYPE::FX_HIT_XMAS},
                  {"FX_CANDY", POOL_TYPE::FX_CANDY},
                  {"GOLBIN_BOMB", POOL_TYPE::GOLBIN_BOMB}});

}  // namespace
}  // namespace Lumora
