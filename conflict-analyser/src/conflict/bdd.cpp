/*
 * Simplifies propositional formulas by building a decision diagram and reading a formula back from
 * it. `reduce_formula` does so in a fresh context: `toBDD` combines the diagrams of the
 * subformulas, and `robdd_to_formula` folds the result with `read_back_node`. With `Workspace` the
 * caller combines diagrams directly, while one context and the tables of earlier results carry
 * over from call to call. Diagrams and identifiers belong to the context that made them, so those
 * of different workspaces must not be mixed.
 */
#include "conflict/bdd.h"

#include "conflict/utils.h"
#include "robdd/fold.h"
#include "tableau/ltl.h"

namespace BDD {
namespace {

using LTL::Kind;

Action connective(Kind kind, const Diagram& a, const Diagram& b) {
  switch (kind) {
    case Kind::And:
      return ROBDDState::andC(a, b);
    case Kind::Or:
      return ROBDDState::orC(a, b);
    case Kind::If:
      return ROBDDState::impC(a, b);
    case Kind::Iff:
      return ROBDDState::equivC(a, b);
    case Kind::Xor:
      return ROBDDState::xorC(a, b);
    case Kind::Not:
      // `toBDD` hands over a diagram for `b` here too, which negation ignores.
      return ROBDDState::notC(a);
    default:
      no_matching_case("BDD.toBDD");
  }
}

// The formula of an inner node, from its variable and the formulas of its children.
Formula read_back_node(const Diagram& node, Formula low, Formula high) {
  const Formula v = node.var(), not_v = LTL::negate(v);
  // Two leaves must be caught first: the rules below would join a lone literal with True.
  if (node.low().is_leaf() && node.high().is_leaf()) {
    return low == high ? low : Utils::isTrue(high) ? v : not_v;
  }
  // A constant child saves a branch. With p above q, p && q has low False and gives p && q; p || q
  // has high True and gives p || q. For p xor q neither child is constant, so the last line gives
  // (!p && q) || (p && !q).
  if (Utils::isFalse(high)) return LTL::And(not_v, low);
  if (Utils::isFalse(low)) return LTL::And(v, high);
  if (Utils::isTrue(high)) return LTL::Or(v, low);
  if (Utils::isTrue(low)) return LTL::Or(not_v, high);
  return LTL::Or(LTL::And(not_v, low), LTL::And(v, high));
}

Formula read_back(const Context& context, const Diagram& diagram,
                  HashMap<Identifier, Formula>& known) {
  // `known` is keyed by identifier, so a part reached along several paths is converted once.
  return Operations::fold(context, diagram, known, Formula::constant, read_back_node);
}

using Join = Formula (*)(std::span<const Formula>);

Formula reduce_clauses(const Clauses& clauses, Join within, Join between) {
  const Clauses non_empty = clauses.filter([](const auto& clause) { return !clause.empty(); });
  // As a DNF, the clauses {p, q} and {p} give (p && q) || p, which reduces to p.
  return reduce_formula(between(non_empty.map(within)));
}

}  // namespace

// One action that walks the formula in a loop; nested actions would be as deep as the formula.
Action toBDD(Formula formula) {
  return Action([formula](Context context) {
    const Diagram diagram = divide_and_conquer<Diagram>(
        formula,
        [&](Formula part) -> Division<Diagram, Formula> {
          // Propositions and constants are settled before the split. A temporal operator is split
          // like a connective and fails only in `connective`, once its operands are built.
          if (LTL::isProp(part)) return ROBDDState::singletonC(part).run_in(context);
          if (Utils::isTrue(part)) return Diagram::One();
          if (Utils::isFalse(part)) return Diagram::Zero();
          return Halves<Formula>{part.first(), part.second()};
        },
        [&](Formula part, const Diagram& a, const Diagram& b) {
          return connective(part.kind(), a, b).run_in(context);
        });
    return std::pair(diagram, std::move(context));
  });
}

Formula robdd_to_formula(const Context& context, const Diagram& diagram) {
  HashMap<Identifier, Formula> known;
  return read_back(context, diagram, known);
}

Formula reduce_formula(Formula formula) {
  // The diagram depends on the meaning and not the spelling: with p above q, !(p && q) comes back
  // as !p || !q.
  const auto [diagram, context] = toBDD(formula).run(Context::mkContext());
  return robdd_to_formula(context, diagram);
}

Formula reduce_DNF_formula(const Clauses& clauses) {
  return reduce_clauses(clauses, Utils::make_and, Utils::make_or);
}

Formula reduce_CNF_formula(const Clauses& clauses) {
  return reduce_clauses(clauses, Utils::make_or, Utils::make_and);
}

Diagram Workspace::literal(Formula literal) {
  // A literal that is not a proposition must be a negated one, with the proposition as its
  // operand.
  return carry_on(context_, LTL::isProp(literal)
                                ? ROBDDFactory::singleton(std::move(context_), literal)
                                : ROBDDFactory::singletonNot(std::move(context_), literal.first()));
}

Diagram Workspace::either(const Diagram& a, const Diagram& b) {
  return apply([](bool x, bool y) { return x || y; }, disjunctions_, a, b);
}

Diagram Workspace::both(const Diagram& a, const Diagram& b) {
  return apply([](bool x, bool y) { return x && y; }, conjunctions_, a, b);
}

Diagram Workspace::without(const Diagram& a, const Diagram& b) {
  // Done as one operator, so that no diagram for the negation of b has to be built.
  return apply([](bool x, bool y) { return x && !y; }, differences_, a, b);
}

Formula Workspace::formula(const Diagram& diagram) {
  return read_back(context_, diagram, formulas_);
}

Diagram Workspace::apply(Operations::BinaryOperator op, Results& known, const Diagram& a,
                         const Diagram& b) {
  // The key names the operands but not the operator, so each operator needs a table of its own.
  // Order counts: (a, b) and (b, a) are separate entries.
  const ROBDDOpId key = {a.identifier(), b.identifier()};
  if (const Diagram* result = known.find(key)) return *result;
  auto [context, result] = Operations::apply(op, std::move(context_), a, b);
  // The call above moved `context_` away, so it has to be filled again before the next operation.
  context_ = Context::clearOpContext(std::move(context));
  return known[key] = result;
}

}  // namespace BDD
