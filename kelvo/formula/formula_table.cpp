/*
 * Keeps canonical nodes in fixed-size blocks and finds them through a separate array of slots
 * probed linearly. Callers look up with `find` first and call `add` only after a null result,
 * since `add` does not check for duplicates. Slots refer to nodes by number, so the array can be
 * rebuilt while the nodes stay where they are.
 */
#include "formula/formula_table.h"

#include <utility>

#include "formula/kelvo_formula.h"

namespace kelvo {
namespace {

// As many nodes as fill a huge page.
constexpr size_t block_size = huge_page_bytes / sizeof(kelvo_formula);
// Must be a power of two: capacities only double from here, and `hash & mask` relies on that.
constexpr size_t first_capacity = 1024;

// The nodes' own structural hash forgets the deep part of a long chain, so the table mixes the
// addresses of the operands instead. They decide the slot only, never an order.
uint32_t slot_hash(int op, const void* left, const void* right, const void* tag) {
  uint64_t hash = op;
  for (const void* item : {left, right, tag}) {
    hash = (hash ^ reinterpret_cast<uintptr_t>(item)) * 0x9E3779B97F4A7C15;
    // Multiplication carries only upwards, so the high half is folded into the low bits that
    // choose the slot.
    hash ^= hash >> 32;
  }
  return static_cast<uint32_t>(hash);
}

}  // namespace

kelvo_formula* formula_table::find(int op, const kelvo_formula* left, const kelvo_formula* right,
                                   const void* tag) const {
  if (_slots.empty()) return nullptr;
  const uint32_t hash = slot_hash(op, left, right, tag);
  const size_t mask = _slots.size() - 1;
  // A free slot ends the search. One always exists because `add` keeps at least half of them free,
  // and no entry is ever removed singly, which would break a probe run.
  for (size_t i = hash & mask; _slots[i].number != 0; i = (i + 1) & mask) {
    if (_slots[i].hash != hash) continue;
    kelvo_formula* node = node_at(_slots[i].number - 1);
    if (node->oper() == op && node->l_kf() == left && node->r_kf() == right && node->tag() == tag) {
      return node;
    }
  }
  return nullptr;
}

kelvo_formula* formula_table::add(const kelvo_formula& node) {
  // Grows at half load: an empty table gets 1024 slots, and the 513th node doubles them to 2048.
  if (2 * _size >= _slots.size()) grow();
  // Reserving the whole block keeps `push_back` from moving nodes, so pointers given out earlier
  // stay valid.
  if (_size % block_size == 0) _blocks.emplace_back().reserve(block_size);
  _blocks.back().push_back(node);
  place({slot_hash(node.oper(), node.l_kf(), node.r_kf(), node.tag()),
         static_cast<uint32_t>(++_size)});
  return &_blocks.back().back();
}

// Invalidates every node pointer the table has given out.
void formula_table::clear() { *this = {}; }

std::vector<kelvo_formula*> formula_table::nodes() {
  std::vector<kelvo_formula*> all(_size);
  for (size_t i = 0; i < _size; ++i) all[i] = node_at(i);
  return all;
}

kelvo_formula* formula_table::node_at(size_t index) const {
  return const_cast<kelvo_formula*>(&_blocks[index / block_size][index % block_size]);
}

void formula_table::place(slot entry) {
  const size_t mask = _slots.size() - 1;
  size_t i = entry.hash & mask;
  while (_slots[i].number != 0) i = (i + 1) & mask;
  _slots[i] = entry;
}

void formula_table::grow() {
  const size_t capacity = std::max(first_capacity, 2 * _slots.size());
  // The empty array is installed first, then the old entries are placed in it by their stored
  // hashes, without reading the nodes.
  for (slot entry : std::exchange(_slots, decltype(_slots)(capacity))) {
    if (entry.number != 0) place(entry);
  }
}

}  // namespace kelvo
