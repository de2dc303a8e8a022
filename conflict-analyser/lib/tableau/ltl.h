// Operations on formulas: classification, negation and the decomposition rules.
#pragma once

#include <vector>

#include "tableau/formula.h"

namespace LTL {

inline bool isProp(Formula f) { return f.is(Kind::Prop); }
inline bool isNegLiteral(Formula f) { return f.is(Kind::Not) && isProp(f.first()); }
inline bool isLiteral(Formula f) { return isProp(f) || isNegLiteral(f); }
inline bool isX(Formula f) { return f.is(Kind::X); }
inline bool isEventuality(Formula f) { return f.is(Kind::U) || f.is(Kind::F); }

// Literals, constants and next-time formulas: those that have no decomposition.
inline bool elementary(Formula f) {
  return isLiteral(f) || f == TrueConst || f == FalseConst || isX(f);
}

// Strips one next-time operator, if there is one.
inline Formula chopX(Formula f) { return isX(f) ? f.first() : f; }

// The formula that fulfils an eventuality: b for (a U b) and for F b.
inline Formula fulfilment(Formula eventuality) {
  return eventuality.is(Kind::U) ? eventuality.second() : eventuality.first();
}

// The negation, pushed inward.
Formula negate(Formula f);

// Whether the set holds False, or a proposition together with its negation.
bool inconsistent(const FormulaSet& formulas);

// The decomposition of a formula that is not elementary: alternative lists of conjuncts.
using BranchList = std::vector<std::vector<Formula>>;
BranchList break_rule(Formula f);

// The same branches as a set of sets.
Set<FormulaSet> break_set(Formula f);

}  // namespace LTL
