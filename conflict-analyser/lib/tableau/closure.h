#pragma once

#include <string>

#include "tableau/formula.h"

namespace Closure {

// The fully decomposed sets of `formulas`: the smallest formula that is not elementary is replaced
// by each of its branches in turn until none is left, and every set keeps the formulas that were
// decomposed on the way to it. Contradictory sets are kept too.
Set<FormulaSet> closure(const FormulaSet& formulas);

inline Set<FormulaSet> old_closure(const FormulaSet& formulas) { return closure(formulas); }

// A formula set sorted into its kinds of formulas.
struct CLSet {
  FormulaSet alpha;
  FormulaSet beta;
  FormulaSet used;
  FormulaSet pvs;
  FormulaSet nvs;
  bool consistent;

  bool operator==(const CLSet&) const = default;
};

std::string show(const CLSet& set, int precedence = 0);

}  // namespace Closure
