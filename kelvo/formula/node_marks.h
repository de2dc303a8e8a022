#pragma once

#include <cstdint>
#include <vector>

#include "formula/kelvo_formula.h"

namespace kelvo {

// An int for every canonical node, 0 until it is set. Emptied in constant time, so that one object
// serves many walks.
class node_marks {
 public:
  int& operator[](const kelvo_formula* f) {
    const size_t id = f->id();
    if (id >= _entries.size()) _entries.resize(kelvo_formula::_max_id);
    entry& found = _entries[id];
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

  std::vector<entry> _entries;
  uint32_t _round = 0;
};

}  // namespace kelvo
