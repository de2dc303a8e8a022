// Sets of small numbers as fixed-width rows of bits, and a table that numbers distinct rows.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <numeric>
#include <optional>
#include <span>
#include <vector>

#include "support/hash_index.h"

namespace BitSets {

using Word = uint64_t;
using Bits = std::span<Word>;
using ConstBits = std::span<const Word>;

inline constexpr Index kWordBits = 64;

// The number of words of a row that can hold the numbers below `limit`.
inline size_t width_for(size_t limit) { return limit / kWordBits + 1; }

inline void insert(Bits bits, Index i) { bits[i / kWordBits] |= Word{1} << (i % kWordBits); }
inline void remove(Bits bits, Index i) { bits[i / kWordBits] &= ~(Word{1} << (i % kWordBits)); }

// The smallest member that is not below `bound`.
inline std::optional<Index> smallest(ConstBits bits, Index bound) {
  Word mask = ~Word{0} << (bound % kWordBits);
  for (Index w = bound / kWordBits; w < bits.size(); ++w, mask = ~Word{0}) {
    if ((bits[w] & mask) != 0) return w * kWordBits + std::countr_zero(bits[w] & mask);
  }
  return std::nullopt;
}

// Visits the members in ascending order.
template <class Visit>
void for_each(ConstBits bits, Visit visit) {
  for (Index w = 0; w < bits.size(); ++w) {
    for (Word rest = bits[w]; rest != 0; rest &= rest - 1) {
      visit(static_cast<Index>(w * kWordBits + std::countr_zero(rest)));
    }
  }
}

// The order of `Set`: lexicographic over the ascending members, a proper prefix first.
inline bool less(ConstBits a, ConstBits b) {
  size_t w = 0;
  while (w < a.size() && a[w] == b[w]) ++w;
  if (w == a.size()) return false;
  const int bit = std::countr_zero(a[w] ^ b[w]);
  const Index differing = w * kWordBits + bit;
  // The set that has the first differing member is the smaller, unless the other ends before it.
  return (a[w] >> bit & 1) != 0 ? smallest(b, differing).has_value() : !smallest(a, differing);
}

// Numbers distinct rows of one width in order of arrival. A row lasts until the next `intern`.
class Table {
 public:
  explicit Table(size_t width) : width_(width) {}

  size_t size() const { return index_.size(); }
  ConstBits operator[](Index row) const { return {&words_[row * width_], width_}; }

  bool contains(ConstBits bits) const {
    return size() != 0 && index_.find(hash(bits), RowEquals{*this, bits});
  }

  Index intern(ConstBits bits) {
    const auto [row, is_new] = index_.intern(hash(bits), RowEquals{*this, bits});
    if (is_new) words_.insert(words_.end(), bits.begin(), bits.end());
    return row;
  }

  // The numbers of the rows, in the order of their sets.
  std::vector<Index> ascending_rows() const {
    std::vector<Index> rows(size());
    std::iota(rows.begin(), rows.end(), 0);
    std::ranges::sort(rows, [this](Index a, Index b) { return less((*this)[a], (*this)[b]); });
    return rows;
  }

  // The sum of the sizes of the sets.
  size_t member_count() const {
    size_t count = 0;
    for (Word word : words_) count += std::popcount(word);
    return count;
  }

  void clear() {
    index_.clear();
    words_.clear();
  }

 private:
  struct RowEquals {
    // Rows are a few words long, too short for a call of memcmp to pay.
    bool operator()(Index row) const {
      return std::equal(bits.begin(), bits.end(), table[row].begin(), std::equal_to());
    }

    const Table& table;
    ConstBits bits;
  };

  static uint64_t hash(ConstBits bits) {
    uint64_t result = 0;
    for (Word word : bits) result = hash_combine(std::rotl(result, 32), word);
    return result;
  }

  size_t width_;
  std::vector<Word> words_;
  HashIndex index_;
};

}  // namespace BitSets
