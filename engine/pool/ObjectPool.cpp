/*
 * Lends out copies of template objects and takes them back for reuse instead of destroying them.
 * Waiting copies sit inactive under one holder object, listed per template, while a second map
 * records which template each lent copy came from. Take moves a copy from the first record to the
 * second, and GiveBack reverses that. Methods that add or take copies call Holder before touching
 * a pool, because Holder may clear all of them.
 */
#include "engine/pool/ObjectPool.h"

#include <algorithm>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

ObjectPool::ObjectPool(Runtime& runtime) : runtime_(runtime) {}

ObjectPool& ObjectPool::Current() { return Runtime::Current().Get<ObjectPool>(); }

GameObject& ObjectPool::Holder() {
  if (GameObject* holder = holder_.Get(); holder && !holder->IsDestroying()) return *holder;
  // The holder went with its scene, and its waiting copies with it.
  pools_.clear();
  // Lent copies that still exist keep their records, so they can be given back under the new
  // holder.
  ForgetDeadHandouts();
  GameObject* holder = GameObject::Create(kHolderName, runtime_.scenes().active());
  holder->SetActive(false);
  holder_ = holder;
  return *holder;
}

ObjectPool::Pool& ObjectPool::PoolOf(GameObject& template_) {
  Pool& pool = pools_[Key(template_.Id())];
  pool.template_ = &template_;
  return pool;
}

GameObject* ObjectPool::MakeCopy(GameObject& template_, GameObject& holder) {
  // Made under the inactive holder, so nothing in it wakes up before the caller activates it.
  GameObject* copy = Instantiate(&template_, holder.transform());
  // The copy needs its own inactive flag, since Take moves it out from under the inactive holder.
  copy->SetActive(false);
  return copy;
}

void ObjectPool::CreatePool(GameObject* template_, int count) {
  if (!template_) {
    Log::Error("ObjectPool::CreatePool: the template is null");
    return;
  }
  GameObject& holder = Holder();
  // An existing pool is left as it is, whatever its size; count only applies to a new one.
  if (pools_.count(Key(template_->Id()))) return;
  Pool& pool = PoolOf(*template_);
  for (int i = 0; i < count; ++i) pool.waiting.emplace_back(MakeCopy(*template_, holder));
}

bool ObjectPool::IsHandedOut(const GameObject* object) const {
  return object && Object::Resolve(object->Id()) == object && handedOut_.count(Key(object->Id()));
}

GameObject* ObjectPool::Take(GameObject* template_, Transform* parent) {
  if (!template_) {
    Log::Error("ObjectPool::Take: the template is null");
    return nullptr;
  }
  GameObject& holder = Holder();
  Pool& pool = PoolOf(*template_);
  GameObject* copy = nullptr;
  auto& waiting = pool.waiting;
  size_t used = 0;
  // The first copy that still exists, still waits inactive and was not moved away; the ones
  // passed over are dropped from the list.
  while (used < waiting.size() && !copy) {
    GameObject* candidate = waiting[used++].Get();
    if (candidate && !candidate->IsDestroying() && !candidate->activeSelf() &&
        candidate->transform()->parent() == holder.transform())
      copy = candidate;
  }
  // With a dead copy, an active one and a good one in front, used is 3: all three leave the list
  // and later copies stay.
  waiting.erase(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(used));
  if (!copy) copy = MakeCopy(*template_, holder);

  copy->transform()->SetParent(parent, false);
  copy->transform()->SetLocalPosition(glm::vec3(0.0f));
  if (handedOut_.size() >= handedOutCheckAt_) ForgetDeadHandouts();
  handedOut_[Key(copy->Id())] = template_->Id();
  return copy;
}

void ObjectPool::GiveBack(GameObject* object) {
  if (!object) return;
  // An object without a record, such as one given back twice, is destroyed rather than pooled.
  auto it = IsHandedOut(object) ? handedOut_.find(Key(object->Id())) : handedOut_.end();
  if (it == handedOut_.end()) {
    Destroy(object);
    return;
  }
  auto* template_ = static_cast<GameObject*>(Object::Resolve(it->second));
  // Erased before Holder runs, as its cleanup may drop entries from this map.
  handedOut_.erase(it);
  if (!template_ || object->IsDestroying()) {
    // Its template is gone, so nobody can take it again.
    Destroy(object);
    return;
  }
  GameObject& holder = Holder();
  object->SetActive(false);
  object->transform()->SetParent(holder.transform(), false);
  PoolOf(*template_).waiting.emplace_back(object);
}

int ObjectPool::WaitingCount(const GameObject* template_) const {
  if (!template_) return 0;
  auto it = pools_.find(Key(template_->Id()));
  if (it == pools_.end()) return 0;
  // Skips Take's checks for active or moved copies, so the count can exceed what Take would reuse.
  return static_cast<int>(std::count_if(it->second.waiting.begin(), it->second.waiting.end(),
                                        [](const Ref<GameObject>& r) { return static_cast<bool>(r); }));
}

void ObjectPool::ForgetDeadHandouts() {
  for (auto it = handedOut_.begin(); it != handedOut_.end();)
    it = Object::Resolve(ObjectId{static_cast<uint32_t>(it->first >> 32), static_cast<uint32_t>(it->first)})
             ? std::next(it)
             : handedOut_.erase(it);
  // Doubling keeps sweeps rare: 100 survivors set the next at 200 records, 10 at 64.
  handedOutCheckAt_ = std::max<size_t>(64, handedOut_.size() * 2);
}

}  // namespace engine
