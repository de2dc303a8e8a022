#pragma once

#include <cstdint>
#include <vector>

#include "formula/huge_pages.h"
#include "formula/kelvo_formula.h"

namespace kelvo {

// An int for every canonical node, 0 until it is set. Emptied in constant time, so that one object
// serves many walks. Must be emptied after `kelvo_formula::destroy`.
class node_marks {
 public:
  int& operator[](const kelvo_formula* f) {
    // Identifiers count on after the table has been emptied.
    const size_t nodes = kelvo_formula::all_kfs.size();
    const size_t index = f->id() - (kelvo_formula::_max_id - nodes);
    if (index >= _entries.size()) _entries.resize(nodes);
    entry& found = _entries[index];
    if (found.round != _round) found = {_round, 0};
    return found.value;
  }

  void clear() {
    if (++_round == 0) _entries.clear();
  }

 private:
  struct entry {
    uint32_t round = 0;
    int value = 0;
  };

  // Read at random places, as the unique table is.
  std::vector<entry, huge_page_allocator<entry>> _entries;
  uint32_t _round = 0;
};

}  // namespace kelvo
