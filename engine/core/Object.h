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
  /// Inline: every Ref<T>::Get lands here, many times a frame.
  static Object* Resolve(ObjectId id) {
    if (id.index < slotCount_) {
      const Slot& slot = slots_[id.index];
      if (slot.generation == id.generation) return slot.object;
    }
    return Missing();
  }
  /// How many objects exist right now (for diagnostics and benchmarks).
  static size_t LiveCount();

  /// One place of the slot table: who lives there, and which generation of ids it answers.
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
  };

 private:
  /// The answer for an id with no object: nullptr, from out of line, so that the compiler does
  /// not follow a constant null into every `ref->` of a caller (-Wnull-dereference at -O3).
  static Object* Missing();

  // The process-wide slot table, owned by Object.cpp; kept here as a plain view so Resolve
  // stays inline. Slot 0 never holds an object, so id 0 finds nothing.
  static inline Slot* slots_ = nullptr;
  static inline uint32_t slotCount_ = 0;
  ObjectId id_;
};

}  // namespace engine
