// Ref<T>: a generation-checked weak handle to an Object (a GameObject or a Component).
//
// A Ref never keeps its object alive and never dangles: once the object is destroyed the
// Ref tests false and Get() returns nullptr. Store Refs across frames, never raw pointers.
#pragma once

#include <cstddef>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: implicit on purpose, like a pointer
  Ref(T* object) : id_(object ? AsObject(object)->Id() : ObjectId{}) {}  // NOLINT
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT

  /// The object if it still exists, else nullptr.
  T* Get() const {
    // The id names exactly the object it was made from, which is a T: no dynamic check needed.
    return static_cast<T*>(Object::Resolve(id_));
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  ObjectId Id() const { return id_; }
  void Reset() { id_ = {}; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  static const Object* AsObject(const T* p) { return p; }
  ObjectId id_;
};

}  // namespace engine
