// Singleton<T> and TS_Singleton<T>: one instance of a component class, reachable from
// anywhere as T::Instance().
//
// Instance() returns the stored instance, else the first T found in the loaded scenes
// (inactive objects included), else a new object named after the class carrying a new T.
// Each class counts its live instances, so while none exists (a class no scene places, after
// the scene that held the last one was unloaded) the search of every object is skipped.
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
/// `live` is the number of T that exist anywhere (0: the search would find none).
template <class T>
T* FindOrMake(engine::Ref<T>& instance, int live) {
  if (T* t = instance.Get()) return t;
  T* found = live > 0 ? engine::FindObjectOfType<T>(true) : nullptr;
  if (!found) found = engine::GameObject::Create(SingletonObjectName<T>())->template AddComponent<T>();
  instance = found;
  return found;
}

/// Counts the live components of one class (and its subclasses), from construction to
/// destruction: loaded or made, active or not, in a scene or a template.
template <class T>
class LiveCount {
 public:
  LiveCount() { ++live_; }
  LiveCount(const LiveCount&) { ++live_; }
  LiveCount& operator=(const LiveCount&) = default;
  ~LiveCount() { --live_; }
  static int live() { return live_; }

 private:
  static inline int live_ = 0;
};
}  // namespace detail

template <class T>
class Singleton : public engine::Behaviour {
 public:
  static T* Instance() { return detail::FindOrMake(instance_, detail::LiveCount<T>::live()); }
  /// Whether an instance exists now (never makes one).
  static bool HasInstance() { return static_cast<bool>(instance_); }

 protected:
  void Awake() override {
    if (!instance_) instance_ = static_cast<T*>(this);
  }

 private:
  static inline engine::Ref<T> instance_;
  [[no_unique_address]] detail::LiveCount<T> counted_;
};

template <class T>
class TS_Singleton : public engine::Behaviour {
 public:
  static T* Instance() {
    return destroyed_ ? nullptr : detail::FindOrMake(instance_, detail::LiveCount<T>::live());
  }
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
  [[no_unique_address]] detail::LiveCount<T> counted_;
};

}  // namespace Lumora
