// Formula classifiers and list builders of the conflict analysis.
#pragma once

#include <span>

#include "tableau/formula.h"
#include "tableau/tableaux.h"

namespace Utils {

// The right-nested conjunction or disjunction; the neutral constant for no formula. That constant
// is left out only as the last of an odd number of formulas, three or more.
Formula make_and(std::span<const Formula> formulas);
Formula make_or(std::span<const Formula> formulas);

// No temporal operator and no exclusive or anywhere in it.
bool stateForm(Formula f);

// A reach formula: F a, or (a U b) with a state formula a.
bool isF(Formula f);

// G (a -> b) with a state formula a and a reach formula b.
bool isResponse(Formula f);

// G a with a reach formula a.
bool isGF(Formula f);

// G a, or (a W False).
bool isG(Formula f);

inline bool isTrue(Formula f) { return f == LTL::TrueConst; }
inline bool isFalse(Formula f) { return f == LTL::FalseConst; }

// The a of a formula that passes `isG`.
Formula chopG(Formula f);

// The b of F b or (a U b).
Formula chopF(Formula f);

// The implication under the G of a response formula; (True -> a) for any other G a.
Formula chopProgress(Formula f);

inline bool isPreState(const Tableaux::Node& node) { return Tableaux::isOr(node); }

// Whether the root of the tableau of the formulas survives refinement.
bool isSAT(const FormulaSet& formulas);

}  // namespace Utils
