// ControlPool: the one way the game takes short-lived objects (effects, explosions, coins,
// thrown weapons, bombs) by kind, on the engine's pool facility (engine/pool/ObjectPool.h).
// The scene sets one template and one up-front count per kind in listPool; the pools are
// filled when the component starts.
//
//   Transform* fx = ControlPool::Instance()->CreatePoolByType(enemy->transform(), POOL_TYPE::FX_BLOOD);
//   fx->SetParent(nullptr);                                  // callers keep it in world space
//   fx->SetPosition(enemy->transform()->position() + glm::vec3(0, 1.5f, 0));
//   ...
//   ControlPool::Instance()->Remove(fx);                     // back to its pool when done
//
// A kind without an entry in listPool gets the FIRST entry's template, silently: level
// content relies on that, so it is kept. Pools grow when they run dry and never shrink;
// giving back an object that no pool handed out destroys it.
#pragma once

#include <vector>

#include "game/core/Singleton.h"
#include "game/services/pools/ItemPool.h"
#include "game/services/pools/PoolType.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Lumora {

class ControlPool : public Singleton<ControlPool> {
 public:
  /// One entry per kind; looked up by `type`, the first match wins.
  std::vector<ItemPool> listPool;

  void Start() override;

  /// For every entry in list order: `number` waiting copies of its template, unless the
  /// template is itself a copy the pool facility handed out. Runs once, at Start.
  void CreateObjectPoolInGame();
  /// A copy of the kind's template under `parentObject` (the scene root when null), at local
  /// position zero and active. Null, with an error logged, when listPool is empty or the
  /// entry has no template.
  engine::GameObject* CreatePoolByType(engine::GameObject* parentObject, POOL_TYPE type);
  engine::Transform* CreatePoolByType(engine::Transform* parentObject, POOL_TYPE type);
  /// Hands the object back to its pool (inactive); an object no pool handed out is destroyed.
  void Remove(engine::GameObject* poolObject);
  void Remove(engine::Transform* poolObject);

 private:
  /// The first entry of `type`; 0 when none matches.
  int GetIndexPool(POOL_TYPE type) const;
};

}  // namespace Lumora
