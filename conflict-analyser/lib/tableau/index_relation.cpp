#include "tableau/index_relation.h"

#include <algorithm>
#include <cassert>
#include <numeric>
#include <utility>

namespace {

bool all_ascending(const IndexLists& lists) {
  for (Index list = 0; list < lists.size(); ++list) {
    if (!std::ranges::is_sorted(lists[list])) return false;
  }
  return true;
}

bool all_distinct(const IndexLists& ascending_lists) {
  for (Index list = 0; list < ascending_lists.size(); ++list) {
    if (std::ranges::adjacent_find(ascending_lists[list]) != ascending_lists[list].end()) {
      return false;
    }
  }
  return true;
}

}  // namespace

IndexLists IndexLists::transposed(size_t limit) const {
  // Each entry of `starts_` begins as the end of its list and moves down as the list is filled.
  IndexLists result;
  result.starts_.assign(limit + 1, 0);
  for (Index item : items_) {
    assert(item < limit);
    ++result.starts_[item];
  }
  std::partial_sum(result.starts_.begin(), result.starts_.end(), result.starts_.begin());
  result.items_.resize(items_.size());
  for (Index list = size(); list-- > 0;) {
    for (Index item : (*this)[list]) result.items_[--result.starts_[item]] = list;
  }
  return result;
}

// Transposing twice sorts all lists in linear time.
IndexRelation::IndexRelation(IndexLists targets, size_t target_count)
    : sources_of(targets.transposed(target_count)), targets_of(std::move(targets)) {
  if (!all_ascending(targets_of)) {
    const size_t source_count = std::exchange(targets_of, {}).size();
    targets_of = sources_of.transposed(source_count);
  }
  assert(all_distinct(targets_of));
}
