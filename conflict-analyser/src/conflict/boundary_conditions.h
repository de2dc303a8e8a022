// Checks on candidate conflicts (boundary conditions), each satisfiability test by a tableau of its
// own. The program itself does not use them.
#pragma once

#include "tableau/formula.h"

namespace Conflict {

// Whether `bc` contradicts the specification.
bool logical_inconsistency(const FormulaSet& specification, Formula bc);

// Whether `bc` is consistent with the domain. Writes the trace line ".".
bool domain_consistency(const FormulaSet& domain, Formula bc);

// Whether `bc` is consistent with the specification as soon as any one goal is left out. Writes the
// trace line ".".
bool minimality(const FormulaSet& domain, const FormulaSet& goals, Formula bc);

// False exactly when `bc` is just the negation of the specification.
bool no_trivial_BCs(const FormulaSet& specification, Formula bc);

// The candidates that contradict the specification and pass `minimality` if `check_minimality` is
// set, or `domain_consistency` if it is not.
FormulaSet weak_conflicts(const FormulaSet& domain, const FormulaSet& goals,
                          const FormulaSet& candidates, bool check_minimality);

}  // namespace Conflict
