#pragma once

#include <array>
#include <utility>
#include <vector>

#include "formula/node_marks.h"

namespace Minisat {
class Solver;
}

namespace kelvo {

// Translates a propositional formula into clauses. Every node other than And, Or and Not is a leaf
// with one variable. Variable 1 is the root, and each occurrence of an And or Or gets a variable
// that implies it in the polarity in which it occurs.
//
// The solver's model depends on the numbering and on the order of the clauses, and the course of
// the search on the model.
class cnf_encoder {
 public:
  // One to three DIMACS literals, filled up with 0.
  using clause = std::array<int, 3>;

  // Replaces the last encoding, whose buffers are reused.
  void toDIMACS(kelvo_formula* root);

  const std::vector<clause>& clauses() const { return _clauses; }
  // The leaf variables in ascending order, each with its leaf.
  const std::vector<std::pair<int, kelvo_formula*>>& leaves() const { return _leaves; }
  // The number of variables, each of which occurs in the clauses.
  int variable_count() const { return _variable_count; }
  // Gives the clauses to a solver, which makes each variable as it first comes. False as soon as
  // the solver finds them unsatisfiable.
  bool load_into(Minisat::Solver& solver) const;

 private:
  // Clauses by which `literal` implies f (`plus`) or its negation (`minus`).
  void plus(kelvo_formula* f, int literal);
  void minus(kelvo_formula* f, int literal);
  // The variable of a leaf, new when it has none.
  int search(kelvo_formula* leaf);

  std::pair<int, int> operand_literals(kelvo_formula* f);
  int operand_literal(kelvo_formula* operand, const char* place);
  int junction_variable(kelvo_formula* f);
  bool needs_clauses(const kelvo_formula* f, int polarity);
  void constrain_constants();

  std::vector<clause> _clauses;
  std::vector<std::pair<int, kelvo_formula*>> _leaves;
  node_marks _variables;
  int _variable_count = 0;

  // In a huge tree, all occurrences of an And or Or share a variable and its clauses.
  bool _shares_junctions = false;
  node_marks _polarities_done;
};

}  // namespace kelvo
