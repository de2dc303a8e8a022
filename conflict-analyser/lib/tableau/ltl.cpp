/*
 * Negates formulas, tests sets for contradictions and splits formulas into alternative branches.
 * For negation, one function answers at once or names the operands to negate, another assembles
 * the result from the negated operands, and divide_and_conquer drives the two. The decomposition
 * rules call the negation wherever an operand occurs negated.
 */
#include "tableau/ltl.h"

#include <algorithm>

#include "support/divide_and_conquer.h"
#include "support/failure.h"
#include "support/hash_map.h"
#include "tableau/formula_text.h"

namespace LTL {
namespace {

// The negation of `f` if that takes no recursion, otherwise the operands that must be negated.
Division<Formula, Formula> negate_outermost(Formula f) {
  switch (f.kind()) {
    case Kind::Iff:
      return Xor(f.first(), f.second());
    case Kind::Xor:
      return Iff(f.first(), f.second());
    case Kind::Not:
      return f.first();
    case Kind::Prop:
      return Not(f);
    case Kind::TrueConst:
      return FalseConst;
    case Kind::FalseConst:
      return TrueConst;
    case Kind::If:
      // The constant only fills the first half; negate_from_operands ignores its negation and
      // takes the premise from `f`.
      return Halves<Formula>{TrueConst, f.second()};  // The premise stays as it is.
    default:
      return Halves<Formula>{f.first(), f.second()};
  }
}

Formula negate_from_operands(Formula f, Formula not_a, Formula not_b) {
  switch (f.kind()) {
    case Kind::And:
      return Or(not_a, not_b);
    case Kind::Or:
      return And(not_a, not_b);
    case Kind::If:
      return And(f.first(), not_b);
    case Kind::U:
      // (a U b) fails if b stays false for as long as a holds, either for ever or up to a moment
      // at which both are false. W allows the "for ever"; the negation of W below needs U because
      // that moment must come.
      return W(And(f.first(), not_b), And(not_a, not_b));
    case Kind::W:
      return U(And(f.first(), not_b), And(not_a, not_b));
    case Kind::X:
      return X(not_a);
    case Kind::G:
      return F(not_a);
    case Kind::F:
      return G(not_a);
    default:
      no_matching_case("LTL.negate");
  }
}

}  // namespace

Formula negate(Formula f) {
  // Remembers the negations of compound parts, so that a subformula occurring many times is worked
  // out once.
  HashMap<Formula, Formula> negations;
  return divide_and_conquer<Formula>(
      f,
      [&](Formula part) -> Division<Formula, Formula> {
        if (const Formula* known = negations.find(part)) return *known;
        return negate_outermost(part);
      },
      [&](Formula part, Formula not_a, Formula not_b) {
        return negations[part] = negate_from_operands(part, not_a, not_b);
      });
}

bool inconsistent(const FormulaSet& formulas) {
  if (std::ranges::find(formulas, FalseConst) != formulas.end()) return true;
  // Negations and propositions are both sorted by name, so one merging pass finds a common name.
  const Formula* negation = std::ranges::lower_bound(formulas, Kind::Not, {}, &Formula::kind);
  // Prop directly follows Not in the order of kinds, so the propositions, if any, start where the
  // negations end.
  const Formula* const last = std::ranges::upper_bound(formulas, Kind::Not, {}, &Formula::kind);
  const Formula* proposition = last;
  while (negation != last && proposition != formulas.end() && isProp(*proposition)) {
    if (negation->first() == *proposition) return true;
    // The smaller side advances. With {!p, !r, q, r}: p is less than q, so !r comes next; r is not
    // less than q, so r comes next, and the names meet.
    ++(negation->first() < *proposition ? negation : proposition);
  }
  return false;
}

BranchList break_rule(Formula f) {
  const Formula a = f.first(), b = f.second();
  if (elementary(f)) throw Failure("Not Implemented Yet" + show(f));
  switch (f.kind()) {
    case Kind::And:
      return {{a, b}};
    case Kind::Or:
      return {{a}, {b}};
    case Kind::If:
      return {{negate(a)}, {b}};
    case Kind::Iff:
      return {{negate(a), negate(b)}, {a, b}};
    case Kind::Xor:
      return {{negate(a), b}, {a, negate(b)}};
    case Kind::Not:
      return {{negate(a)}};
    case Kind::U:
    case Kind::W:
      // Either b holds now, or a holds now and the whole formula is passed on to the next moment.
      // The rule alone does not stop U from postponing b for ever; isEventuality singles out U and
      // F, not W, for that reason.
      return {{b}, {a, X(f)}};
    case Kind::G:
      return {{a, X(f)}};
    case Kind::F:
      return {{a}, {X(f)}};
    default:
      no_matching_case("LTL.break_rule");
  }
}

Set<FormulaSet> break_set(Formula f) {
  std::vector<FormulaSet> branches;
  // Duplicates and order vanish here: (p || p) has two branches in break_rule but one in this set.
  for (const std::vector<Formula>& branch : break_rule(f)) branches.emplace_back(branch);
  return Set<FormulaSet>(std::move(branches));
}

}  // namespace LTL
