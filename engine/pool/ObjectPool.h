// ObjectPool: reusable copies of template objects, for the short-lived things a level makes
// over and over (effects, explosions, coins, thrown weapons).
//
//   ObjectPool& pool = ObjectPool::Current();           // Runtime::Current().Get<ObjectPool>()
//   pool.CreatePool(bloodTemplate, 5);                  // five waiting copies
//   GameObject* fx = pool.Take(bloodTemplate, enemy->transform());  // at local position zero
//   fx->SetActive(true);                                // Take leaves it inactive
//   ...
//   pool.GiveBack(fx);                                  // inactive again, waiting for reuse
//
// Waiting copies live, inactive, under a holder object in the active scene, so they go with
// the scene: after a scene load every pool starts empty again. Templates are keyed by object
// id, and every copy is held by a generation-checked Ref, so a copy destroyed by someone else
// is simply dropped.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace engine {

class GameObject;
class Transform;

class ObjectPool final : public Subsystem {
 public:
  /// The name of the holder of the waiting copies (inactive, so Find never returns them).
  static constexpr const char* kHolderName = "[Object Pool]";

  explicit ObjectPool(Runtime& runtime);
  static ObjectPool& Current();

  /// Makes `count` waiting copies of `template_`; does nothing if it already has a pool.
  void CreatePool(GameObject* template_, int count);
  /// Whether `object` is a live copy handed out by Take and not given back yet.
  bool IsHandedOut(const GameObject* object) const;
  /// The first still-existing waiting copy, or a new one when none is left, parented under
  /// `parent` (the active scene's root when null) at local position zero, marked handed out
  /// and still INACTIVE: the caller activates it. Null only for a null template.
  GameObject* Take(GameObject* template_, Transform* parent);
  /// A handed-out copy is deactivated and waits in its template's pool again; anything else
  /// is destroyed (engine::Destroy, at the end of the frame).
  void GiveBack(GameObject* object);

  /// Copies of `template_` waiting in its pool now (diagnostics and benchmarks).
  int WaitingCount(const GameObject* template_) const;

 private:
  struct Pool {
    Ref<GameObject> template_;
    std::vector<Ref<GameObject>> waiting;
  };
  static uint64_t Key(ObjectId id) { return (uint64_t{id.index} << 32) | id.generation; }
  /// The holder in the active scene; when the scene changed, the old pools are forgotten.
  GameObject& Holder();
  Pool& PoolOf(GameObject& template_);
  GameObject* MakeCopy(GameObject& template_, GameObject& holder);
  void ForgetDeadHandouts();

  Runtime& runtime_;
  Ref<GameObject> holder_;
  std::unordered_map<uint64_t, Pool> pools_;       // by template id
  std::unordered_map<uint64_t, ObjectId> handedOut_;  // copy id -> template id
  size_t handedOutCheckAt_ = 64;                   // prune dead entries when the map reaches this
};

}  // namespace engine
