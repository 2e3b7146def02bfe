/*
 * Makes and takes back pooled copies of the templates in listPool, using the engine's current
 * object pool. At start it prepares pools for the listed templates; later requests look up an
 * entry by type, take a copy and activate it, and removal hands the copy back. The Transform
 * overloads convert and forward to the GameObject ones.
 */
#include "game/services/pools/ControlPool.h"

#include <string>

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/pool/ObjectPool.h"

namespace Lumora {

LUMORA_COMPONENT(Lumora::ControlPool, ControlPool) {
  t.Field("listPool", &ControlPool::listPool);
}

void ControlPool::Start() { CreateObjectPoolInGame(); }

void ControlPool::CreateObjectPoolInGame() {
  engine::ObjectPool& pool = engine::ObjectPool::Current();
  for (size_t i = 0; i < listPool.size(); ++i) {
    const ItemPool& item = listPool[i];
    engine::GameObject* go = item.go.Get();
    if (!go) {
      engine::Log::Error("ControlPool: listPool[" + std::to_string(i) + "] (" + engine::EnumName(item.type) +
                         ") has no template; its kind cannot be pooled");
      continue;
    }
    // A template that is itself handed out by the pool gets no pool of its own here.
    if (!pool.IsHandedOut(go)) pool.CreatePool(go, item.number);
  }
}

int ControlPool::GetIndexPool(POOL_TYPE type) const {
  for (size_t i = 0; i < listPool.size(); ++i)
    if (listPool[i].type == type) return static_cast<int>(i);
  // An unlisted type falls back to entry 0, and so does an empty list, which is why
  // CreatePoolByType checks for emptiness before indexing.
  return 0;
}

engine::GameObject* ControlPool::CreatePoolByType(engine::GameObject* parentObject, POOL_TYPE type) {
  if (listPool.empty()) {
    engine::Log::Error("ControlPool: listPool is empty; no " + engine::EnumName(type) + " can be made");
    return nullptr;
  }
  const ItemPool& item = listPool[static_cast<size_t>(GetIndexPool(type))];
  engine::GameObject* go = item.go.Get();
  if (!go) {
    // Names both types, since they differ when the lookup fell back to the first entry.
    engine::Log::Error("ControlPool: the " + engine::EnumName(item.type) + " entry has no template; no " +
                       engine::EnumName(type) + " can be made");
    return nullptr;
  }
  engine::GameObject* copy =
      engine::ObjectPool::Current().Take(go, parentObject ? parentObject->transform() : nullptr);
  if (copy) copy->SetActive(true);
  return copy;
}

engine::Transform* ControlPool::CreatePoolByType(engine::Transform* parentObject, POOL_TYPE type) {
  engine::GameObject* copy = CreatePoolByType(parentObject ? parentObject->gameObject() : nullptr, type);
  return copy ? copy->transform() : nullptr;
}

void ControlPool::Remove(engine::GameObject* poolObject) {
  if (poolObject) engine::ObjectPool::Current().GiveBack(poolObject);
}

void ControlPool::Remove(engine::Transform* poolObject) {
  if (poolObject) Remove(poolObject->gameObject());
}

}  // namespace Lumora
