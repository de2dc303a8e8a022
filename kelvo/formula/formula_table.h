#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "formula/huge_pages.h"

namespace kelvo {

class kelvo_formula;

// The unique table: owns the canonical nodes, which live in blocks and are freed all at once, and
// finds them by structure through open addressing.
class formula_table {
 public:
  // The stored node with this operator, these operands and this tag, or null.
  kelvo_formula* find(int op, const kelvo_formula* left, const kelvo_formula* right,
                      const void* tag) const;
  // Stores a copy of a node that `find` does not know.
  kelvo_formula* add(const kelvo_formula& node);
  void clear();

  size_t size() const { return _size; }
  // All nodes, oldest first.
  std::vector<kelvo_formula*> nodes();

 private:
  // The hash in the slot spares a look at nodes that do not match.
  struct slot {
    uint32_t hash = 0;
    uint32_t number = 0;  // Of the node, from 1; 0 in a free slot.
  };

  kelvo_formula* node_at(size_t index) const;
  void place(slot entry);
  void grow();

  using block = std::vector<kelvo_formula, huge_page_allocator<kelvo_formula>>;
  std::vector<block> _blocks;
  std::vector<slot, huge_page_allocator<slot>> _slots;
  size_t _size = 0;
};

}  // namespace kelvo
