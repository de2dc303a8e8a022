// The canonical form of propositional formulas, by way of decision diagrams.
#pragma once

#include <span>
#include <vector>

#include "robdd/robdd_state.h"
#include "tableau/formula.h"

namespace BDD {

// The variables are propositions.
using Diagram = ROBDD<Formula>;
using Context = ROBDDContext<Formula>;
using Action = ROBDDAction<Formula>;

// The action that builds the diagram of a formula without temporal operators.
Action toBDD(Formula formula);

Formula robdd_to_formula(const Context& context, const Diagram& diagram);

// One formula for all equivalent ones: True if valid, False if unsatisfiable, and otherwise made of
// &&, || and literals.
Formula reduce_formula(Formula formula);

// The reduced disjunction of the conjunctions of the clauses, and the reduced conjunction of their
// disjunctions. Empty clauses are ignored.
using Clauses = Set<std::vector<Formula>>;
Formula reduce_DNF_formula(const Clauses& clauses);
Formula reduce_CNF_formula(const Clauses& clauses);

// Reduces many related conditions in one context, without writing them out as formulas first, and
// remembers what it has computed. Since diagrams are canonical, `formula` gives just what
// `reduce_formula` would.
class Workspace {
 public:
  Diagram literal(Formula literal);
  Diagram either(const Diagram& a, const Diagram& b);
  Diagram both(const Diagram& a, const Diagram& b);
  Diagram without(const Diagram& a, const Diagram& b);  // a and not b.

  Formula formula(const Diagram& diagram);

 private:
  using Results = HashMap<ROBDDOpId, Diagram>;

  Diagram apply(Operations::BinaryOperator op, Results& known, const Diagram& a, const Diagram& b);

  Context context_ = Context::mkContext();
  Results disjunctions_, conjunctions_, differences_;
  HashMap<Identifier, Formula> formulas_;
};

}  // namespace BDD
