// Diagram operations as actions that pass the context along by themselves. Each runs its operands
// from left to right and leaves the operation cache empty.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "robdd/cofactors.h"
#include "robdd/operations.h"

// A deferred computation. Running it on a context gives a diagram and the context to go on with.
template <class V>
class ROBDDAction {
 public:
  using Variable = V;
  using Outcome = std::pair<ROBDD<V>, ROBDDContext<V>>;
  using Function = std::function<Outcome(ROBDDContext<V>)>;

  explicit ROBDDAction(Function function)
      : function_(std::make_shared<Function>(std::move(function))) {}

  // The action that yields `diagram` and leaves the context as it is.
  explicit ROBDDAction(const ROBDD<V>& diagram)
      : ROBDDAction(Function(
            [diagram](ROBDDContext<V> context) { return Outcome(diagram, std::move(context)); })) {}

  Outcome run(ROBDDContext<V> context) const { return (*function_)(std::move(context)); }

  // Runs the action on `context` and moves that on.
  ROBDD<V> run_in(ROBDDContext<V>& context) const {
    Outcome outcome = run(std::move(context));
    context = std::move(outcome.second);
    return outcome.first;
  }

 private:
  std::shared_ptr<const Function> function_;
};

namespace ROBDDState {

// An operand is a plain diagram or an action.
template <class T>
concept Operand = std::same_as<T, ROBDD<typename T::Variable>> ||
    std::same_as<T, ROBDDAction<typename T::Variable>>;

template <Operand T>
using ActionOf = ROBDDAction<typename T::Variable>;

namespace detail {

// The action that runs the operands and calls `operation(context, diagrams...)` on their results.
template <class V, class Operation, class... Actions>
ROBDDAction<V> node_step(Operation operation, Actions... operands) {
  return ROBDDAction<V>([=](ROBDDContext<V> context) {
    // A braced list is evaluated from left to right.
    const std::tuple diagrams{operands.run_in(context)...};
    auto [next, result] = std::apply(
        [&](const auto&... each) { return operation(std::move(context), each...); }, diagrams);
    return std::pair(result, ROBDDContext<V>::clearOpContext(std::move(next)));
  });
}

template <class V>
using BinaryOperation = ROBDDResult<V> (*)(ROBDDContext<V>, const ROBDD<V>&, const ROBDD<V>&);

template <Operand L, Operand R>
ActionOf<L> binary(BinaryOperation<typename L::Variable> operation, const L& left, const R& right) {
  return node_step<typename L::Variable>(operation, ActionOf<L>(left), ActionOf<R>(right));
}

}  // namespace detail

template <class V>
ROBDDAction<V> singletonC(const V& var) {
  return detail::node_step<V>(
      [var](ROBDDContext<V> context) { return ROBDDFactory::singleton(std::move(context), var); });
}

template <class V>
ROBDDAction<V> singletonNotC(const V& var) {
  return detail::node_step<V>([var](ROBDDContext<V> context) {
    return ROBDDFactory::singletonNot(std::move(context), var);
  });
}

template <Operand T>
ActionOf<T> notC(const T& operand) {
  using V = typename T::Variable;
  return detail::node_step<V>(&Operations::not_<V>, ActionOf<T>(operand));
}

// Runs the operands and then the action `function(left_diagram, right_diagram)`. It does not empty
// the cache itself.
template <class Function, Operand L, Operand R>
ActionOf<L> rewrite(Function function, const L& left, const R& right) {
  return ActionOf<L>([function, first = ActionOf<L>(left),
                      second = ActionOf<R>(right)](ROBDDContext<typename L::Variable> context) {
    const auto x = first.run_in(context);
    const auto y = second.run_in(context);
    return function(x, y).run(std::move(context));
  });
}

auto andC(const Operand auto& a, const Operand auto& b) {
  return detail::binary(Operations::and_, a, b);
}
auto orC(const Operand auto& a, const Operand auto& b) {
  return detail::binary(Operations::or_, a, b);
}
auto xorC(const Operand auto& a, const Operand auto& b) {
  return detail::binary(Operations::xor_, a, b);
}
auto impC(const Operand auto& a, const Operand auto& b) {
  return detail::binary(Operations::implies, a, b);
}
auto equivC(const Operand auto& a, const Operand auto& b) {
  return detail::binary(Operations::equiv, a, b);
}

// Second names of the five above.
auto operator&(const Operand auto& a, const Operand auto& b) { return andC(a, b); }
auto operator|(const Operand auto& a, const Operand auto& b) { return orC(a, b); }
auto operator^(const Operand auto& a, const Operand auto& b) { return xorC(a, b); }
auto implies(const Operand auto& a, const Operand auto& b) { return impC(a, b); }
auto equiv(const Operand auto& a, const Operand auto& b) { return equivC(a, b); }

template <class V>
ROBDDAction<V> restrictC(const V& var, bool value, const ROBDDAction<V>& f) {
  return detail::node_step<V>(
      [var, value](ROBDDContext<V> context, const ROBDD<V>& diagram) {
        return Operations::restrict(std::move(context), var, value, diagram);
      },
      f);
}

template <class V>
ROBDDAction<V> existsC(const ROBDDAction<V>& x, const ROBDDAction<V>& f) {
  return detail::node_step<V>(&Operations::exists<V>, x, f);
}

template <class V>
ROBDDAction<V> replaceC(const ROBDDAction<V>& x, const ROBDDAction<V>& y, const ROBDDAction<V>& f) {
  return detail::node_step<V>(&Operations::replace<V>, x, y, f);
}

// Runs the actions and then combines their diagrams, always the two smallest. Diagrams of one size
// keep their order, and a combination goes before the others of its size.
template <class V, class Combine>
ROBDDAction<V> foldBySizeC(Combine combine, const std::vector<ROBDDAction<V>>& actions) {
  return ROBDDAction<V>([=](ROBDDContext<V> context) {
    if (actions.empty()) throw Failure("List.empty");
    std::vector<ROBDD<V>> queue;
    for (const ROBDDAction<V>& action : actions) queue.push_back(action.run_in(context));
    std::ranges::stable_sort(queue, {}, &ROBDD<V>::size);
    while (queue.size() > 1) {
      const ROBDD<V> both =
          combine(ROBDDAction<V>(queue[0]), ROBDDAction<V>(queue[1])).run_in(context);
      queue.erase(queue.begin(), queue.begin() + 2);
      queue.insert(std::ranges::lower_bound(queue, both.size(), {}, &ROBDD<V>::size), both);
    }
    return std::pair(queue.front(), std::move(context));
  });
}

}  // namespace ROBDDState
