// Shorthands on ordered sets.
#pragma once

#include <algorithm>
#include <optional>

#include "tableau/ordered_set.h"

namespace SetAux {

// False for an empty set, since no element can satisfy `holds`.
template <class Predicate, class T>
bool some(Predicate holds, const Set<T>& set) {
  return std::any_of(set.begin(), set.end(), holds);
}

// True for an empty set, since no element can fail `holds`.
template <class Predicate, class T>
bool all(Predicate holds, const Set<T>& set) {
  return std::all_of(set.begin(), set.end(), holds);
}

// The smallest element.
template <class T>
std::optional<T> pick(const Set<T>& set) {
  // Elements ascend, so position 0 is the minimum; an empty set must not be indexed.
  return set.empty() ? std::nullopt : std::optional(set[0]);
}

template <class T>
Set<T> insert(const Set<T>& set, const T& element) {
  return set.unite({element});
}

// An absent element leaves the contents unchanged.
template <class T>
Set<T> remove(const Set<T>& set, const T& element) {
  return set.difference({element});
}

template <class T>
Set<T> unite(const Set<T>& a, const Set<T>& b) {
  return a.unite(b);
}

}  // namespace SetAux
