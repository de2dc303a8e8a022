// The paths of a diagram that end in the leaf One.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "robdd/fold.h"
#include "robdd/robdd_context.h"
#include "support/hash_map.h"

namespace Operations {

// A step from a node of `var` into its low child (`value` false) or its high child (true).
template <class V>
struct Literal {
  V var;
  bool value;

  bool operator==(const Literal&) const = default;
};

template <class V>
Literal<V> Left(const V& var) {
  return {var, false};
}

template <class V>
Literal<V> Right(const V& var) {
  return {var, true};
}

template <class V>
using SatPath = std::vector<Literal<V>>;

// The number of paths, not of assignments. It stops at the largest 64-bit number.
template <class V>
int64_t satCount(const ROBDDContext<V>& context, const ROBDD<V>& f) {
  HashMap<Identifier, int64_t> counts;
  return fold(
      context, f, counts, [](bool leaf) -> int64_t { return leaf; },
      [](const ROBDD<V>&, int64_t low, int64_t high) { return saturating_add(low, high); });
}

namespace detail {

// The first `limit` paths, depth first and low child first.
template <class V>
std::vector<SatPath<V>> first_paths(const ROBDDContext<V>& context, const ROBDD<V>& f,
                                    size_t limit) {
  std::vector<SatPath<V>> paths;
  SatPath<V> path;
  std::vector<ROBDD<V>> passed;  // The node of each step of `path`.
  for (ROBDD<V> node = context.resolve(f);;) {
    for (; !node.is_leaf(); node = context.resolve(node.low())) {
      path.push_back(Left(node.var()));
      passed.push_back(node);
    }
    if (node.leafToBool()) paths.push_back(path);
    for (; !path.empty() && path.back().value; path.pop_back()) passed.pop_back();
    if (path.empty() || paths.size() == limit) return paths;
    path.back().value = true;
    node = context.resolve(passed.back().high());
  }
}

}  // namespace detail

template <class V>
std::vector<SatPath<V>> getSatList(const ROBDDContext<V>& context, const ROBDD<V>& f) {
  return detail::first_paths(context, f, SIZE_MAX);
}

// The first path of `getSatList`.
template <class V>
std::optional<SatPath<V>> getSat(const ROBDDContext<V>& context, const ROBDD<V>& f) {
  const std::vector<SatPath<V>> paths = detail::first_paths(context, f, 1);
  return paths.empty() ? std::nullopt : std::optional(paths.front());
}

}  // namespace Operations
