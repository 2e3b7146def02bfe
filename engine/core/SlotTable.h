// TakeSlot: the free-list half of a generation-checked handle table (routines, tweens).
// Records carry `index` and `generation`; a reused slot keeps its generation, so a handle
// to the record that lived there before stays stale. The caller bumps `generation` when it
// gives the slot back (and pushes the index onto `freeSlots`).
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

template <class Records>
auto& TakeSlot(Records& records, std::vector<uint32_t>& freeSlots) {
  uint32_t index;
  if (!freeSlots.empty()) {
    index = freeSlots.back();
    freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(records.size());
    records.emplace_back();
  }
  auto& record = records[index];
  const uint32_t generation = record.generation;
  record = {};
  record.index = index;
  record.generation = generation;
  return record;
}

}  // namespace engine
