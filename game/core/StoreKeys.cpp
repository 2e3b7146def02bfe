/*
 * Reads and writes single settings through the engine's store, passing the key's own fallback
 * along with each read, so that callers need not repeat a default.
 */
#include "game/core/StoreKeys.h"

#include <cassert>

#include "engine/store/SettingsStore.h"

namespace Lumora {

int32_t IntKey::Get() const { return engine::Store::GetInt(name, fallback); }
void IntKey::Set(int32_t value) const { engine::Store::SetInt(name, value); }

std::string StringKey::Get() const { return engine::Store::GetString(name, fallback); }
void StringKey::Set(std::string_view value) const { engine::Store::SetString(name, value); }

const IntKey& Keys::TutRoom(int room) {
  assert(room >= 1 && room <= 3 && "tutorial rooms are 1..3");
  switch (room) {
    case 2: return TUT_ROOM_2;
    case 3: return TUT_ROOM_3;
    // Room 1, and any number outside 1..3 where asserts are compiled out.
    default: return TUT_ROOM_1;
  }
}

}  // namespace Lumora
