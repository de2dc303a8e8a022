#pragma once

#include <memory>
#include <span>

#include "formula/kelvo_formula.h"

namespace kelvo {

// Answers whether propositional formulas are satisfiable together, or gives a model of them.
//
// The search asks thousands of such questions over the same formulas, so they go to one solver that
// keeps its clauses and what it has learnt. A yes or no does not depend on who is asked. A model
// does, and it steers the search: a solver made for models does not keep the values of past
// answers, so that what no formula asks for comes out false, as from a fresh solver.
class check_solver {
 public:
  enum purpose { checks, models };

  check_solver() : check_solver(checks) {}
  explicit check_solver(purpose use);
  ~check_solver();

  // `global` and `avoid` are part of the question like the others, or null. They are cheapest when
  // each is the one of the last call, or an And chain that extends it.
  bool satisfiable(kelvo_formula* global, kelvo_formula* avoid,
                   std::span<kelvo_formula* const> formulas);
  // The literals of a model over the leaves of all the formulas, as `kelvo_formula::SAT` gives
  // them for their conjunction; empty when there is none.
  kf_prt_set model(kelvo_formula* global, kelvo_formula* avoid,
                   std::span<kelvo_formula* const> formulas);

  // Forgets every formula.
  void reset();

 private:
  class session;
  session& session_for(kelvo_formula* global, kelvo_formula* avoid);

  purpose _use;
  std::unique_ptr<session> _session;
};

}  // namespace kelvo
