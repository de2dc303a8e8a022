#pragma once

#include "robdd/robdd_context.h"
#include "support/divide_and_conquer.h"
#include "support/hash_map.h"

namespace Operations {

// Computes a value bottom-up, once per distinct node: `at_leaf(truth_value)` for the leaves and
// `at_node(node, low_value, high_value)` for the inner nodes, whose values are kept in `known`.
template <class Value, class V, class AtLeaf, class AtNode>
Value fold(const ROBDDContext<V>& context, const ROBDD<V>& f, HashMap<Identifier, Value>& known,
           AtLeaf at_leaf, AtNode at_node) {
  return divide_and_conquer<Value>(
      f,
      [&](ROBDD<V>& part) -> Division<Value, ROBDD<V>> {
        if (part.is_leaf()) return at_leaf(part.leafToBool());
        if (const Value* value = known.find(part.identifier())) return *value;
        part = context.resolve(part);
        return Halves<ROBDD<V>>{part.low(), part.high()};
      },
      [&](const ROBDD<V>& node, const Value& low, const Value& high) {
        return known[node.identifier()] = at_node(node, low, high);
      });
}

}  // namespace Operations
