// POOL_TYPE: the kinds of short-lived objects the game takes from pools instead of making and
// destroying them one by one. Files name them by these names ("FX_BLOOD").
#pragma once

#include <cstdint>

namespace Lumora {

enum class POOL_TYPE : int32_t {
  DYNAMIC = 0,       // a weapon a throwing enemy throws
  EXPLOSION = 1,     // an explosion (barrels, thrown weapons, goblin bombs)
  AXE = 2,           // an axe a throwing enemy throws
  FX_BLOOD = 3,      // blood splash of a dying enemy or boss
  FX_WEB = 4,        // where the web line lands
  FX_HIT = 5,        // hit flash, spawned with FX_BLOOD
  CASH = 6,          // a coin flying to the hero from a broken crate
  FX_GET_MONEY = 7,  // coin pick-up sparkle
  FX_HIT_XMAS = 8,   // the Christmas hero's hit effect
  FX_CANDY = 9,      // candy pick-up effect
  GOLBIN_BOMB = 10,  // a bomb of the goblin boss
};

}  // namespace Lumora
