// Fixing, quantifying and replacing one variable of a diagram.
#pragma once

#include <string_view>
#include <utility>

#include "robdd/operations.h"

namespace Operations {
namespace detail {

// The variable of a diagram that must be that of a single variable or of its negation.
template <class V>
V single_variable(const ROBDDContext<V>& context, const ROBDD<V>& diagram,
                  std::string_view operation) {
  if (!context.isSingleton(diagram)) internal_error(operation, "not a single-variable diagram");
  return diagram.var();
}

}  // namespace detail

// `f` with `var` fixed to `value`.
template <class V>
ROBDDResult<V> restrict(ROBDDContext<V> context, const V& var, bool value, const ROBDD<V>& f) {
  return detail::rebuild(std::move(context), f, [&](const auto& current, const ROBDD<V>& part) {
    const ROBDD<V> node = current.resolve(part);
    if (node.is_leaf() || node.var() != var) return node;
    return current.resolve(value ? node.high() : node.low());
  });
}

// The disjunction of the two restrictions of `f` by the variable of `x`.
template <class V>
ROBDDResult<V> exists(ROBDDContext<V> context, const ROBDD<V>& x, const ROBDD<V>& f) {
  const V var = detail::single_variable(context, x, "Operations.exists");
  const ROBDD<V> if_false = carry_on(context, restrict(std::move(context), var, false, f));
  const ROBDD<V> if_true = carry_on(context, restrict(std::move(context), var, true, f));
  return or_(std::move(context), if_false, if_true);
}

// `f` with the variable of `y` substituted for the variable of `x`.
template <class V>
ROBDDResult<V> replace(ROBDDContext<V> context, const ROBDD<V>& x, const ROBDD<V>& y,
                       const ROBDD<V>& f) {
  const V old_var = detail::single_variable(context, x, "Operations.replace");
  const V new_var = detail::single_variable(context, y, "Operations.replace");
  const auto step = [&](ROBDDResult<V> result) { return carry_on(context, std::move(result)); };
  const ROBDD<V> if_false = step(restrict(std::move(context), old_var, false, f));
  const ROBDD<V> if_true = step(restrict(std::move(context), old_var, true, f));
  const ROBDD<V> is_false = step(ROBDDFactory::singletonNot(std::move(context), new_var));
  const ROBDD<V> is_true = step(ROBDDFactory::singleton(std::move(context), new_var));
  const ROBDD<V> low = step(and_(std::move(context), is_false, if_false));
  const ROBDD<V> high = step(and_(std::move(context), is_true, if_true));
  return or_(ROBDDContext<V>::clearOpContext(std::move(context)), low, high);
}

}  // namespace Operations
