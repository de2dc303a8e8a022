// The potential conflicts of a specification, read off its refined tableau.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tableau/tableaux.h"

namespace Conflict {

// Computes and reports the reach conflicts, the response conflicts and, if the specification has
// formulas of another kind too, the safety conflicts. Returns them all.
FormulaSet potential_conflicts(const FormulaSet& specification, const Tableaux::Tableaux& t);

// One conflict per formula, saying that the run for ever avoids fulfilling it; for a response
// formula, from some moment at which it is triggered. Both write one trace line per eventuality.
FormulaSet compute_reach_conflicts(const Tableaux::Tableaux& t, const FormulaSet& reach_formulas);
FormulaSet compute_response_conflicts(const Tableaux::Tableaux& t,
                                      const FormulaSet& response_formulas);

// One conflict per path that runs out of branches.
FormulaSet compute_safety_conflicts(const Tableaux::Tableaux& t);

// The states that fulfil the eventuality, which are those tagged 0 for it.
Tableaux::NodeSet live_frontier(const Tableaux::Tableaux& t, Formula eventuality);

// The shapes of the three kinds of conflicts.
inline Formula make_reach_conflicts(Formula f) { return LTL::G(f); }
inline Formula make_response_conflicts(Formula trigger, Formula /*eventuality*/, Formula f) {
  return LTL::F(LTL::And(trigger, LTL::G(f)));
}
inline Formula make_safety_conflicts(Formula f) { return LTL::F(f); }

// Prints the count line of a group and then its conflicts, one per line.
void print_Conflicts_info(std::string_view label, const FormulaSet& conflicts);

std::vector<std::string> conflictsToString(std::span<const Formula> conflicts);

}  // namespace Conflict
