/*
 * Decides by satisfiability tests how a candidate formula relates to a domain and its goals. Most
 * checks go through `consistent_with`, which adds the candidate to a set of formulas and asks
 * whether they can hold together; `weak_conflicts` combines them into a filter.
 */
#include "conflict/boundary_conditions.h"

#include "conflict/utils.h"
#include "support/console.h"
#include "tableau/ltl.h"
#include "tableau/set_aux.h"

namespace Conflict {
namespace {

bool consistent_with(const FormulaSet& formulas, Formula bc) {
  return Utils::isSAT(SetAux::insert(formulas, bc));
}

}  // namespace

bool logical_inconsistency(const FormulaSet& specification, Formula bc) {
  return !consistent_with(specification, bc);
}

bool domain_consistency(const FormulaSet& domain, Formula bc) {
  Console::trace(".");
  return consistent_with(domain, bc);
}

bool minimality(const FormulaSet& domain, const FormulaSet& goals, Formula bc) {
  Console::trace(".");
  const FormulaSet specification = domain.unite(goals);
  return SetAux::all(
      [&](Formula goal) { return consistent_with(SetAux::remove(specification, goal), bc); },
      goals);
}

bool no_trivial_BCs(const FormulaSet& specification, Formula bc) {
  // A `bc` that contradicts the specification implies its negation. The second test looks for a
  // case where that negation holds without `bc`; if there is none, the two are equivalent.
  return consistent_with(specification, bc) ||
         Utils::isSAT({LTL::And(LTL::negate(Utils::make_and(specification)), LTL::negate(bc))});
}

FormulaSet weak_conflicts(const FormulaSet& domain, const FormulaSet& goals,
                          const FormulaSet& candidates, bool check_minimality) {
  const FormulaSet specification = domain.unite(goals);
  return candidates.filter([&](Formula bc) {
    // Tested first, so candidates rejected here write no trace line.
    return logical_inconsistency(specification, bc) &&
           (check_minimality ? minimality(domain, goals, bc) : domain_consistency(domain, bc));
  });
}

}  // namespace Conflict
