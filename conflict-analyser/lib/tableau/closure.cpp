/*
 * Computes closures by running a Decomposer on rows of bits and turning each finished row back
 * into a formula set.
 */
#include "tableau/closure.h"

#include "tableau/decomposer.h"
#include "tableau/formula_text.h"

namespace Closure {

Set<FormulaSet> closure(const FormulaSet& formulas) {
  Decomposer decomposer(formulas);
  std::vector<FormulaSet> sets;
  // The decomposer was seeded with these same formulas, so `encode` finds a number for each.
  decomposer.decompose(decomposer.encode(formulas), [&](BitSets::ConstBits row) {
    std::vector<Formula> members;
    decomposer.decode(row, members);
    // `decode` visits bits in ascending order and numbers follow the order of the decomposer's
    // formula set, so no sorting is needed.
    sets.push_back(FormulaSet::from_ascending(std::move(members)));
  });
  return Set<FormulaSet>(std::move(sets));
}

std::string show(const CLSet& set, int precedence) {
  return show_record("CLSet",
                     {{"alpha", show(set.alpha)},
                      {"beta", show(set.beta)},
                      {"used", show(set.used)},
                      {"pvs", show(set.pvs)},
                      {"nvs", show(set.nvs)},
                      {"consistent", set.consistent ? "True" : "False"}},
                     precedence);
}

}  // namespace Closure
