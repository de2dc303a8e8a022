/*
 * Prints formula sets and negates a conjunction of literals by De Morgan's law.
 */
#include "checking/checker.h"

#include <iostream>

#include "formula/connectives.h"
#include "formula/formula_text.h"

namespace kelvo {

void checker::print(const kf_prt_set& set) { std::cout << set_text(set) << '\n'; }

kelvo_formula* checker::negation(const kf_prt_set& literals) {
  kelvo_formula* result = nullptr;
  for (kelvo_formula* literal : literals) {
    // Only a True met while the result is still null becomes FALSE() here; the others go through
    // complement().
    const bool starts_with_true = result == nullptr && literal->oper() == kelvo_formula::True;
    result = disjoin(result, starts_with_true ? kelvo_formula::FALSE() : complement(literal));
  }
  return result != nullptr ? result : kelvo_formula::FALSE();
}

}  // namespace kelvo
