// Combining and negating diagrams. Every operand must have been made in the given context or in an
// earlier state of it.
#pragma once

#include <functional>
#include <utility>

#include "robdd/robdd_context.h"
#include "robdd/robdd_factory.h"
#include "support/divide_and_conquer.h"
#include "support/hash_map.h"

namespace Operations {

using BinaryOperator = bool (*)(bool left, bool right);

namespace detail {

// Rebuilds a diagram through `mkNode`, low branches first. Each part is first replaced by
// `substitute(context, part)`, a leaf or an inner node. A shared part is rebuilt once: doing it
// again would find every node in the unique table and give a reference to the first result.
template <class V, class Substitute>
ROBDDResult<V> rebuild(ROBDDContext<V> context, const ROBDD<V>& diagram, Substitute substitute) {
  using Diagram = ROBDD<V>;
  HashMap<Identifier, Diagram> rebuilt;
  const auto divide = [&](Diagram& part) -> Division<Diagram, Diagram> {
    part = substitute(context, part);
    if (part.is_leaf()) return part;
    if (const Diagram* known = rebuilt.find(part.identifier())) return known->as_reference();
    return Halves<Diagram>{part.low(), part.high()};
  };
  const auto combine = [&](const Diagram& node, const Diagram& low, const Diagram& high) {
    return rebuilt[node.identifier()] =
               carry_on(context, ROBDDFactory::mkNode(std::move(context), low, node.var(), high));
  };
  Diagram result = divide_and_conquer<Diagram>(diagram, divide, combine);
  return {std::move(context), std::move(result)};
}

// The smaller of the variables of two inner nodes.
template <class V>
const V& top_variable(const ROBDD<V>& left, const ROBDD<V>& right) {
  return right.var() < left.var() ? right.var() : left.var();
}

}  // namespace detail

// Applies `op` to every leaf. The operation cache plays no part.
template <class V, class Op>
ROBDDResult<V> unaryApply(Op op, ROBDDContext<V> context, const ROBDD<V>& diagram) {
  // Rebuilding would give nothing new for an operator that is constant or the identity.
  const ROBDD<V> top = context.resolve(diagram);
  if (op(false) == op(true)) return {std::move(context), ROBDD<V>::boolToLeaf(op(true))};
  if (op(true)) return {std::move(context), top.as_reference()};
  return detail::rebuild(std::move(context), top, [](const auto& current, const ROBDD<V>& part) {
    return part.is_leaf() ? ROBDD<V>::boolToLeaf(!part.leafToBool()) : current.resolve(part);
  });
}

// Combines two diagrams under `op`, low branches first. The results for pairs of inner nodes go
// into the operation cache, which must hold nothing made with another operator and is not emptied
// here.
template <class V>
ROBDDResult<V> apply(BinaryOperator op, ROBDDContext<V> context, const ROBDD<V>& left,
                     const ROBDD<V>& right) {
  using Diagram = ROBDD<V>;
  using Operands = std::pair<Diagram, Diagram>;
  const auto at_leaves = [&](auto unary, const Diagram& diagram) {
    return carry_on(context, unaryApply(unary, std::move(context), diagram));
  };
  const auto divide = [&](Operands& operands) -> Division<Diagram, Operands> {
    Diagram &l = operands.first, &r = operands.second;
    if (l.is_leaf()) return at_leaves(std::bind_front(op, l.leafToBool()), r);
    if (r.is_leaf()) return at_leaves([&](bool a) { return op(a, r.leafToBool()); }, l);
    l = context.resolve(std::move(l));
    r = context.resolve(std::move(r));
    if (auto cached = context.lookupOp({l.identifier(), r.identifier()})) return *std::move(cached);
    const V& var = detail::top_variable(l, r);
    const bool split_l = l.var() == var, split_r = r.var() == var;
    return Halves<Operands>{{split_l ? l.low() : l, split_r ? r.low() : r},
                            {split_l ? l.high() : l, split_r ? r.high() : r}};
  };
  const auto combine = [&](const Operands& operands, const Diagram& low, const Diagram& high) {
    const auto& [l, r] = operands;
    auto [next, node] =
        ROBDDFactory::mkNode(std::move(context), low, detail::top_variable(l, r), high);
    context = ROBDDContext<V>::insertOp({l.identifier(), r.identifier()}, node, std::move(next));
    return node;
  };
  Diagram result = divide_and_conquer<Diagram>(Operands(left, right), divide, combine);
  return {std::move(context), std::move(result)};
}

inline bool implies1(bool a, bool b) { return !a || b; }

template <class V>
ROBDDResult<V> and_(ROBDDContext<V> context, const ROBDD<V>& left, const ROBDD<V>& right) {
  return apply([](bool a, bool b) { return a && b; }, std::move(context), left, right);
}

template <class V>
ROBDDResult<V> or_(ROBDDContext<V> context, const ROBDD<V>& left, const ROBDD<V>& right) {
  return apply([](bool a, bool b) { return a || b; }, std::move(context), left, right);
}

template <class V>
ROBDDResult<V> xor_(ROBDDContext<V> context, const ROBDD<V>& left, const ROBDD<V>& right) {
  return apply([](bool a, bool b) { return a != b; }, std::move(context), left, right);
}

template <class V>
ROBDDResult<V> implies(ROBDDContext<V> context, const ROBDD<V>& left, const ROBDD<V>& right) {
  return apply(implies1, std::move(context), left, right);
}

template <class V>
ROBDDResult<V> equiv(ROBDDContext<V> context, const ROBDD<V>& left, const ROBDD<V>& right) {
  return apply([](bool a, bool b) { return a == b; }, std::move(context), left, right);
}

template <class V>
ROBDDResult<V> not_(ROBDDContext<V> context, const ROBDD<V>& diagram) {
  return unaryApply(std::logical_not(), std::move(context), diagram);
}

}  // namespace Operations
