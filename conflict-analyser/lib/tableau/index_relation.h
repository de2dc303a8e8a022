// Relations between numbers, packed into arrays: the storage of `Relation`, and the graph on which
// the tableau algorithms run.
#pragma once

#include <span>
#include <vector>

#include "support/hash_index.h"

// A list of lists of numbers, filled one list after the other.
class IndexLists {
 public:
  size_t size() const { return starts_.size() - 1; }
  size_t item_count() const { return items_.size(); }

  std::span<const Index> operator[](Index list) const {
    return {items_.data() + starts_[list], items_.data() + starts_[list + 1]};
  }

  void add(Index item) { items_.push_back(item); }
  void end_list() { starts_.push_back(items_.size()); }

  // For every number below `limit`, the ascending numbers of the lists that hold it. Every item
  // must be below `limit`.
  IndexLists transposed(size_t limit) const;

 private:
  std::vector<size_t> starts_ = {0};
  std::vector<Index> items_;
};

struct IndexRelation {
  // `targets` lists the distinct targets of every source, in any order, each below
  // `target_count`.
  IndexRelation(IndexLists targets, size_t target_count);

  // Both with ascending lists.
  IndexLists sources_of;
  IndexLists targets_of;
};
