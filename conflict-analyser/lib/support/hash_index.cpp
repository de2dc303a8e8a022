/*
 * Resizes the slot table of HashIndex, whose slot count must stay a power of two for the mask in
 * `probe`.
 */
#include "support/hash_index.h"

#include <algorithm>
#include <new>
#include <utility>

namespace {

constexpr size_t kFewestSlots = 16;
constexpr size_t kMostSlots = size_t{1} << 32;

}  // namespace

void HashIndex::clear() {
  if (size_ == 0) return;
  // With 10 items, 1024 slots exceed 80, so the table shrinks to 16.
  const bool oversized = slots_.size() > std::max(kFewestSlots, 8 * size_);
  slots_.assign(oversized ? kFewestSlots : slots_.size(), Slot());
  size_ = 0;
}

void HashIndex::grow() {
  if (slots_.size() == kMostSlots) throw std::bad_alloc();
  const size_t slot_count = std::max(kFewestSlots, 2 * slots_.size());
  for (const Slot& slot : std::exchange(slots_, std::vector<Slot>(slot_count))) {
    // Stored items are distinct, so nothing needs to match and `probe` stops at a free slot.
    if (slot.index != kFree) slots_[probe(slot.tag, [](Index) { return false; })] = slot;
  }
}
