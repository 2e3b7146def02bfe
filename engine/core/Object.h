// Object: the base of everything the scene owns (game objects and their components).
//
// Each object gets a slot in a process-wide table with a generation counter, so a handle
// (Ref<T>, see Ref.h) can tell "this object still exists" from "a new object took its slot".
// Usage:
//   Ref<Enemy> enemy = ...;
//   if (enemy) enemy->OnHit(...);      // false once the enemy was destroyed
#pragma once

#include <cstdint>
#include <string>

namespace engine {

/// Slot index + generation. Index 0 is never used, so a zero id means "none".
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
  explicit operator bool() const { return index != 0; }
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return id_; }

  /// The object that is alive under this id, or nullptr (destroyed, or never existed).
  static Object* Resolve(ObjectId id);
  /// How many objects exist right now (for diagnostics and benchmarks).
  static size_t LiveCount();

 private:
  ObjectId id_;
};

}  // namespace engine
