#pragma once

#include <memory>
#include <span>

#include "formula/kelvo_formula.h"

namespace kelvo {

// Answers whether propositional formulas are satisfiable together, without giving a model.
//
// The search for cores asks thousands of such questions over the same formulas. A yes or no does
// not depend on who is asked, so these go to one solver that keeps its clauses and what it has
// learnt. Questions whose model steers the search go to `kelvo_formula::SAT`.
class check_solver {
 public:
  check_solver();
  ~check_solver();

  // `global` and `avoid` are part of the question like the others, or null. They are cheapest when
  // each is the one of the last call, or an And chain that extends it.
  bool satisfiable(kelvo_formula* global, kelvo_formula* avoid,
                   std::span<kelvo_formula* const> formulas);

  // Forgets every formula.
  void reset();

 private:
  class session;
  std::unique_ptr<session> _session;
};

}  // namespace kelvo
