// The only maker of inner nodes and references; it keeps every diagram reduced and shared.
#pragma once

#include <utility>

#include "robdd/robdd_context.h"

namespace ROBDDFactory {

// A reference if the context holds this node already; `low` if both children are the same;
// otherwise a new node with the next identifier.
template <class V>
ROBDDResult<V> mkNode(ROBDDContext<V> context, const ROBDD<V>& low, const V& var,
                      const ROBDD<V>& high) {
  const ROBDDId<V> key = {low.identifier(), var, high.identifier()};
  if (const auto stored = context.lookup(key)) return {std::move(context), stored->as_reference()};
  if (low == high) return {std::move(context), low};
  auto [id, advanced] = ROBDDContext<V>::allocId(std::move(context));
  const ROBDD<V> node = ROBDD<V>::inner_node(low, var, high, id);
  return {ROBDDContext<V>::insert(key, node, std::move(advanced)), node};
}

// The diagram of a variable, and that of its negation.
template <class V>
ROBDDResult<V> singleton(ROBDDContext<V> context, const V& var) {
  return mkNode(std::move(context), ROBDD<V>::Zero(), var, ROBDD<V>::One());
}

template <class V>
ROBDDResult<V> singletonNot(ROBDDContext<V> context, const V& var) {
  return mkNode(std::move(context), ROBDD<V>::One(), var, ROBDD<V>::Zero());
}

}  // namespace ROBDDFactory
