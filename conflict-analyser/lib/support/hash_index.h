#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The position of an item in some numbered collection.
using Index = uint32_t;

// Folds `value` into the running hash `seed`.
constexpr uint64_t hash_combine(uint64_t seed, uint64_t value) {
  const uint64_t product = (seed ^ value) * 0x9E3779B97F4A7C15;
  return (product ^ (product >> 32)) * 0xD6E8FEB86659FD93;
}

// Numbers distinct items 0, 1, 2, ... in order of arrival and finds them again by hash. The caller
// stores the items; `matches(i)` says whether item i is the one sought. Hashes must be well mixed
// in their upper half, as those of `hash_combine` are.
class HashIndex {
 public:
  struct Entry {
    Index index;
    bool is_new;
  };

  size_t size() const { return size_; }

  template <class Matches>
  std::optional<Index> find(uint64_t hash, Matches matches) const {
    if (size_ == 0) return std::nullopt;
    const Index index = slots_[probe(tag_of(hash), matches)].index;
    return index == kFree ? std::nullopt : std::optional(index);
  }

  // The number of the item. If it is new, the caller must store it under that number.
  template <class Matches>
  Entry intern(uint64_t hash, Matches matches) {
    if (2 * size_ >= slots_.size()) grow();
    Slot& slot = slots_[probe(tag_of(hash), matches)];
    if (slot.index != kFree) return {slot.index, false};
    slot = {tag_of(hash), static_cast<Index>(size_++)};
    return {slot.index, true};
  }

  // Takes time in proportion to the number of items, however large the table once was.
  void clear();

 private:
  static constexpr Index kFree = UINT32_MAX;

  struct Slot {
    uint32_t tag = 0;
    Index index = kFree;
  };

  static uint32_t tag_of(uint64_t hash) { return static_cast<uint32_t>(hash >> 32); }

  // The slot of the item, or the free slot where it belongs.
  template <class Matches>
  size_t probe(uint32_t tag, Matches matches) const {
    const size_t mask = slots_.size() - 1;
    for (size_t at = tag & mask;; at = (at + 1) & mask) {
      const Slot& slot = slots_[at];
      if (slot.index == kFree || (slot.tag == tag && matches(slot.index))) return at;
    }
  }

  void grow();

  std::vector<Slot> slots_;  // Open addressing: a power of two of them, at most half in use.
  size_t size_ = 0;
};
