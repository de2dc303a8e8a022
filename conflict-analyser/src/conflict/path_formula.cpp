/*
 * Builds formulas about a run out of tableau nodes and lists of conditions. The two frontier
 * functions turn a set of states into one closing condition and append it to the path; the
 * conditions are then reduced and nested under X, and a False result becomes the empty set.
 */
#include "conflict/path_formula.h"

#include "conflict/bdd.h"
#include "conflict/utils.h"
#include "tableau/ltl.h"

namespace Conflict {
namespace {

Formula any_branch(const Tableaux::Tableaux& t, const Tableaux::NodeSet& nodes) {
  return Utils::make_or(nodes.map([&](const auto& node) { return branch_condition(t, node); }));
}

FormulaSet closed_path(Path path, Formula end) {
  path.push_back(end);
  const Formula formula = buildPathFormula(path);
  return Utils::isFalse(formula) ? FormulaSet() : FormulaSet{formula};
}

}  // namespace

Formula branch_condition(const Tableaux::Tableaux&, const Tableaux::Node& node) {
  return Utils::make_and(node.formulas.filter(LTL::isLiteral));
}

Formula buildPathFormula(const Path& conditions) {
  if (conditions.empty()) return LTL::TrueConst;
  Path reduced;
  for (Formula condition : conditions) {
    reduced.push_back(BDD::reduce_formula(condition));
    // One unsatisfiable step makes the whole conjunction False, so the later ones need not be
    // reduced.
    if (Utils::isFalse(reduced.back())) return LTL::FalseConst;
  }
  return after_steps(std::span(reduced).first(reduced.size() - 1), reduced.back());
}

Formula after_steps(std::span<const Formula> steps, Formula rest) {
  // Runs from the back so that each X wraps what follows: steps a, b and rest c give b && X c,
  // then a && X (b && X c).
  for (size_t i = steps.size(); i-- > 0;) rest = LTL::And(steps[i], LTL::X(rest));
  return rest;
}

FormulaSet live_condition_to_frontier(const Tableaux::Tableaux& t, const Path& path,
                                      const Tableaux::NodeSet& other_states,
                                      const Tableaux::NodeSet& frontier_states) {
  if (frontier_states.empty() && !other_states.empty()) {
    return closed_path(path, any_branch(t, other_states));
  }
  return condition_to_frontier(t, path, frontier_states);
}

FormulaSet condition_to_frontier(const Tableaux::Tableaux& t, const Path& path,
                                 const Tableaux::NodeSet& states) {
  // Without states the disjunction is False, so its negation leaves the last step unconstrained.
  return closed_path(path, LTL::negate(any_branch(t, states)));
}

}  // namespace Conflict
