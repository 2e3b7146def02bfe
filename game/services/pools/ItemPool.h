// ItemPool: one pool description of ControlPool's listPool, set in the scene:
//
//   {"type": "FX_BLOOD", "number": 4, "go": {"asset": "Prefabs/FxBlood"}}
//
// `go` is the template that is copied (usually a prefab template); `number` copies are made
// up front, inactive.
#pragma once

#include <cstdint>

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/services/pools/PoolType.h"

namespace Lumora {

struct ItemPool {
  POOL_TYPE type = POOL_TYPE::DYNAMIC;
  int32_t number = 0;
  engine::Ref<engine::GameObject> go;

  ItemPool() = default;
  ItemPool(POOL_TYPE type, int32_t number, engine::Ref<engine::GameObject> go)
      : type(type), number(number), go(go) {}
};

}  // namespace Lumora

namespace engine {

/// An ItemPool in a file: an object with "type" and "go" (required) and "number" (0 or
/// more, default 0); errors name the key at fault.
template <>
struct FieldCodec<Lumora::ItemPool> {
  static bool Read(Lumora::ItemPool& item, const Json& j, ReadContext& ctx);
  static Json Write(const Lumora::ItemPool& item, WriteContext& ctx);
};

}  // namespace engine
