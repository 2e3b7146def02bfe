/*
 * Gives each object a table slot on construction and frees it on destruction, changing the slot's
 * generation so that old ids stop resolving.
 */
#include "engine/core/Object.h"

#include <cassert>
#include <vector>

namespace engine {
namespace {

// Main-thread only, like everything else in the runtime.
struct Registry {
  std::vector<Object::Slot> slots = std::vector<Object::Slot>(1);  // slot 0 stays empty: id 0 means none
  std::vector<uint32_t> freeList;
  size_t live = 0;
};

Registry& Table() {
  static Registry registry;
  return registry;
}

}  // namespace

Object::Object() {
  Registry& r = Table();
  uint32_t index;
  if (!r.freeList.empty()) {
    index = r.freeList.back();
    r.freeList.pop_back();
  } else {
    index = static_cast<uint32_t>(r.slots.size());
    r.slots.emplace_back();
    // Growth may move the storage, so the view Resolve reads must be refreshed here; reusing a
    // free slot moves nothing.
    slots_ = r.slots.data();
    slotCount_ = static_cast<uint32_t>(r.slots.size());
  }
  r.slots[index].object = this;
  id_ = ObjectId{index, r.slots[index].generation};
  ++r.live;
}

Object::~Object() {
  Registry& r = Table();
  Slot& slot = r.slots[id_.index];
  assert(slot.object == this);
  slot.object = nullptr;
  // An id {5, 1} stops matching once slot 5 moves to generation 2, even after a new object takes
  // it.
  ++slot.generation;
  if (slot.generation == 0) slot.generation = 1;
  r.freeList.push_back(id_.index);
  --r.live;
}

Object* Object::Missing() { return nullptr; }

size_t Object::LiveCount() { return Table().live; }

}  // namespace engine
