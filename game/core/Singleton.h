// Singleton<T> and TS_Singleton<T>: one instance of a component class, reachable from
// anywhere as T::Instance().
//
// Instance() returns the stored instance, else the first T found in the loaded scenes
// (inactive objects included), else a new object named after the class carrying a new T.
// TS_Singleton (the SDK layer's base) answers nullptr once an instance was destroyed, which
// happens only when the application quits (its objects survive scene loads).
//
// A class that overrides Awake or OnDestroy calls the base's first.
#pragma once

#include <string>

#include "engine/content/Reflect.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Behaviour.h"

namespace Lumora {

namespace detail {
template <class T>
std::string SingletonObjectName() {
  const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(typeid(T));
  return info ? info->name : "Singleton";
}

/// The stored instance, else the first T in the loaded scenes, else a new one; remembered.
template <class T>
T* FindOrMake(engine::Ref<T>& instance) {
  if (T* t = instance.Get()) return t;
  T* found = engine::FindObjectOfType<T>(true);
  if (!found) found = engine::GameObject::Create(SingletonObjectName<T>())->template AddComponent<T>();
  instance = found;
  return found;
}
}  // namespace detail

template <class T>
class Singleton : public engine::Behaviour {
 public:
  static T* Instance() { return detail::FindOrMake(instance_); }
  /// Whether an instance exists now (never makes one).
  static bool HasInstance() { return static_cast<bool>(instance_); }

 protected:
  void Awake() override {
    if (!instance_) instance_ = static_cast<T*>(this);
  }

 private:
  static inline engine::Ref<T> instance_;
};

template <class T>
class TS_Singleton : public engine::Behaviour {
 public:
  static T* Instance() { return destroyed_ ? nullptr : detail::FindOrMake(instance_); }
  static bool Exists() { return !destroyed_ && static_cast<bool>(instance_); }
  /// Forgets the instance and the quitting state (a new runtime, in tests and tools).
  static void Reset() {
    instance_.Reset();
    destroyed_ = false;
  }

 protected:
  void Awake() override {
    if (!instance_) instance_ = static_cast<T*>(this);
  }
  void OnDestroy() override {
    if (instance_.Get() == static_cast<T*>(this)) destroyed_ = true;
  }

 private:
  static inline engine::Ref<T> instance_;
  static inline bool destroyed_ = false;
};

}  // namespace Lumora
