/*
 * Classifies formulas by their shape, takes them apart, joins lists of them into nested
 * conjunctions and disjunctions, and tests satisfiability by building and refining a tableau. The
 * classifiers look at syntax alone, so an equivalent formula written in another shape is not
 * recognised. The chop functions expect a formula of fitting shape and report a missing case
 * otherwise.
 */
#include "conflict/utils.h"

#include <utility>
#include <vector>

#include "support/failure.h"
#include "support/hash_map.h"
#include "tableau/construction.h"
#include "tableau/ltl.h"
#include "tableau/refinement.h"

namespace Utils {
namespace {

using LTL::Kind;

Formula chain(Kind kind, Formula neutral, std::span<const Formula> formulas) {
  size_t count = formulas.size();
  if (count == 0) return neutral;
  // [a, b, True] is joined as a && b, while [a, True] and [a, b, c, True] keep their constant.
  if (count >= 3 && count % 2 == 1 && formulas.back() == neutral) --count;
  Formula result = formulas[--count];
  while (count > 0) result = Formula::compound(kind, formulas[--count], result);
  return result;
}

}  // namespace

Formula make_and(std::span<const Formula> formulas) {
  return chain(Kind::And, LTL::TrueConst, formulas);
}

Formula make_or(std::span<const Formula> formulas) {
  return chain(Kind::Or, LTL::FalseConst, formulas);
}

bool stateForm(Formula f) {
  HashMap<Formula, bool> seen;
  for (std::vector<Formula> open = {f}; !open.empty();) {
    const Formula part = open.back();
    open.pop_back();
    // Depends on the declaration order of Kind: U and whatever follows it are rejected.
    if (part.is(Kind::Xor) || part.kind() >= Kind::U) return false;
    // A subformula that occurs repeatedly is expanded only once.
    if (!std::exchange(seen[part], true)) open.insert(open.end(), {part.first(), part.second()});
  }
  return true;
}

bool isF(Formula f) { return f.is(Kind::F) || (f.is(Kind::U) && stateForm(f.first())); }

bool isResponse(Formula f) {
  const Formula body = f.first();
  return f.is(Kind::G) && body.is(Kind::If) && stateForm(body.first()) && isF(body.second());
}

bool isGF(Formula f) { return f.is(Kind::G) && isF(f.first()); }

bool isG(Formula f) { return f.is(Kind::G) || (f.is(Kind::W) && isFalse(f.second())); }

Formula chopG(Formula f) {
  if (!isG(f)) no_matching_case("Utils.chopG");
  return f.first();
}

Formula chopF(Formula f) {
  if (!LTL::isEventuality(f)) no_matching_case("Utils.chopF");
  return LTL::fulfilment(f);
}

Formula chopProgress(Formula f) {
  // G (p -> F q) gives p -> F q, and G (F q) gives True -> F q. A formula (a W False) is wrapped
  // too, even if a is an implication.
  return isResponse(f) ? chopG(f) : LTL::If(LTL::TrueConst, chopG(f));
}

bool isSAT(const FormulaSet& formulas) {
  const auto refined =
      Tableaux::refine_tableaux(Tableaux::do_tableaux(Tableaux::make_tableaux(formulas)));
  return refined.nodes.contains(refined.root);
}

}  // namespace Utils
